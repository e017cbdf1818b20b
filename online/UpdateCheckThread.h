#pragma once

#include "online/PostForm.h"
#include "online/UpdateStore.h"

#include <QDate>
#include <QLocale>
#include <QString>
#include <QThread>

#include <atomic>
#include <functional>
#include <memory>

// What the update check's worker leaves for the main thread. The worker writes everything and sets
// CheckDone last with release ordering; the main thread reads the rest only after it has seen CheckDone
// with acquire ordering. There is no lock.
struct UpdateCheckState
{
    int CheckStarted = 0; // Main thread only.
    std::atomic<bool> CheckDone{false};
    bool CheckOk = false;
    bool UpdateFound = false;
    int ShowUpdate = 1;
    QString ServerVersion;
    QString DownloadURL;
    // Opened by the worker and kept for the run; the menu item writes through it once the worker is done.
    std::unique_ptr<UpdateStore> Store;
};

// The program's one update check.
UpdateCheckState& UpdateCheck();

// Everything the worker takes from outside. The program uses forProgram(); tests replace parts.
struct CheckerEnvironment
{
    QString AppTitle;
    QString AppVersion;
    // host[:port] of the vendor's server for each scheme; the program uses the same host for both.
    QString httpsHost;
    QString httpHost;
    PostOptions postOptions;
    int timeoutMs = 10000;
    // Today's date in the user's short date format as the program read it at start.
    std::function<QString()> todayText;
    // Opens the per-user store; raises when it cannot.
    std::function<std::unique_ptr<UpdateStore>()> openStore;
    std::function<QString()> machineGuid;
    std::function<QString()> localeCode;
    std::function<QString()> osVersionText;
    // Shows the server's important message and returns when the user has closed it. Called on the worker.
    std::function<void(const QString& message)> showImportant;

    // The real clock, date format, store and identity, and the vendor's host for both schemes. The
    // important message is dropped until showImportant is set.
    static CheckerEnvironment forProgram(const QString& vendorHost, const QString& appTitle,
                                         const QString& appVersion);
};

// The date as the user's short date format writes it.
QString ShortDateText(const QLocale& locale, const QDate& date);

// What the server's answer text says, read by the check's rules. Lines end at CR LF, LF or CR.
struct ServerAnswer
{
    bool errorReply = false;  // The text starts with "ERROR".
    bool resultValid = false; // The fourth line is <result>0</result> or <result>1</result>.
    bool hasVersion = false;  // A first line is there, so the version is taken from it.
    QString version;
    bool hasUrl = false; // A second line is there, so the download address is taken from it.
    QString url;
    QString important; // The sixth line's message; empty when there is none.
};
ServerAnswer ReadServerAnswer(const QString& answer);

// ServerVersion without its dots must read as a 32-bit number for an announcement.
bool isNumberedVersion(const QString& version);

// The worker's steps, once, on the calling thread (which needs a Qt event dispatcher for the requests).
// Returns normally also when the store could not be written at its first write; CheckDone then stays
// clear, as the check never finished.
void RunUpdateCheck(const CheckerEnvironment& environment, UpdateCheckState& state);

// The worker thread. create() starts it at once, runs the check and deletes itself; nobody waits for it.
class UpdateCheckThread : public QThread
{
    Q_OBJECT
public:
    static UpdateCheckThread* create(CheckerEnvironment environment, UpdateCheckState& state);

protected:
    void run() override;

private:
    UpdateCheckThread(CheckerEnvironment environment, UpdateCheckState& state);

    CheckerEnvironment m_environment;
    UpdateCheckState& m_state;
};

// What one tick of the main window's TimerChecker asks of the window.
struct CheckerTick
{
    bool startWorker = false;
    bool stopTimer = false;
    bool enableMenuItem = false;
    bool uncheckMenuItem = false;
    bool showPopup = false;
};

// The decision of a TimerChecker tick: the first starts the worker (and marks it started), later ones
// wait for CheckDone, and the first after it stops the timer and tells what to do with the menu item
// "Update Notifications" and the popup.
CheckerTick TimerCheckerTick(UpdateCheckState& state);

// The menu item "Update Notifications" was clicked while it showed `checked`: the new check mark. The
// choice is stored for the next run; the current run keeps its ShowUpdate.
bool UpdateNotificationsToggle(UpdateCheckState& state, bool checked);
