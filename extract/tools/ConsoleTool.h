#pragma once

#include <QString>
#include <QStringList>

class ConsoleLog;
class QProcess;

// A console tool's executable: in `folder` first, then on PATH, as a command interpreter looks for it; empty when
// neither has it.
QString findConsoleTool(const QString& program, const QString& folder);
// Makes the tool's process create its files for the user alone (umask 077) and end with the process that
// started it, however that one ends (a worker's batch ends it with SIGTERM on Cancel).
void confineToolProcess(QProcess& process);

// Runs a console tool in `workingFolder` and copies what it prints to the log, standard output and standard
// error together, with the standard input at the null device. The tool is looked up in the working folder
// first and then on PATH, as a command interpreter would; it is started directly with its arguments,
// never through a shell, with the umask 077 so that the files it creates are for the user alone. The call
// waits for the tool to end, however long that takes.
//
// The log receives "Commencing processing...", the output as raw text, and then, however the run ended
// (the tool missing, the working folder missing, a crash or a failure), "Processing completed
// successfully.", a line of asterisks and an empty line. The output is read in chunks of at most 255 bytes,
// each converted from the local 8-bit encoding by itself up to its first NUL byte. Of a longer output the
// log gets the last 64 KiB (of the bytes before the NULs), all at once when the tool has ended. Returns the
// output as the log received it, empty when the tool did not run, so that the caller can read how it failed.
QString runConsoleTool(const QString& program, const QStringList& arguments, const QString& workingFolder,
                       ConsoleLog& log);
