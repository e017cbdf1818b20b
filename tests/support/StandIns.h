#pragma once

#include <QByteArray>
#include <QString>

// Writes an executable shell script of that name into the tool folder; "#!/bin/sh" goes before the script.
// False when it cannot be written.
bool writeTool(const QString& toolFolder, const QString& name, const QByteArray& script);

// Writes an executable "pdftotext" into the tool folder. For a PDF whose name starts with "stall" it writes
// part of a text, puts its process id into pidFile and waits until it is killed; any other PDF goes to the
// real pdftotext.
bool writeStallingPdftotext(const QString& toolFolder, const QString& pidFile);

// Writes an executable "pdftoppm" into the tool folder that puts its process id into pidFile and waits until
// it is killed, whatever page it is asked for.
bool writeStallingPdftoppm(const QString& toolFolder, const QString& pidFile);

// The process id written into a file; 0 while the file is missing or empty.
qint64 readPid(const QString& pidFile);

// True while the process exists and has not ended (a zombie has ended).
bool processIsRunning(qint64 pid);

// The names of the tool's text files ("temp-*.txt") in a folder.
QStringList temporaryTextFiles(const QString& folder);
