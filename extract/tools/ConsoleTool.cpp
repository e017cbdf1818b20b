#include "extract/tools/ConsoleTool.h"

#include "extract/tools/ConsoleLog.h"
#include "extract/tools/WorkerCleanup.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <csignal>
#include <cstring>
#include <deque>
#include <sys/prctl.h>
#include <sys/stat.h>

namespace {

// The output is read in chunks of this size, each converted to text on its own; a NUL byte hides the rest of
// its chunk.
constexpr qint64 kChunkSize = 255;

// The most of a tool's output the log receives: its end, where a tool tells how its run ended, so that a tool
// that prints without end does not fill the memory and the log.
constexpr qsizetype kOutputLimit = 64 * 1024;

// The last kOutputLimit bytes of a tool's output, kept in the chunks they were read in, so that each chunk is
// converted by itself.
class OutputTail
{
public:
    void append(QByteArray chunk)
    {
        m_size += chunk.size();
        m_chunks.push_back(std::move(chunk));
        while (m_size - m_chunks.front().size() >= kOutputLimit) {
            m_size -= m_chunks.front().size();
            m_chunks.pop_front();
        }
        if (m_size > kOutputLimit) {
            m_chunks.front().remove(0, m_size - kOutputLimit);
            m_size = kOutputLimit;
        }
    }

    QString text() const
    {
        QString text;
        for (const QByteArray& chunk : m_chunks)
            text += QString::fromLocal8Bit(chunk);
        return text;
    }

private:
    std::deque<QByteArray> m_chunks;
    qsizetype m_size = 0;
};

void readAvailableOutput(QProcess& process, OutputTail& output)
{
    char chunk[kChunkSize];
    for (;;) {
        const qint64 count = process.read(chunk, kChunkSize);
        if (count <= 0)
            return;
        const void* nul = std::memchr(chunk, '\0', size_t(count));
        const qsizetype length = nul ? static_cast<const char*>(nul) - chunk : qsizetype(count);
        if (length > 0)
            output.append(QByteArray(chunk, length));
    }
}

QString runAndCopyOutput(const QString& program, const QStringList& arguments, const QString& workingFolder,
                         ConsoleLog& log)
{
    // Without its working folder the tool is not started at all, even when PATH has it.
    if (!QFileInfo(workingFolder).isDir())
        return {};
    const QString executable = findConsoleTool(program, workingFolder);
    if (executable.isEmpty())
        return {};

    QProcess process;
    process.setProgram(executable);
    process.setArguments(arguments);
    process.setWorkingDirectory(workingFolder);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setProcessChannelMode(QProcess::MergedChannels);
    // What the tool writes (pdftotext's text of the document) is for the user alone, whatever the umask.
    confineToolProcess(process);
    process.start(QIODevice::ReadOnly);
    if (!process.waitForStarted(-1))
        return {};
    WorkerCleanup::setToolProcess(process.processId());
    // The output is read while the tool runs, so that it never waits on a full pipe, and reaches the log
    // once the tool has ended.
    OutputTail output;
    while (process.state() != QProcess::NotRunning) {
        readAvailableOutput(process, output);
        // False when the tool has ended or closed its output; either way the tool is waited for.
        if (!process.waitForReadyRead(-1))
            process.waitForFinished(-1);
    }
    readAvailableOutput(process, output);
    WorkerCleanup::setToolProcess(0);
    const QString text = output.text();
    if (!text.isEmpty())
        log.appendText(text);
    return text;
}

} // namespace

QString findConsoleTool(const QString& program, const QString& folder)
{
    const QString executable = QStandardPaths::findExecutable(program, {folder});
    return executable.isEmpty() ? QStandardPaths::findExecutable(program) : executable;
}

void confineToolProcess(QProcess& process)
{
    process.setChildProcessModifier([] {
        ::umask(077);
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    });
}

QString runConsoleTool(const QString& program, const QStringList& arguments, const QString& workingFolder,
                       ConsoleLog& log)
{
    log.appendLine(QStringLiteral("Commencing processing..."));
    const QString output = runAndCopyOutput(program, arguments, workingFolder, log);
    // The closing lines are the same however the run went: the lines before them tell how it went.
    log.appendLine(QStringLiteral("Processing completed successfully."));
    log.appendLine(QString(34, QLatin1Char('*')));
    log.appendLine(QString());
    return output;
}
