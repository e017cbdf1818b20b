#include "core/VendorSite.h"
#include "gui/common/AppContext.h"
#include "gui/common/DesktopUrlOpener.h"
#include "gui/common/QuilloryApplication.h"
#include "gui/main/MainWindow.h"
#include "platform/InstanceLock.h"
#include "platform/ProgramStarter.h"

#include <QIcon>
#include <QStandardPaths>

int main(int argc, char** argv)
{
    const InstanceLock instanceLock(QStringLiteral("KALVARO_Quillory"));
    QuilloryApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Quillory"));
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
    return QApplication::exec();
}
