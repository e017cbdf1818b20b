#include "gui/update/UpdateCheckUi.h"

#include "core/AppIdentity.h"
#include "gui/common/AppContext.h"
#include "gui/common/ErrorBox.h"
#include "gui/common/MessageBox.h"
#include "gui/update/UpdatePopup.h"
#include "i18n/Translation.h"
#include "online/UpdateCheckThread.h"
#include "online/UpdateCheckTick.h"

#include <QAction>
#include <QApplication>
#include <QPointer>

namespace {

const QString ShowUpdate = QStringLiteral("ShowUpdate");

// The server's important message in a warning box titled translate("IMPORTANT"), modal to the active window;
// returns when the user has closed it.
void showImportantMessage(const QString& message)
{
    MessageBox::show(QApplication::activeWindow(), QMessageBox::Warning, translate(QStringLiteral("IMPORTANT")),
                     message, QMessageBox::Ok, {}, Qt::WindowModal);
}

} // namespace

UpdateCheckUi::UpdateCheckUi(std::shared_ptr<UpdateCheckState> state, QAction* notificationsAction,
                             std::function<UpdateCheckEnvironment()> environment,
                             std::function<void(const UpdateCheckState&)> showPopup, QWidget* window)
    : QObject(window)
    , m_state(std::move(state))
    , m_notificationsAction(notificationsAction)
    , m_environment(std::move(environment))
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
    const auto environment = [&identity, host = context.vendorHost] {
        return UpdateCheckEnvironment::forProgram(host, identity.title, identity.version);
    };
    const auto showPopup = [&identity, context, window](const UpdateCheckState& state) {
        UpdatePopup::Inputs inputs;
        inputs.productName = identity.productName;
        inputs.serverVersion = state.serverVersion;
        inputs.downloadUrl = state.downloadUrl;
        inputs.vendorHost = context.vendorHost;
        inputs.urlOpener = context.urlOpener;
        inputs.mainWindow = window;
        // The popup shows itself and lives with the window.
        new UpdatePopup(inputs, window);
    };
    return new UpdateCheckUi(std::make_shared<UpdateCheckState>(), notificationsAction, environment, showPopup, window);
}

UpdateCheckUi::~UpdateCheckUi()
{
    if (!m_worker)
        return;
    m_worker->stop();
    if (m_worker->wait(kStopWaitMs))
        return;
    // Destroying a running thread would end the program: the worker is let go to finish on its own. It writes
    // only to the state, which it shares and so keeps alive until it is deleted.
    m_worker->setParent(nullptr);
    connect(m_worker, &QThread::finished, m_worker, &QObject::deleteLater);
}

void UpdateCheckUi::start(int intervalMs)
{
    showStoredChoice();
    m_pollTimer.start(intervalMs);
}

void UpdateCheckUi::showStoredChoice()
{
    // The choice can be changed from the start, before any contact and whether or not the check goes through.
    try {
        const std::unique_ptr<UpdateStore> store = m_environment().openStore();
        m_notificationsAction->setChecked(store->readInteger(ShowUpdate, 1) != 0);
    } catch (...) {
        // Without a store the check cannot run either; the item still takes a choice and reports its failure.
    }
    m_notificationsAction->setEnabled(true);
}

void UpdateCheckUi::checkProgress()
{
    const UpdateCheckTick tick = decideUpdateCheckTick(*m_state);
    if (tick.startWorker) {
        m_worker = new UpdateCheckThread(m_environment(), m_state, this);
        m_worker->start();
        return;
    }
    if (!tick.stopTimer)
        return;
    m_pollTimer.stop();
    if (tick.showImportant) {
        // The message comes first; the popup waits until the user has closed it. The window may go while the
        // box is open.
        const QPointer<UpdateCheckUi> alive(this);
        showImportantMessage(m_state->importantMessage);
        if (!alive)
            return;
    }
    // A choice of "off" made while the check ran stopped it; nothing it found is announced then.
    if (tick.showPopup && m_notificationsAction->isChecked())
        m_showPopup(*m_state);
}

void UpdateCheckUi::storeNotificationChoice()
{
    const bool on = m_notificationsAction->isChecked();
    const QString value = on ? QStringLiteral("1") : QStringLiteral("0");
    // Once the check is done its store is kept for the run; before, the choice goes through a store of its own,
    // as the worker may be using the check's.
    if (m_state->checkFinished.load(std::memory_order_acquire) && m_state->store)
        m_state->store->writeString(ShowUpdate, value);
    else
        m_environment().openStore()->writeString(ShowUpdate, value);
    // "Off" means the vendor is not contacted: a check under way stops.
    if (!on && m_worker)
        m_worker->stop();
}
