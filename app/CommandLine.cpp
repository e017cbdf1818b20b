#include "CommandLine.h"

#include "core/AppIdentity.h"
#include "core/ConsoleText.h"
#include "core/ErrorText.h"
#include "platform/Exception.h"
#include "platform/ProgramFolder.h"

namespace {

const char kUsage[] = "usage: quillory [PDF...]\n"
                      "       quillory --version | --help\n"
                      "Opens the window and extracts the text of the PDF files given, in order, into the editor.\n";

} // namespace

CommandLine CommandLine::parse(const QStringList& arguments)
{
    CommandLine result;
    bool onlyFiles = false;
    for (const QString& argument : arguments) {
        if (onlyFiles || !argument.startsWith(QLatin1Char('-')) || argument == QLatin1String("-")) {
            result.files.append(argument);
        } else if (argument == QLatin1String("--")) {
            onlyFiles = true;
        } else if (argument == QLatin1String("--help")) {
            result.action = Action::ShowHelp;
        } else if (argument == QLatin1String("--version")) {
            if (result.action != Action::ShowHelp)
                result.action = Action::ShowVersion;
        } else if (result.problem.isEmpty()) {
            result.problem = QStringLiteral("unknown option %1").arg(argument);
        }
    }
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
        printText(out, QString::fromLatin1(kUsage));
        return 0;
    case Action::UsageError:
        printText(err, QStringLiteral("quillory: %1\n%2").arg(problem, QString::fromLatin1(kUsage)));
        return 2;
    case Action::ShowVersion:
        try {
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
