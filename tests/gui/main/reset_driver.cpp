// Runs the main window in a given program folder and answers Yes to Reset to Defaults, so that a test can
// watch the real restart from outside: this process ends, a new program starts.
//   reset_driver PROGRAM_FOLDER USER_DATA_FOLDER

#include "gui/common/MessageBox.h"
#include "gui/common/QuilloryApplication.h"
#include "gui/main/MainWindow.h"
#include "platform/ProgramStarter.h"

#include <QAction>
#include <QDir>
#include <QTimer>

int main(int argc, char** argv)
{
    QuilloryApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Quillory"));
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 3)
        return 2;
    const std::unique_ptr<MainWindow> window =
        MainWindow::open(AppContext{ProgramFolder(QDir(arguments[1]).filePath(QStringLiteral("quillory"))),
                                    arguments[2], QStringLiteral("127.0.0.1:9"), nullptr, &startProgramDetached});
    if (!window)
        return 3;
    window->show();
    MessageBox::setTestHook([](const MessageBox::Shown&) { return QMessageBox::Yes; });
    QTimer::singleShot(0, window->findChild<QAction*>(QStringLiteral("resetAction")), &QAction::trigger);
    return QApplication::exec();
}
