#include "extract/tools/WorkerCleanup.h"

#include <QFile>

#include <csignal>
#include <cstring>
#include <sys/types.h>
#include <unistd.h>

namespace {

// Read by the signal handler, written with SIGTERM blocked so that it never sees half a name.
volatile sig_atomic_t g_toolProcess = 0;
char g_temporaryFile[4096] = {};
std::function<void(const QString&)> g_observer;

class TerminationBlocker
{
public:
    TerminationBlocker()
    {
        sigset_t set;
        sigemptyset(&set);
        sigaddset(&set, SIGTERM);
        sigprocmask(SIG_BLOCK, &set, &m_previous);
    }
    ~TerminationBlocker() { sigprocmask(SIG_SETMASK, &m_previous, nullptr); }
    TerminationBlocker(const TerminationBlocker&) = delete;
    TerminationBlocker& operator=(const TerminationBlocker&) = delete;

private:
    sigset_t m_previous;
};

void terminate(int)
{
    // Only async-signal-safe calls: the tool goes first, so that it writes no more to the file.
    if (g_toolProcess > 0)
        ::kill(pid_t(g_toolProcess), SIGKILL);
    if (g_temporaryFile[0] != '\0')
        ::unlink(g_temporaryFile);
    ::_exit(128 + SIGTERM);
}

} // namespace

namespace WorkerCleanup {

void installTerminationHandler()
{
    struct sigaction action = {};
    action.sa_handler = terminate;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
}

void setToolProcess(qint64 pid)
{
    const TerminationBlocker blocker;
    g_toolProcess = sig_atomic_t(pid);
}

void setTemporaryFile(const QString& path)
{
    if (!path.isEmpty() && g_observer)
        g_observer(path);
    const QByteArray name = QFile::encodeName(path);
    const TerminationBlocker blocker;
    // A name too long for the buffer is left to the batch, which removes the file after the worker.
    const size_t length = size_t(name.size()) < sizeof g_temporaryFile ? size_t(name.size()) : 0;
    std::memcpy(g_temporaryFile, name.constData(), length);
    g_temporaryFile[length] = '\0';
}

void setTemporaryFileObserver(std::function<void(const QString& path)> observer)
{
    g_observer = std::move(observer);
}

} // namespace WorkerCleanup
