#include "extract/batch/WorkerProcess.h"

#include "extract/tools/ToolOutputFile.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QTimer>

#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

using namespace WorkerProtocol;

namespace {

// How long a worker has to end after SIGTERM before it is killed.
constexpr int kEndingGraceMs = 500;

} // namespace

WorkerProcess::WorkerProcess(const QString& program, const QStringList& arguments, QObject* parent)
    : QObject(parent)
    , m_process(new QProcess(this))
    , m_killTimer(new QTimer(this))
{
    m_killTimer->setSingleShot(true);
    m_killTimer->setInterval(kEndingGraceMs);
    connect(m_killTimer, &QTimer::timeout, m_process, &QProcess::kill);
    m_process->setProgram(program);
    m_process->setArguments(arguments);
    // The OpenMP runtime reads its thread limit once, when it is first loaded, and the PDF library brings it in
    // before the OCR module: only a limit in the worker's environment from the start keeps each Tesseract reader
    // on one core (without it, the readers' threads fight over the cores and OCR takes four times as long).
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("OMP_THREAD_LIMIT"), QStringLiteral("1"));
    m_process->setProcessEnvironment(environment);
    // What the library prints about damaged files goes where the program's own messages go.
    m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // A group of its own keeps a terminal's Ctrl+C from reaching the worker past its batch, and the worker
    // ends with the program that started it, however that one ends.
    m_process->setChildProcessModifier([] {
        ::setpgid(0, 0);
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    });
    // Queued, so that nothing is reported from inside a call on the process: start() reports a program that
    // cannot start at once.
    connect(m_process, &QProcess::readyReadStandardOutput, this, &WorkerProcess::readReplies, Qt::QueuedConnection);
    connect(m_process, &QProcess::finished, this, &WorkerProcess::processEnded, Qt::QueuedConnection);
    connect(
        m_process, &QProcess::errorOccurred, this,
        [this](QProcess::ProcessError error) {
            if (error == QProcess::FailedToStart)
                processEnded();
        },
        Qt::QueuedConnection);
    m_process->start();
}

WorkerProcess::~WorkerProcess()
{
    m_process->disconnect(this);
    if (m_process->state() != QProcess::NotRunning) {
        m_process->terminate();
        if (!m_process->waitForFinished(kEndingGraceMs)) {
            m_process->kill();
            m_process->waitForFinished(kEndingGraceMs);
        }
    }
    removeToolFiles();
}

void WorkerProcess::send(const Request& request)
{
    m_process->write(encode(request));
}

void WorkerProcess::end()
{
    m_ending = true;
    m_process->terminate();
    m_killTimer->start();
}

void WorkerProcess::closeInput()
{
    m_ending = true;
    m_process->closeWriteChannel();
}

void WorkerProcess::readReplies()
{
    m_reader.append(m_process->readAllStandardOutput());
    QByteArray message;
    while (m_reader.next(message)) {
        Reply reply;
        if (!decode(message, reply))
            continue;
        // A tool's file is the worker's to remove, unless the worker ends before its reply.
        if (reply.type == Type::TemporaryFile)
            m_toolFiles.append(reply.text);
        else if (reply.type == Type::Text || reply.type == Type::Error)
            m_toolFiles.clear();
        if (!m_ending)
            emit replied(reply);
    }
}

void WorkerProcess::processEnded()
{
    m_killTimer->stop();
    const bool failedToStart = m_process->error() == QProcess::FailedToStart;
    // The replies it gave before it ended still count.
    if (m_process->state() == QProcess::NotRunning && !failedToStart)
        readReplies();
    removeToolFiles();
    m_process->disconnect(this);
    emit ended(failedToStart ? m_process->errorString() : QString());
}

void WorkerProcess::removeToolFiles()
{
    for (const QString& name : std::as_const(m_toolFiles))
        removeToolOutput(name);
    m_toolFiles.clear();
}
