#include "app/CommandLine.h"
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

#include <csignal>
#include <cstdio>

int main(int argc, char** argv)
{
    // A window program's standard streams may be pipes nobody reads any more (a restart inherits those of the
    // program before it): a diagnostic written there must not end the program.
    std::signal(SIGPIPE, SIG_IGN);

    const InstanceLock instanceLock(QStringLiteral("KALVARO_Quillory"));

    // The arguments are read before the window system is reached, so that --help, --version and a usage error
    // are answered on a terminal without a display.
    QStringList rawArguments;
    for (int i = 1; i < argc; ++i)
        rawArguments.append(QString::fromLocal8Bit(argv[i]));
    const CommandLine commandLine = CommandLine::parse(rawArguments);
    if (commandLine.action != CommandLine::Action::OpenWindow) {
        const QCoreApplication application(argc, argv);
        return commandLine.answerWithoutWindow(stdout, stderr);
    }

    QuilloryApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Quillory"));

    // The installed icon theme holds the application icon; the desktop file name lets Wayland match the entry.
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("quillory")));
    QGuiApplication::setDesktopFileName(QStringLiteral("quillory"));

    DesktopUrlOpener urlOpener;
    const AppContext context{ProgramFolder::ofRunningProgram(),
                             QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation), VendorSite::host(),
                             &urlOpener, &startProgramDetached};
    // Without its identity the program cannot name its data folder or its window: the error has been shown.
    const std::unique_ptr<MainWindow> window = MainWindow::open(context);
    if (!window)
        return 1;
    window->show();
    if (!commandLine.files.isEmpty())
        window->convertFilesLater(commandLine.files, QDir::currentPath());
    return QApplication::exec();
}
