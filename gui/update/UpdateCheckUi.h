#pragma once

#include "online/UpdateCheckEnvironment.h"
#include "online/UpdateCheckState.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>

class QAction;
class QWidget;
class UpdateCheckThread;
struct AppContext;
struct AppIdentity;

// The main window's side of the update check: a timer that starts the background check and waits for its
// end, the server's important message, the checkable menu item "Update Notifications", and the popup that
// announces another version. It owns the worker thread and shares the check's state with it, so that a worker
// it has to give up at its end still writes into a live state.
class UpdateCheckUi : public QObject
{
    Q_OBJECT
public:
    static constexpr int kPollMs = 1000;
    // How long destruction waits for a stopped worker. A stopped worker ends within moments, as its request is
    // aborted; one that does not is given up rather than holding the window.
    static constexpr int kStopWaitMs = 3000;

    // The state is the check's, shared with the worker. environment gives what the worker takes, read when the
    // worker starts; showPopup announces the version the check found in the state. The menu item shows the
    // stored choice and takes a new one from the start, before the check has run or whether it goes through;
    // "off" means no contact. Errors of either are shown over the window.
    UpdateCheckUi(std::shared_ptr<UpdateCheckState> state, QAction* notificationsAction,
                  std::function<UpdateCheckEnvironment()> environment,
                  std::function<void(const UpdateCheckState&)> showPopup, QWidget* window);
    // Stops a running worker and waits for its end, at most kStopWaitMs; a worker that has not ended by then
    // runs on with the state and is deleted once it has finished.
    ~UpdateCheckUi() override;

    // The program's own: a state of its own, the worker asks the vendor's server, the popup is the real one
    // over the window. The identity is the window's, which outlives this object.
    static UpdateCheckUi* forProgram(const AppIdentity& identity, const AppContext& context,
                                     QAction* notificationsAction, QWidget* window);

    // Shows the stored choice on the menu item and starts polling: the first tick starts the worker.
    void start(int intervalMs = kPollMs);
    // True until the first tick after the worker is done has stopped the timer for good.
    bool isPolling() const { return m_pollTimer.isActive(); }

public slots:
    // One tick of the timer: the first starts the worker; the first after the worker is done stops the timer,
    // shows the server's important message and waits until the user has closed it, and calls showPopup when
    // another version is to be announced and the notifications are still on.
    void checkProgress();
    // Connected to the menu item's triggered(): Qt has already moved the check mark, so the mark shows the
    // new choice, which is stored for the next run; the state keeps the choice the check read. Turning it off
    // stops a check under way, and nothing it found is announced.
    void storeNotificationChoice();

private:
    // Marks the item with the stored choice and enables it.
    void showStoredChoice();

    const std::shared_ptr<UpdateCheckState> m_state;
    QAction* m_notificationsAction;
    std::function<UpdateCheckEnvironment()> m_environment;
    std::function<void(const UpdateCheckState&)> m_showPopup;
    QWidget* m_window;
    QTimer m_pollTimer;
    // A child of this object once started, until it is given up at the end.
    UpdateCheckThread* m_worker = nullptr;
};
