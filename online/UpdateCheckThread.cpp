#include "online/UpdateCheckThread.h"

#include "core/VendorSite.h"
#include "online/Check.h"
#include "online/ClientIdentity.h"
#include "online/Scrambler.h"
#include "online/ServerAnswer.h"
#include "platform/Exception.h"

#include <cstdlib>
#include <cxxabi.h>
#include <typeinfo>

namespace {

const QString CR = QStringLiteral("\r");
const QString InvalidAnswer = QStringLiteral("INVALIDSERVERRESPONSE");

// The class name of an error, as the failure record names it ("Exception", "std::bad_alloc").
QString kindName(const std::exception& error)
{
    const char* mangled = typeid(error).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    const QString name = QString::fromLatin1(status == 0 && demangled ? demangled : mangled);
    std::free(demangled);
    return name;
}

QString messageOf(const std::exception& error)
{
    if (const auto* ours = dynamic_cast<const Exception*>(&error))
        return ours->message();
    return QString::fromLocal8Bit(error.what());
}

// The contacts already made on the last day the server was asked, and today's date.
struct ContactDay
{
    QString storedDate;
    int storedCount = 0;
    QString today;

    // At most five contacts a day, so that a program started again and again does not keep asking.
    bool limitReached() const { return storedDate == today && storedCount >= 5; }
    // The count after one more contact today: the next on the same day, the first of a new day.
    int countAfterContact() const { return storedDate == today ? storedCount + 1 : 1; }
};

// The machine's identifier for the form. A failure is recorded and the form goes out with an empty one.
QString machineGuidOrEmpty(const UpdateCheckEnvironment& env)
{
    try {
        return env.machineGuid();
    } catch (...) {
        addCheckError(QStringLiteral("Error: GUID generate problem!"));
    }
    return {};
}

// Opens the store that is kept for the run. A failure is recorded and leaves the state without a store.
UpdateStore* openStore(const UpdateCheckEnvironment& env, UpdateCheckState& state)
{
    try {
        state.store = env.openStore();
    } catch (...) {
        addCheckError(QStringLiteral("Error: Registry open problem!"));
    }
    return state.store.get();
}

ContactDay readLastContacts(const UpdateStore& store)
{
    ContactDay day;
    day.storedDate = store.readString(QStringLiteral("LastUpdateCheck"));
    day.storedCount = store.readInteger(QStringLiteral("LastUpdateCheckCount"), 0);
    return day;
}

// The download address from the last answer, at hand also when this run does not ask the server, and the
// user's notification choice.
void readStoredChoices(const UpdateStore& store, UpdateCheckState& state)
{
    const QString storedUrl = store.readString(QStringLiteral("CurrentURL"));
    if (!storedUrl.isEmpty())
        state.downloadUrl = unscramble(storedUrl, ScrambleInitial);
    const int showUpdate = store.readInteger(QStringLiteral("ShowUpdate"), 1);
    state.notificationsOff = showUpdate == 0;
    state.announceUpdates = showUpdate == 1;
}

// The fields of the check request in the order the server reads them. A locale that cannot be named
// leaves its field out and records a failure.
FormFields checkFormFields(const UpdateCheckEnvironment& env, const QString& guid)
{
    FormFields fields;
    fields.append({QStringLiteral("cmd"), QStringLiteral("check")});
    fields.append({QStringLiteral("appname"), env.appTitle});
    fields.append({QStringLiteral("version"), env.appVersion});
    fields.append({QStringLiteral("os"), env.osVersionText()});
    try {
        fields.append({QStringLiteral("local"), env.localeCode()});
    } catch (...) {
        addCheckError(QStringLiteral("Error: LocaleName2 problem!"));
    }
    fields.append({QStringLiteral("guid"), guid});
    return fields;
}

// Posts the check over HTTPS, and only so: the answer decides what the window shows and what is stored for
// later runs. The answer text; empty when the request fails, which is recorded.
QString fetchAnswer(const UpdateCheckEnvironment& env, const FormFields& fields)
{
    try {
        return postForm(VendorSite::updateCheckAddress(env.httpsHost), fields, env.timeoutMs, env.postOptions);
    } catch (const std::exception& httpsError) {
        addCheckError(QStringLiteral("HTTPS Response:") + CR + messageOf(httpsError));
    }
    return {};
}

// An "ERROR" reply, or one without a valid result line, is recorded as invalid. The answer is used only
// when no failure at all is on record, including those from building and sending the form.
bool answerUsable(const ServerAnswer& reply)
{
    if (reply.errorReply)
        addCheckError(InvalidAnswer);
    if (!checkFailed() && !reply.resultValid)
        addCheckError(InvalidAnswer);
    return !checkFailed();
}

// Counts today's contact in the store and returns the new count. A failed write does not fail the check;
// the count only limits the contacts.
int recordContact(UpdateStore& store, const ContactDay& day)
{
    const int contactsToday = day.countAfterContact();
    try {
        store.writeString(QStringLiteral("LastUpdateCheck"), day.today);
        store.writeString(QStringLiteral("LastUpdateCheckCount"), QString::number(contactsToday));
    } catch (...) {
    }
    return contactsToday;
}

// Takes the offered version and download address and keeps them in the store for later runs. A missing
// line leaves its value as it was; a failed write leaves only the stored copy as it was.
void takeAnswer(const ServerAnswer& reply, UpdateStore& store, UpdateCheckState& state)
{
    if (reply.hasVersion) {
        state.serverVersion = reply.version;
        try {
            store.writeString(QStringLiteral("CurrentVersion"), state.serverVersion);
        } catch (...) {
        }
    }
    if (reply.hasUrl) {
        state.downloadUrl = reply.url;
        try {
            store.writeString(QStringLiteral("CurrentURL"), scramble(state.downloadUrl, ScrambleInitial));
        } catch (...) {
        }
    }
}

// Asks the server which version is current and takes its answer. Failures are recorded and leave the
// check unsucceeded.
void askServer(const UpdateCheckEnvironment& env, UpdateCheckState& state, const ContactDay& day, const QString& guid)
{
    const FormFields fields = checkFormFields(env, guid);
    const ServerAnswer reply = readServerAnswer(fetchAnswer(env, fields));
    if (!answerUsable(reply))
        return;

    UpdateStore& store = *state.store;
    const int contactsToday = recordContact(store, day);
    takeAnswer(reply, store, state);
    state.checkSucceeded = true;
    if (!reply.important.trimmed().isEmpty())
        state.importantMessage = reply.important;

    // Another numbered version is announced on the first four contacts of a day only, and never when the
    // user's choice does not allow announcements.
    state.updateFound = state.serverVersion != env.appVersion && isNumberedVersion(state.serverVersion)
        && state.announceUpdates && (day.storedDate != day.today || contactsToday < 5);
}

} // namespace

