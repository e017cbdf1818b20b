/*
 * Writes shell scripts that replace external tools inside a tool folder, and reads back what they
 * leave behind: the process id a stalling script writes and whether that process still runs. The
 * stalling scripts write the id into a ".new" file and then rename it over pidFile, so readPid
 * sees either no file or the whole id.
 */
#include "support/StandIns.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

bool writeTool(const QString& toolFolder, const QString& name, const QByteArray& script)
{
    QFile tool(QDir(toolFolder).filePath(name));
    if (!tool.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // 10 is the length of the "#!/bin/sh\n" prefix, so any short write returns false.
    const bool written = tool.write("#!/bin/sh\n" + script) == script.size() + 10;
    tool.close();
    return written && tool.setPermissions(tool.permissions() | QFile::ExeOwner);
}

bool writeStallingPdftotext(const QString& toolFolder, const QString& pidFile)
{
    // The real tool is looked up when the script is written, and the script calls it by that full
    // path.
    const QString real = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    // The arguments are "-enc UTF-8 PDF TEXT"; the id is written whole or not at all.
    return writeTool(
        toolFolder, QStringLiteral("pdftotext"),
        QStringLiteral("case \"$(basename \"$3\")\" in\n"
                       "stall*) echo partial > \"$4\"; echo $$ > '%1.new'; mv '%1.new' '%1'; exec sleep 600 ;;\n"
                       "esac\n"
                       "exec '%2' \"$@\"\n")
            .arg(pidFile, real)
            .toUtf8());
}

bool writeStallingPdftoppm(const QString& toolFolder, const QString& pidFile)
{
    return writeTool(toolFolder, QStringLiteral("pdftoppm"),
                     QStringLiteral("echo $$ > '%1.new'; mv '%1.new' '%1'; exec sleep 600\n").arg(pidFile).toUtf8());
}

qint64 readPid(const QString& pidFile)
{
    QFile file(pidFile);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    return file.readAll().trimmed().toLongLong();
}

bool processIsRunning(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    // A pid of 0 or below never counts as running.
    if (pid <= 0 || !stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    const qsizetype end = line.lastIndexOf(')');
    // The state letter follows the last ')' and a space, because the command name in parentheses
    // may itself contain ')' or spaces. Z and X count as ended.
    return end >= 0 && line.size() > end + 2 && line[end + 2] != 'Z' && line[end + 2] != 'X';
}

QStringList temporaryTextFiles(const QString& folder)
{
    // Hidden and System also match dot files and broken links.
    return QDir(folder).entryList({QStringLiteral("temp-*.txt")}, QDir::AllEntries | QDir::Hidden | QDir::System);
}
