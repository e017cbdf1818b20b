#include "app/CommandLine.h"

#include <gtest/gtest.h>

namespace {

// The arguments after the program's name, read before the window system starts: the toolkit's own options
// (with their values, with one dash or two) are passed over, --help and --version win, and anything else that
// looks like an option is a usage error.
TEST(CommandLineTest, ArgumentsAreReadBeforeTheToolkit)
{
    using Action = CommandLine::Action;
    const struct
    {
        QStringList arguments;
        Action action;
        QStringList files;
        QString problem;
    } cases[] = {
        {{}, Action::OpenWindow, {}, {}},
        {{"a.pdf", "-", "b.pdf"}, Action::OpenWindow, {"a.pdf", "-", "b.pdf"}, {}},
        {{"--", "--help", "-x.pdf"}, Action::OpenWindow, {"--help", "-x.pdf"}, {}},
        {{"--version", "a.pdf"}, Action::ShowVersion, {"a.pdf"}, {}},
        {{"--version", "--help"}, Action::ShowHelp, {}, {}},
        {{"--bogus", "--help"}, Action::ShowHelp, {}, "unknown option --bogus"},
        {{"a.pdf", "--bogus", "-x"}, Action::UsageError, {"a.pdf"}, "unknown option --bogus"},
        {{"-platform", "offscreen", "-style=fusion", "--reverse", "a.pdf"}, Action::OpenWindow, {"a.pdf"}, {}},
        {{"--platform", "xcb", "-geometry", "10x10", "-qmljsdebugger=port:1", "a.pdf"},
         Action::OpenWindow,
         {"a.pdf"},
         {}},
        // A value-less toolkit flag given a value, and an option that needs "=", are not the toolkit's.
        {{"-reverse=1"}, Action::UsageError, {}, "unknown option -reverse=1"},
        {{"-qmljsdebugger", "a.pdf"}, Action::UsageError, {"a.pdf"}, "unknown option -qmljsdebugger"},
    };
    for (const auto& c : cases) {
        const CommandLine line = CommandLine::parse(c.arguments);
        const std::string what = c.arguments.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(line.action, c.action) << what;
        EXPECT_EQ(line.files, c.files) << what;
        EXPECT_EQ(line.problem, c.problem) << what;
    }
}

} // namespace
