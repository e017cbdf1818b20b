#include "gui/update/UpdateCheckUi.h"

#include "core/AppIdentity.h"
#include "gui/common/AppContext.h"
#include "gui/common/ErrorBox.h"
#include "gui/common/MessageBox.h"
#include "gui/update/UpdatePopup.h"
#include "i18n/Translation.h"

#include <QAction>
#include <QApplication>
#include <QThread>

UpdateCheckUi::UpdateCheckUi(UpdateCheckState& state, QAction* notificationsAction, std::function<void()> startChecker,
                             std::function<void()> showPopup, QWidget* window)
    : QObject(window)
    , m_state(state)
    , m_notificationsAction(notificationsAction)
    , m_startChecker(std::move(startChecker))
    , m_showPopup(std::move(showPopup))
    , m_window(window)
{
    m_pollTimer.setObjectName(QStringLiteral("updateCheckTimer"));
    connect(&m_pollTimer, &QTimer::timeout, this, [this] { runGuarded(m_window, [this] { checkProgress(); }); });
    connect(m_notificationsAction, &QAction::triggered, this,
            [this] { runGuarded(m_window, [this] { storeNotificationChoice(); }); });
}

UpdateCheckUi* UpdateCheckUi::forProgram(const AppIdentity& identity, const AppContext& context,
                                         QAction* notificationsAction, QWidget* window)
{
    // The identity is read when the check starts: the window fills it in after it has built its menus.
    const auto startChecker = [&identity, host = context.vendorHost] {
        UpdateCheckEnvironment environment = UpdateCheckEnvironment::forProgram(host, identity.title, identity.version);
        environment.showImportant = showImportantMessage;
        UpdateCheckThread::create(std::move(environment), updateCheckState());
    };
    const auto showPopup = [&identity, context, window] {
        UpdatePopup::Inputs inputs;
        inputs.productName = identity.productName;
        inputs.serverVersion = updateCheckState().serverVersion;
        inputs.downloadUrl = updateCheckState().downloadUrl;
        inputs.vendorHost = context.vendorHost;
        inputs.urlOpener = context.urlOpener;
        inputs.mainWindow = window;
        // The popup shows itself and lives with the window.
        new UpdatePopup(inputs, window);
    };
    return new UpdateCheckUi(updateCheckState(), notificationsAction, startChecker, showPopup, window);
}

void UpdateCheckUi::start(int intervalMs)
{
    m_pollTimer.start(intervalMs);
}

void UpdateCheckUi::checkProgress()
{
    const UpdateCheckTick tick = decideUpdateCheckTick(m_state);
    if (tick.startWorker) {
        m_startChecker();
        return;
    }
    if (!tick.stopTimer)
        return;
    m_pollTimer.stop();
    if (tick.enableMenuItem) {
        m_notificationsAction->setEnabled(true);
        if (tick.uncheckMenuItem)
            m_notificationsAction->setChecked(false);
    }
    if (tick.showPopup)
        m_showPopup();
}

void UpdateCheckUi::storeNotificationChoice()
{
    const bool wasChecked = !m_notificationsAction->isChecked();
    m_notificationsAction->setChecked(toggleUpdateNotifications(m_state, wasChecked));
}

void showImportantMessage(const QString& message)
{
    auto show = [message] {
        MessageBox::show(QApplication::activeWindow(), QMessageBox::Warning, translate(QStringLiteral("IMPORTANT")),
                         message, QMessageBox::Ok, {}, Qt::WindowModal);
    };
    QCoreApplication* application = QCoreApplication::instance();
    if (!application)
        return;
    if (QThread::currentThread() == application->thread())
        show();
    else
        QMetaObject::invokeMethod(application, show, Qt::BlockingQueuedConnection);
}
