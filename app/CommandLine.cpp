/*
 * Turns the arguments after the program's name into an action, a list of files and the first
 * problem found, then answers the actions that need no window. parse walks the arguments once and
 * asks toolkitArguments how many of them, from the current one on, belong to the window toolkit,
 * skipping those. answerWithoutWindow then writes help or the version to one stream, or a usage
 * error to the other, and returns the exit status.
 */
#include "app/CommandLine.h"

#include "core/AppIdentity.h"
#include "core/ConsoleText.h"
#include "core/ErrorText.h"
#include "platform/Exception.h"
#include "platform/ProgramFolder.h"

namespace {

// The synopsis, which a usage error repeats, and the help, from which the manual page is made (help2man): "Usage:",
// "or:" and the indented options are the forms it reads.
const char kUsage[] = "Usage: quillory [PDF...]\n"
                      "  or:  quillory --version | --help\n";
const char kHelp[] =
    "Opens the window and extracts the text of the PDF files given, in order, into the editor, where it\n"
    "can be edited, copied and saved as UTF-8 text.\n"
    "\n"
    "Options:\n"
    "      --help      show this help and end\n"
    "      --version   show the program's name and version and end\n"
    "      --          take every argument after it as a file, also one that begins with a dash\n"
    "\n"
    "The window system's own options (-platform, -style, -display and the like) are passed to it.\n";

// Qt's options for every application, and those of its X11 platform, with one dash or two; the first take the
// next argument as their value, unless it is given after "=".
const char* const kToolkitOptionsWithValue[] = {
    "platform",    "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry",
    "qwindowicon", "qwindowtitle",       "session",       "style",  "stylesheet",
    "display",     "geometry",           "name",          "title",  "visual",
    "ncols"};
const char* const kToolkitFlags[] = {"reverse", "widgetcount", "nograb", "dograb", "sync", "cmap"};
const char* const kToolkitOptionsWithEquals[] = {"qmljsdebugger", "dialogs", "fontengine"};

// How many arguments from this one on belong to the toolkit: 0, 1 or 2 (the option and its value).
int toolkitArguments(const QString& argument)
{
    // A bare "--" or a word without a leading dash is never the toolkit's. A lone "-" gets here
    // but leaves an empty name that matches nothing.
    if (!argument.startsWith(QLatin1Char('-')) || argument == QLatin1String("--"))
        return 0;
    // One or two leading dashes are stripped, so "-style" and "--style" match the same name.
    QString name = argument.mid(argument.startsWith(QLatin1String("--")) ? 2 : 1);
    const qsizetype equals = name.indexOf(QLatin1Char('='));
    const bool hasValue = equals >= 0;
    if (hasValue)
        name.truncate(equals);
    // "-style fusion" returns 2 so that its value is skipped too, while "--style=fusion" returns
    // 1.
    for (const char* option : kToolkitOptionsWithValue) {
        if (name == QLatin1String(option))
            return hasValue ? 1 : 2;
    }
    // These count only with "=": a bare "-dialogs" is not taken and becomes an unknown option.
    for (const char* option : kToolkitOptionsWithEquals) {
        if (name == QLatin1String(option) && hasValue)
            return 1;
    }
    // A flag given a value, such as "-sync=1", is not taken.
    for (const char* option : kToolkitFlags) {
        if (name == QLatin1String(option) && !hasValue)
            return 1;
    }
    return 0;
}

} // namespace

CommandLine CommandLine::parse(const QStringList& arguments)
{
    CommandLine result;
    bool onlyFiles = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (!onlyFiles) {
            // The toolkit's options are recognised only before "--"; after it, "-style" is a file
            // name.
            if (const int taken = toolkitArguments(argument); taken > 0) {
                // The loop's own ++i skips the last of them. A trailing "-style" with no value
                // moves i past the end, and the loop just stops.
                i += taken - 1;
                continue;
            }
        }
        // A lone "-" is kept as a file name, not as an option.
        if (onlyFiles || !argument.startsWith(QLatin1Char('-')) || argument == QLatin1String("-")) {
            result.files.append(argument);
        } else if (argument == QLatin1String("--")) {
            onlyFiles = true;
        } else if (argument == QLatin1String("--help")) {
            result.action = Action::ShowHelp;
        } else if (argument == QLatin1String("--version")) {
            // --help wins in either order: "--version --help" and "--help --version" both show
            // help.
            if (result.action != Action::ShowHelp)
                result.action = Action::ShowVersion;
        } else if (result.problem.isEmpty()) {
            result.problem = QStringLiteral("unknown option %1").arg(argument);
        }
    }
    // Help or version hides an unknown option: "--help --bogus" shows help and returns 0.
    if (result.action == Action::OpenWindow && !result.problem.isEmpty())
        result.action = Action::UsageError;
    return result;
}

int CommandLine::answerWithoutWindow(std::FILE* out, std::FILE* err) const
{
    switch (action) {
    case Action::OpenWindow:
        break;
    case Action::ShowHelp:
        printText(out, QString::fromLatin1(kUsage) + QString::fromLatin1(kHelp));
        return 0;
    case Action::UsageError:
        printText(err, QStringLiteral("quillory: %1\n%2").arg(problem, QString::fromLatin1(kUsage)));
        return 2;
    case Action::ShowVersion:
        try {
            // Reading the identity can throw; its message then goes to err with status 1.
            const AppIdentity identity = AppIdentity::ofExecutable(ProgramFolder::ofRunningProgram().executable());
            printText(out, identity.productName + QLatin1Char(' ') + identity.version + QLatin1Char('\n'));
            return 0;
        } catch (const Exception& error) {
            printText(err, QStringLiteral("quillory: %1\n").arg(errorBoxText(error.message())));
            return 1;
        }
    }
    return 0;
}
