/*
 * Installs handlers for SIGINT and SIGTERM that only write the signal's number as one byte into a
 * pipe. A QSocketNotifier on the pipe's read end wakes the event loop, which reads the byte and
 * calls the registered function.
 */
#include "SignalCatcher.h"

#include <csignal>
#include <unistd.h>

namespace {

int g_signalPipe[2] = {-1, -1};

void forwardSignal(int signal)
{
    const char number = char(signal);
    [[maybe_unused]] const ssize_t written = ::write(g_signalPipe[1], &number, 1);
}

} // namespace

SignalCatcher::SignalCatcher()
{
    // When the pipe cannot be made, no handler is installed and onSignal does nothing.
    if (::pipe(g_signalPipe) != 0)
        return;
    struct sigaction action = {};
    action.sa_handler = forwardSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    m_notifier = std::make_unique<QSocketNotifier>(g_signalPipe[0], QSocketNotifier::Read);
}

void SignalCatcher::onSignal(std::function<void(int signal)> function)
{
    if (!m_notifier)
        return;
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, m_notifier.get(), [function] {
        char number = 0;
        if (::read(g_signalPipe[0], &number, 1) == 1)
            function(int(number));
    });
}
