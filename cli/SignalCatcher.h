#pragma once

#include <QSocketNotifier>

#include <functional>
#include <memory>

// SIGINT and SIGTERM reach the event loop through a pipe, so that a batch ends its workers and the text of the
// finished files is still written. There is one catcher in a program.
class SignalCatcher
{
public:
    SignalCatcher();

    // Calls the function with the number of each signal that arrives.
    void onSignal(std::function<void(int signal)> function);

private:
    std::unique_ptr<QSocketNotifier> m_notifier;
};