UpdateCheckState& updateCheckState()
{
    // Never destroyed: a worker its owner had to give up at exit may still write here while the process ends.
    // Every store write is synced at once, so nothing waits for a destructor.
    static UpdateCheckState* const state = new UpdateCheckState;
    return *state;
}

QString shortDateText(const QLocale& locale, const QDate& date)
{
    return locale.toString(date, QLocale::ShortFormat);
}

UpdateCheckEnvironment UpdateCheckEnvironment::forProgram(const QString& vendorHost, const QString& appTitle,
                                                          const QString& appVersion)
{
    UpdateCheckEnvironment env;
    env.appTitle = appTitle;
    env.appVersion = appVersion;
    env.httpsHost = vendorHost;
    // The regional settings as they were when the program started; later changes wait for the next run.
    const QLocale locale = QLocale::system();
    env.todayText = [locale] { return shortDateText(locale, QDate::currentDate()); };
    env.openStore = [] { return std::make_unique<UpdateStore>(); };
    env.machineGuid = [] { return readMachineGuid(); };
    env.localeCode = [] { return systemLocaleCode(); };
    env.osVersionText = [] { return systemOsVersionText(); };
    return env;
}

void runUpdateCheck(const UpdateCheckEnvironment& env, UpdateCheckState& state)
{
    // A new check starts unfinished and without the failures of an earlier one.
    state.checkFinished.store(false, std::memory_order_relaxed);
    clearCheckErrors();

    const QString guid = machineGuidOrEmpty(env);
    UpdateStore* store = openStore(env, state);
    if (!store)
        return;
    ContactDay day = readLastContacts(*store);

    // The first write is not guarded: without a store that takes writes the check ends here, unfinished,
    // and the menu item stays disabled for the run.
    try {
        store->writeString(QStringLiteral("InstalledVersion"), env.appVersion);
    } catch (...) {
        return;
    }

    readStoredChoices(*store, state);

    if (state.notificationsOff) {
        // Nothing to ask: the user turned the notifications off, and the vendor is not contacted.
        state.checkSucceeded = true;
    } else {
        day.today = env.todayText();
        if (day.limitReached()) {
            // Enough contacts today: the check succeeds without asking, and announces nothing.
            state.checkSucceeded = true;
        } else {
            try {
                askServer(env, state, day, guid);
            } catch (const std::exception& error) {
                addCheckError(kindName(error) + QStringLiteral(" Error:") + CR + messageOf(error));
            } catch (...) {
                addCheckError(QStringLiteral("Unknown Error:") + CR);
            }
        }
    }

    // Publishes everything above: the main thread reads it only after it has seen this flag.
    state.checkFinished.store(true, std::memory_order_release);
}

UpdateCheckThread::UpdateCheckThread(UpdateCheckEnvironment environment, UpdateCheckState& state, QObject* parent)
    : QThread(parent)
    , m_environment(std::move(environment))
    , m_state(state)
{
    m_environment.postOptions.canceller = &m_canceller;
}

void UpdateCheckThread::stop()
{
    m_canceller.cancel();
}

void UpdateCheckThread::run()
{
    try {
        runUpdateCheck(m_environment, m_state);
    } catch (...) {
        // An unexpected failure ends the worker without checkFinished, as a failed first write does.
    }
}

UpdateCheckTick decideUpdateCheckTick(UpdateCheckState& state)
{
    UpdateCheckTick tick;
    if (!state.workerStarted) {
        state.workerStarted = true;
        tick.startWorker = true;
        return tick;
    }
    if (!state.checkFinished.load(std::memory_order_acquire))
        return tick;
    tick.stopTimer = true;
    tick.showImportant = !state.importantMessage.isEmpty();
    tick.showPopup = state.updateFound;
    return tick;
}

bool toggleUpdateNotifications(UpdateCheckState& state, bool checked)
{
    const bool nowChecked = !checked;
    if (state.store)
        state.store->writeString(QStringLiteral("ShowUpdate"), nowChecked ? QStringLiteral("1") : QStringLiteral("0"));
    return nowChecked;
}
