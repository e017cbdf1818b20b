#pragma once

#include "online/PostForm.h"
#include "online/RequestCanceller.h"
#include "online/UpdateStore.h"

#include <QDate>
#include <QLocale>
#include <QString>
#include <QThread>

#include <atomic>
#include <functional>
#include <memory>

// What the update check's worker leaves for the main thread. The worker writes everything and sets
// checkFinished last with release ordering; the main thread reads the rest only after it has seen
// checkFinished with acquire ordering. There is no lock.
struct UpdateCheckState
{
    bool workerStarted = false; // Main thread only.
    std::atomic<bool> checkFinished{false};
    // The check came to a usable end (an answer taken, or no contact needed).
    bool checkSucceeded = false;
    // Another numbered version is to be announced with the popup.
    bool updateFound = false;
    // The stored choice "ShowUpdate" as this run read it. "0" turns the notifications off: no contact, and
    // the menu item loses its check mark. "1", a missing value or one that is not a number allows
    // announcements. Any other number still contacts the server and keeps the check mark, but announces
    // nothing.
    bool notificationsOff = false;
    bool announceUpdates = true;
    QString serverVersion;
    QString downloadUrl;
    // The server's important message for the window to show before anything else of the check; empty when
    // the answer has none or only blanks. The worker never waits for the user.
    QString importantMessage;
    // Opened by the worker and kept for the run; the menu item writes through it once the worker is done.
    std::unique_ptr<UpdateStore> store;
};

// The program's one update check.
UpdateCheckState& updateCheckState();

// Everything the worker takes from outside. The program uses forProgram(); tests replace parts.
struct UpdateCheckEnvironment
{
    QString appTitle;
    QString appVersion;
    // host[:port] of the vendor's server, asked over https only.
    QString httpsHost;
    PostOptions postOptions;
    int timeoutMs = 10000;
    // Today's date in the user's short date format as the program read it at start.
    std::function<QString()> todayText;
    // Opens the per-user store; raises when it cannot.
    std::function<std::unique_ptr<UpdateStore>()> openStore;
    std::function<QString()> machineGuid;
    std::function<QString()> localeCode;
    std::function<QString()> osVersionText;

    // The real clock, date format, store and identity, and the vendor's host.
    static UpdateCheckEnvironment forProgram(const QString& vendorHost, const QString& appTitle,
                                             const QString& appVersion);
};

// The date as the user's short date format writes it.
QString shortDateText(const QLocale& locale, const QDate& date);

// The whole check, once, on the calling thread (which needs a Qt event dispatcher for the requests).
// Returns normally also when the store could not be written at its first write; checkFinished then stays
// clear, as the check never finished.
void runUpdateCheck(const UpdateCheckEnvironment& environment, UpdateCheckState& state);

// The worker thread: start() runs the check once. Its owner stops it and waits for it before the owner and
// the state go; it never touches a window.
class UpdateCheckThread : public QThread
{
    Q_OBJECT
public:
    UpdateCheckThread(UpdateCheckEnvironment environment, UpdateCheckState& state, QObject* parent = nullptr);

    // Cancels the running request and any later one, so that the check ends at once without an answer.
    // Called on the owner's thread; the worker's end is then waited for with wait().
    void stop();

protected:
    void run() override;

private:
    RequestCanceller m_canceller;
    UpdateCheckEnvironment m_environment;
    UpdateCheckState& m_state;
};

// What one tick of the main window's update check timer asks of the window.
struct UpdateCheckTick
{
    bool startWorker = false;
    bool stopTimer = false;
    bool showImportant = false;
    bool showPopup = false;
};

// Decides a tick of the update check timer: the first starts the worker (and marks it started), later ones
// wait for checkFinished, and the first after it stops the timer and tells what to do with the server's
// important message and the popup.
UpdateCheckTick decideUpdateCheckTick(UpdateCheckState& state);

// The menu item "Update Notifications" was clicked while it showed `checked`: returns the new check mark.
// The choice is stored for the next run; the current run keeps the choice it read at start.
bool toggleUpdateNotifications(UpdateCheckState& state, bool checked);
