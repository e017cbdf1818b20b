#pragma once

#include <QStringList>

#include <cstdio>

// The program's arguments: quillory [PDF...], quillory --version | --help. The PDF files are converted into
// the editor once the window is open.
struct CommandLine
{
    enum class Action
    {
        OpenWindow,
        ShowHelp,
        ShowVersion,
        UsageError,
    };

    Action action = Action::OpenWindow;
    QStringList files;
    // What is wrong with the arguments, for a usage error.
    QString problem;

    // Parses the arguments after the program's name. --help and --version win over everything else before
    // "--", as they do for quillory-extract. The window toolkit's own options (-platform, -style and the like,
    // which it takes for itself) are passed over, so that the arguments can be read before the toolkit starts:
    // a usage error must not need a display.
    static CommandLine parse(const QStringList& arguments);

    // Answers a command that needs no window (help, version, usage error) and returns the exit status:
    // 0 answered, 1 the program's identity could not be read, 2 a usage error.
    int answerWithoutWindow(std::FILE* out, std::FILE* err) const;
};
