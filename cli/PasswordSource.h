#pragma once

#include <QString>

#include <cstdio>
#include <optional>

// Where quillory-extract gets the password of a protected file: the first line of a password file, or else
// the user at the terminal on standard input, who types it without seeing it. A password never comes from
// the command line's arguments, which every user of the machine can read.
class PasswordSource
{
public:
    // promptStream: where the question to the user goes (standard error).
    explicit PasswordSource(std::FILE* promptStream);

    // Takes the password from the file's first line, without its line end. Throws Exception when the file
    // cannot be read.
    void readFile(const QString& fileName);

    // The password to try for the file, or nothing to give up on it: the file's password once, as it is the
    // only one there is; otherwise the user's answer when standard input is a terminal. An empty answer or
    // the end of input gives up, and so does Ctrl+C or SIGTERM while the question waits.
    std::optional<QString> ask(const QString& pdfFileName, bool wasWrong);
    // The signal (SIGINT or SIGTERM) that interrupted the last question, once; 0 when none did.
    static int takeInterruption();

private:
    std::FILE* m_promptStream;
    std::optional<QString> m_filePassword;
};
