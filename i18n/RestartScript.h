#pragma once

#include <QByteArray>
#include <QString>

// The script that starts the program again after the language dialog has ended it: it waits a second, so that
// the old instance is gone, and then replaces itself with the executable.

// The script's bytes in the locale's 8-bit encoding, each line ending with LF.
QByteArray restartScript(const QString& executable);

// Writes "start.sh" into the data folder (which ends with a separator), replacing an earlier one, as a file
// for the user alone (mode 0600), and returns its path. Throws "Cannot create file "PATH". REASON" when the file cannot
// be written.
QString writeRestartScript(const QString& dataFolder, const QString& executable);

// Runs the script with /bin/sh on its own, in the data folder; the result is not examined.
void startRestartScript(const QString& scriptPath, const QString& dataFolder);
