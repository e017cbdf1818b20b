#include "i18n/RestartScript.h"

#include "core/FileSaving.h"

#include <QProcess>

namespace {

// Single quotes keep every character of the path literal; a quote itself closes the quoting, is escaped and
// opens it again.
QString shellQuoted(const QString& text)
{
    QString quoted = text;
    quoted.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

} // namespace

QByteArray restartScript(const QString& executable)
{
    const QString text = QStringLiteral("#!/bin/sh\n"
                                        "echo This file was created automatically to restart the program.\n"
                                        "echo It is safe to delete this file.\n"
                                        "sleep 1\n"
                                        "exec ")
        + shellQuoted(executable) + QLatin1Char('\n');
    return text.toLocal8Bit();
}

QString writeRestartScript(const QString& dataFolder, const QString& executable)
{
    const QString path = dataFolder + QStringLiteral("start.sh");
    // /bin/sh reads the script, so it needs no execute bit; nobody else may read or change it.
    writePrivateFileAtomically(path, restartScript(executable));
    return path;
}

void startRestartScript(const QString& scriptPath, const QString& dataFolder)
{
    QProcess::startDetached(QStringLiteral("/bin/sh"), {scriptPath}, dataFolder);
}
