#include "gui/update/UpdateCheckUi.h"

#include "i18n/Translation.h"

#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QThread>
#include <QTimer>

void TimerCheckerTimer(UpdateCheckState& state, QTimer* TimerChecker, QAction* UpdateNotifications1,
                       const std::function<void()>& startChecker, const std::function<void()>& createPopup)
{
    const UpdateCheckTick tick = decideUpdateCheckTick(state);
    if (tick.startWorker) {
        startChecker();
        return;
    }
    if (!tick.stopTimer)
        return;
    TimerChecker->stop();
    if (tick.enableMenuItem) {
        UpdateNotifications1->setEnabled(true);
        if (tick.uncheckMenuItem)
            UpdateNotifications1->setChecked(false);
    }
    if (tick.showPopup)
        createPopup();
}

void UpdateNotifications1Click(UpdateCheckState& state, QAction* UpdateNotifications1)
{
    const bool wasChecked = !UpdateNotifications1->isChecked();
    UpdateNotifications1->setChecked(toggleUpdateNotifications(state, wasChecked));
}

void ShowImportantMessage(const QString& message)
{
    auto show = [message] {
        QMessageBox box(QMessageBox::Warning, translate(QStringLiteral("IMPORTANT")), message, QMessageBox::Ok,
                        QApplication::activeWindow());
        // The text comes from the server and is shown as it is, never as markup.
        box.setTextFormat(Qt::PlainText);
        box.setWindowModality(Qt::WindowModal);
        box.exec();
    };
    QCoreApplication* application = QCoreApplication::instance();
    if (!application)
        return;
    if (QThread::currentThread() == application->thread())
        show();
    else
        QMetaObject::invokeMethod(application, show, Qt::BlockingQueuedConnection);
}
