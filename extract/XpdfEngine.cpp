#include "extract/XpdfEngine.h"

#include "extract/ConsoleLog.h"
#include "extract/ConsoleTool.h"
#include "extract/TextFileReader.h"
#include "extract/WorkerCleanup.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

namespace {

// The modification time the text file gets before the tool runs. A tool that opens the file for writing
// sets it to the present, an empty text included, so that a text file the tool never touched is told apart
// from an empty text.
QDateTime untouchedTime()
{
    return QDateTime::fromSecsSinceEpoch(0, Qt::UTC);
}

// Removes the tool's text file when the conversion ends, however it ends. The tool may have put something
// else at its name: a link goes, never what it points to, and so does an empty folder.
class TextFileRemover
{
public:
    explicit TextFileRemover(QString fileName)
        : m_fileName(std::move(fileName))
    {
        WorkerCleanup::setTemporaryFile(m_fileName);
    }
    ~TextFileRemover()
    {
        if (!QFile::remove(m_fileName))
            QDir().rmdir(m_fileName);
        WorkerCleanup::setTemporaryFile(QString());
    }
    TextFileRemover(const TextFileRemover&) = delete;
    TextFileRemover& operator=(const TextFileRemover&) = delete;

private:
    QString m_fileName;
};

} // namespace

XpdfEngine::XpdfEngine(QString toolFolder, QString dataFolder, ConsoleLog& log, TextEngine& fallback)
    : m_toolFolder(std::move(toolFolder))
    , m_dataFolder(std::move(dataFolder))
    , m_log(log)
    , m_fallback(fallback)
{
}

QString XpdfEngine::convert(const QString& fileName)
{
    // Every conversion has a text file of its own, so that conversions at the same time in the same data
    // folder (two windows, or scripts) never read each other's text. The file is made here, new and for the
    // user alone (mode 0600), before the tool runs; the tool truncates it and keeps its mode.
    QString output;
    {
        QTemporaryFile file(m_dataFolder + QStringLiteral("temp-XXXXXX.txt"));
        file.setAutoRemove(false);
        // Without a file for the tool there is no text from it, as when the tool cannot write one.
        if (!file.open())
            return m_fallback.convert(fileName);
        output = file.fileName();
        file.setFileTime(untouchedTime(), QFileDevice::FileModificationTime);
    }
    const TextFileRemover remover(output);
    const QDateTime createdTime = QFileInfo(output).lastModified();

    // The log shows the command line the program has always shown; the tool itself gets the arguments one
    // by one, so that no character of a file name means anything to a shell.
    m_log.appendLine(QStringLiteral("pdftotext.exe -enc UTF-8 \"%1\" \"%2\"").arg(fileName, output));
    runConsoleTool(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), fileName, output},
                   m_toolFolder, m_log);

    // A tool that could not convert the file (not found, or stopped by the file before writing) leaves the
    // text file as it was made, or removes it. Anything else at that name counts, a folder too: it then fails
    // to read instead of going unnoticed. A text written before a failure or a crash is kept, as it always was.
    const QFileInfo written(output);
    if (!written.exists() || (written.isFile() && written.size() == 0 && written.lastModified() == createdTime))
        return m_fallback.convert(fileName);

    // Text that is not UTF-8, a sequence cut off at the end of the file included, is read as Windows-1252,
    // where every byte is a character, so that none of it is lost.
    QStringList lines;
    try {
        lines = readTextLines(output, TextDecoding::Encoding::Utf8);
    } catch (...) {
        lines = readTextLines(output, TextDecoding::Encoding::Windows1252);
    }

    qsizetype length = 0;
    for (const QString& line : lines)
        length += line.size() + 2;
    QString text;
    text.reserve(length);
    for (const QString& line : lines) {
        text += line;
        text += QLatin1String("\r\n");
    }
    return text;
}
