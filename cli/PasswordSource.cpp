#include "PasswordSource.h"

#include "core/ConsoleText.h"
#include "platform/Exception.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <cerrno>
#include <csignal>
#include <iterator>
#include <poll.h>
#include <pthread.h>
#include <termios.h>
#include <unistd.h>

namespace {

// The terminal's settings before echo was turned off, put back by the signal handlers as well when the user
// interrupts the question.
struct termios savedTerminal;
// The signal that interrupted the question; 0 while none has.
volatile sig_atomic_t interruption = 0;

// Ctrl+C and SIGTERM stop the batch as they do elsewhere: the question gives up, and the program writes the text
// of the files finished before it.
const int kInterruptingSignals[] = {SIGINT, SIGTERM};
// These end the program as they would without the question.
const int kEndingSignals[] = {SIGHUP, SIGQUIT};
constexpr size_t kHandledSignals = std::size(kInterruptingSignals) + std::size(kEndingSignals);

extern "C" void restoreTerminalAndInterrupt(int signal)
{
    ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &savedTerminal);
    interruption = signal;
}

extern "C" void restoreTerminalAndDie(int signal)
{
    ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &savedTerminal);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

// Turns off the echo of the terminal at standard input for the lifetime of the object. A signal that ends
// the program meanwhile does not leave the user's terminal without echo.
class EchoOff
{
public:
    EchoOff()
    {
        if (::tcgetattr(STDIN_FILENO, &savedTerminal) != 0)
            return;
        // Without SA_RESTART, so that an interrupting signal ends the read of the answer.
        struct sigaction action = {};
        sigemptyset(&action.sa_mask);
        size_t handled = 0;
        action.sa_handler = restoreTerminalAndInterrupt;
        for (const int signal : kInterruptingSignals)
            ::sigaction(signal, &action, &m_previousActions[handled++]);
        action.sa_handler = restoreTerminalAndDie;
        for (const int signal : kEndingSignals)
            ::sigaction(signal, &action, &m_previousActions[handled++]);
        struct termios silent = savedTerminal;
        // The Enter key still moves to the next line, so that what follows does not run on after the prompt.
        silent.c_lflag &= ~tcflag_t(ECHO);
        silent.c_lflag |= ECHONL;
        m_active = ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &silent) == 0;
    }
    ~EchoOff()
    {
        if (m_active)
            ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &savedTerminal);
        size_t handled = 0;
        for (const int signal : kInterruptingSignals)
            ::sigaction(signal, &m_previousActions[handled++], nullptr);
        for (const int signal : kEndingSignals)
            ::sigaction(signal, &m_previousActions[handled++], nullptr);
    }
    EchoOff(const EchoOff&) = delete;
    EchoOff& operator=(const EchoOff&) = delete;

    bool isActive() const { return m_active; }

private:
    bool m_active = false;
    struct sigaction m_previousActions[kHandledSignals] = {};
};

// One line from standard input, read byte by byte so that nothing after it is taken from the terminal;
// nothing at the end of input before a line end, or when a signal interrupts the question. The interrupting
// signals are let through only while the read waits (ppoll), so that one that comes just before the wait is
// not missed; the short wait covers a signal taken by another thread.
std::optional<QByteArray> readLine()
{
    sigset_t interrupting;
    sigset_t previous;
    sigemptyset(&interrupting);
    for (const int signal : kInterruptingSignals)
        sigaddset(&interrupting, signal);
    ::pthread_sigmask(SIG_BLOCK, &interrupting, &previous);
    const auto restoreMask = qScopeGuard([&previous] { ::pthread_sigmask(SIG_SETMASK, &previous, nullptr); });
    QByteArray line;
    for (;;) {
        if (interruption != 0)
            return std::nullopt;
        struct pollfd input = {STDIN_FILENO, POLLIN, 0};
        const struct timespec wait = {0, 200 * 1000 * 1000};
        const int ready = ::ppoll(&input, 1, &wait, &previous);
        if (ready == 0 || (ready < 0 && errno == EINTR))
            continue;
        char byte = 0;
        const ssize_t count = ready < 0 ? -1 : ::read(STDIN_FILENO, &byte, 1);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return line.isEmpty() ? std::nullopt : std::optional<QByteArray>(line);
        if (byte == '\n')
            return line;
        line.append(byte);
    }
}

} // namespace

PasswordSource::PasswordSource(std::FILE* promptStream)
    : m_promptStream(promptStream)
{
}

void PasswordSource::readFile(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Cannot read the password file %1: %2").arg(fileName, file.errorString()));
    QByteArray line = file.readLine();
    if (line.endsWith('\n'))
        line.chop(1);
    if (line.endsWith('\r'))
        line.chop(1);
    m_filePassword = QString::fromUtf8(line);
}

int PasswordSource::takeInterruption()
{
    const int signal = interruption;
    interruption = 0;
    return signal;
}

std::optional<QString> PasswordSource::ask(const QString& pdfFileName, bool wasWrong)
{
    if (m_filePassword)
        return wasWrong ? std::nullopt : m_filePassword;
    if (!::isatty(STDIN_FILENO))
        return std::nullopt;

    // Echo goes off before the question appears, so that nothing typed after it shows.
    const EchoOff echoOff;
    if (!echoOff.isActive())
        return std::nullopt;
    const QString name = QFileInfo(pdfFileName).fileName();
    printText(m_promptStream,
              (wasWrong ? QStringLiteral("Wrong password. ") : QString())
                  + QStringLiteral("Password for %1 (empty to give up): ").arg(name));
    const std::optional<QByteArray> line = readLine();
    // The program's next words start on a line of their own.
    if (interruption != 0)
        printText(m_promptStream, QStringLiteral("\n"));
    if (!line || line->isEmpty())
        return std::nullopt;
    return QString::fromLocal8Bit(*line);
}
