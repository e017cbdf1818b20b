#include "CommandLine.h"
#include "core/VendorSite.h"
#include "gui/common/AppContext.h"
#include "gui/common/DesktopUrlOpener.h"
#include "gui/common/QuilloryApplication.h"
#include "gui/main/MainWindow.h"
#include "platform/InstanceLock.h"
#include "platform/ProgramStarter.h"

#include <QDir>
#include <QIcon>
#include <QStandardPaths>

#include <cstdio>

int main(int argc, char** argv)
{
    const InstanceLock instanceLock(QStringLiteral("KALVARO_Quillory"));

    // --help and --version answer on a terminal without a display, so they are looked for before the
    // window system is reached.
    QStringList rawArguments;
    for (int i = 1; i < argc; ++i)
        rawArguments.append(QString::fromLocal8Bit(argv[i]));
    if (const CommandLine early = CommandLine::parse(rawArguments);
        early.action == CommandLine::Action::ShowHelp || early.action == CommandLine::Action::ShowVersion) {
        const QCoreApplication application(argc, argv);
        return early.answerWithoutWindow(stdout, stderr);
    }

    QuilloryApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Quillory"));
    // The application has taken Qt's own options (-platform, -style and the like) out of the arguments; what
    // is left is the program's.
    const CommandLine commandLine = CommandLine::parse(QCoreApplication::arguments().mid(1));
    if (commandLine.action != CommandLine::Action::OpenWindow)
        return commandLine.answerWithoutWindow(stdout, stderr);

    // The installed icon theme holds the application icon; the desktop file name lets Wayland match the entry.
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("quillory")));
    QGuiApplication::setDesktopFileName(QStringLiteral("quillory"));

    DesktopUrlOpener urlOpener;
    MainWindow window(AppContext{ProgramFolder::ofRunningProgram(),
                                 QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation),
                                 VendorSite::host(), &urlOpener, &startProgramDetached});
    // Without its identity the program cannot name its data folder or its window: the error has been shown.
    if (!window.isStarted())
        return 1;
    window.show();
    if (!commandLine.files.isEmpty())
        window.convertFilesLater(commandLine.files, QDir::currentPath());
    return QApplication::exec();
}
