#include "extract/ConsoleTool.h"

#include "extract/ConsoleLog.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <cstring>
#include <sys/stat.h>

namespace {

// The size of the buffer the output has always been read through; a NUL byte hides the rest of its chunk.
constexpr qint64 kChunkSize = 255;

void copyAvailableOutput(QProcess& process, ConsoleLog& log)
{
    char chunk[kChunkSize];
    for (;;) {
        const qint64 count = process.read(chunk, kChunkSize);
        if (count <= 0)
            return;
        const void* nul = std::memchr(chunk, '\0', size_t(count));
        const qsizetype length = nul ? static_cast<const char*>(nul) - chunk : qsizetype(count);
        if (length > 0)
            log.appendText(QString::fromLocal8Bit(chunk, length));
    }
}

void runAndCopyOutput(const QString& program, const QStringList& arguments, const QString& workingFolder,
                      ConsoleLog& log)
{
    // Without its working folder the tool is not started at all, even when PATH has it.
    if (!QFileInfo(workingFolder).isDir())
        return;
    QString executable = QStandardPaths::findExecutable(program, {workingFolder});
    if (executable.isEmpty())
        executable = QStandardPaths::findExecutable(program);
    if (executable.isEmpty())
        return;

    QProcess process;
    process.setProgram(executable);
    process.setArguments(arguments);
    process.setWorkingDirectory(workingFolder);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setProcessChannelMode(QProcess::MergedChannels);
    // What the tool writes (pdftotext's text of the document) is for the user alone, whatever the umask.
    process.setChildProcessModifier([] { ::umask(077); });
    process.start(QIODevice::ReadOnly);
    if (!process.waitForStarted(-1))
        return;
    while (process.state() != QProcess::NotRunning) {
        copyAvailableOutput(process, log);
        // False when the tool has ended or closed its output; either way the tool is waited for.
        if (!process.waitForReadyRead(-1))
            process.waitForFinished(-1);
    }
    copyAvailableOutput(process, log);
}

} // namespace

void runConsoleTool(const QString& program, const QStringList& arguments, const QString& workingFolder, ConsoleLog& log)
{
    log.appendLine(QStringLiteral("Commencing processing..."));
    runAndCopyOutput(program, arguments, workingFolder, log);
    // The closing lines do not depend on how the run went; the program has always shown them this way.
    log.appendLine(QStringLiteral("Processing completed successfully."));
    log.appendLine(QString(34, QLatin1Char('*')));
    log.appendLine(QString());
}
