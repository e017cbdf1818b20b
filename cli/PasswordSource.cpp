#include "PasswordSource.h"

#include "core/ConsoleText.h"
#include "platform/Exception.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <csignal>
#include <iterator>
#include <termios.h>
#include <unistd.h>

namespace {

// The terminal's settings before echo was turned off, put back by the signal handler as well when the user
// interrupts the question.
struct termios savedTerminal;

const int kRestoredSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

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
        struct sigaction action = {};
        action.sa_handler = restoreTerminalAndDie;
        sigemptyset(&action.sa_mask);
        for (size_t i = 0; i < std::size(kRestoredSignals); ++i)
            ::sigaction(kRestoredSignals[i], &action, &m_previousActions[i]);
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
        for (size_t i = 0; i < std::size(kRestoredSignals); ++i)
            ::sigaction(kRestoredSignals[i], &m_previousActions[i], nullptr);
    }
    EchoOff(const EchoOff&) = delete;
    EchoOff& operator=(const EchoOff&) = delete;

    bool isActive() const { return m_active; }

private:
    bool m_active = false;
    struct sigaction m_previousActions[std::size(kRestoredSignals)] = {};
};

// One line from standard input, read byte by byte so that nothing after it is taken from the terminal;
// nothing at the end of input before a line end.
std::optional<QByteArray> readLine()
{
    QByteArray line;
    for (;;) {
        char byte = 0;
        const ssize_t count = ::read(STDIN_FILENO, &byte, 1);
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
    if (!line || line->isEmpty())
        return std::nullopt;
    return QString::fromLocal8Bit(*line);
}
