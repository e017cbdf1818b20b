#include "extract/XpdfEngine.h"

#include "extract/ConsoleLog.h"
#include "extract/ConsoleTool.h"
#include "extract/TextFileReader.h"

#include <QFile>
#include <QFileInfo>

XpdfEngine::XpdfEngine(QString toolFolder, QString dataFolder, ConsoleLog& log, TextEngine& fallback)
    : m_toolFolder(std::move(toolFolder))
    , m_dataFolder(std::move(dataFolder))
    , m_log(log)
    , m_fallback(fallback)
{
}

QString XpdfEngine::convert(const QString& fileName)
{
    const QString output = m_dataFolder + QStringLiteral("temp.txt");
    // A text left by an earlier run must never pass for this file's; a file that cannot be removed shows
    // up as a failure to read below. The tool creates a new file for the user alone (its umask is 077) but
    // keeps the mode of one it truncates, so a file that stays is made the user's alone first.
    if (!QFile::remove(output) && QFileInfo(output).isFile() && !QFileInfo(output).isSymLink())
        QFile::setPermissions(output, QFile::ReadOwner | QFile::WriteOwner);

    // The log shows the command line the program has always shown; the tool itself gets the arguments one
    // by one, so that no character of a file name means anything to a shell.
    m_log.appendLine(QStringLiteral("pdftotext.exe -enc UTF-8 \"%1\" \"%2\"").arg(fileName, output));
    runConsoleTool(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), fileName, output},
                   m_toolFolder, m_log);

    // Anything at that path counts, a folder too: it then fails to read instead of going unnoticed.
    if (!QFileInfo::exists(output))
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
    QFile::remove(output);
    return text;
}
