#include "online/UpdateCheck.h"

#include "core/VendorSite.h"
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

} // namespace

// The contacts already made on the last day the server was asked, and today's date.
struct UpdateCheck::ContactDay
{
    QString storedDate;
    int storedCount = 0;
    QString today;

    bool limitReached() const { return storedDate == today && storedCount >= kContactsPerDay; }
    // The count after one more contact today: the next on the same day, the first of a new day.
    int countAfterContact() const { return storedDate == today ? storedCount + 1 : 1; }

    static ContactDay readFrom(const UpdateStore& store)
    {
        ContactDay day;
        day.storedDate = store.readString(QStringLiteral("LastUpdateCheck"));
        day.storedCount = store.readInteger(QStringLiteral("LastUpdateCheckCount"), 0);
        return day;
    }

    // Counts today's contact in the store and returns the new count. A failed write does not fail the check;
    // the count only limits the contacts.
    int recordContact(UpdateStore& store) const
    {
        const int contactsToday = countAfterContact();
        try {
            store.writeString(QStringLiteral("LastUpdateCheck"), today);
            store.writeString(QStringLiteral("LastUpdateCheckCount"), QString::number(contactsToday));
        } catch (...) {
        }
        return contactsToday;
    }
};

UpdateCheck::UpdateCheck(UpdateCheckEnvironment environment, UpdateCheckState& state)
    : m_environment(std::move(environment))
    , m_state(state)
{
}

void UpdateCheck::run()
{
    // A new check starts unfinished and without the failures of an earlier one.
    m_state.checkFinished.store(false, std::memory_order_relaxed);
    m_state.errors.clear();

    const QString guid = machineGuidOrEmpty();
    UpdateStore* store = openStore();
    if (!store)
        return;
    ContactDay day = ContactDay::readFrom(*store);

    // The first write is not guarded: without a store that takes writes the check ends here, unfinished. The
    // menu item then writes the user's choice through a store of its own.
    try {
        store->writeString(QStringLiteral("InstalledVersion"), m_environment.appVersion);
    } catch (...) {
        return;
    }

    readStoredChoices(*store);

    if (m_state.notificationsOff) {
        // Nothing to ask: the user turned the notifications off, and the vendor is not contacted.
        m_state.checkSucceeded = true;
    } else {
        day.today = m_environment.todayText();
        if (day.limitReached()) {
            // Enough contacts today: the check succeeds without asking, and announces nothing.
            m_state.checkSucceeded = true;
        } else {
            try {
                askServer(day, guid);
            } catch (const std::exception& error) {
                m_state.errors.add(kindName(error) + QStringLiteral(" Error:") + CR + messageOf(error));
            } catch (...) {
                m_state.errors.add(QStringLiteral("Unknown Error:") + CR);
            }
        }
    }

    // Publishes everything above: the main thread reads it only after it has seen this flag.
    m_state.checkFinished.store(true, std::memory_order_release);
}

// The machine's identifier for the form. A failure is recorded and the form goes out with an empty one.
QString UpdateCheck::machineGuidOrEmpty()
{
    try {
        return m_environment.machineGuid();
    } catch (...) {
        m_state.errors.add(QStringLiteral("Error: GUID generate problem!"));
    }
    return {};
}

// Opens the store that is kept for the run. A failure is recorded and leaves the state without a store.
UpdateStore* UpdateCheck::openStore()
{
    try {
        m_state.store = m_environment.openStore();
    } catch (...) {
        m_state.errors.add(QStringLiteral("Error: Registry open problem!"));
    }
    return m_state.store.get();
}

// The download address from the last answer, at hand also when this run does not ask the server, and the
// user's notification choice.
void UpdateCheck::readStoredChoices(const UpdateStore& store)
{
    const QString storedUrl = store.readString(QStringLiteral("CurrentURL"));
    if (!storedUrl.isEmpty())
        m_state.downloadUrl = unscramble(storedUrl, ScrambleInitial);
    const int showUpdate = store.readInteger(QStringLiteral("ShowUpdate"), 1);
    m_state.notificationsOff = showUpdate == 0;
    m_state.announceUpdates = showUpdate == 1;
}

// Asks the server which version is current and takes its answer. Failures are recorded and leave the check
// unsucceeded.
void UpdateCheck::askServer(const ContactDay& day, const QString& guid)
{
    const FormFields fields = checkFormFields(guid);
    const ServerAnswer reply = readServerAnswer(fetchAnswer(fields));
    if (!answerUsable(reply))
        return;

    UpdateStore& store = *m_state.store;
    const int contactsToday = day.recordContact(store);
    takeAnswer(reply, store);
    m_state.checkSucceeded = true;
    if (!reply.important.trimmed().isEmpty())
        m_state.importantMessage = reply.important;

    // Another numbered version is announced on the day's contacts before its last, and never when the user's
    // choice does not allow announcements.
    m_state.updateFound = m_state.serverVersion != m_environment.appVersion && isNumberedVersion(m_state.serverVersion)
        && m_state.announceUpdates && contactsToday < kContactsPerDay;
}

// The fields of the check request in the order the server reads them. A locale that cannot be named leaves its
// field out and records a failure.
FormFields UpdateCheck::checkFormFields(const QString& guid)
{
    FormFields fields;
    fields.append({QStringLiteral("cmd"), QStringLiteral("check")});
    fields.append({QStringLiteral("appname"), m_environment.appTitle});
    fields.append({QStringLiteral("version"), m_environment.appVersion});
    fields.append({QStringLiteral("os"), m_environment.osVersionText()});
    try {
        fields.append({QStringLiteral("local"), m_environment.localeCode()});
    } catch (...) {
        m_state.errors.add(QStringLiteral("Error: LocaleName2 problem!"));
    }
    fields.append({QStringLiteral("guid"), guid});
    return fields;
}

// Posts the check over HTTPS, and only so: the answer decides what the window shows and what is stored for
// later runs. The answer text; empty when the request fails, which is recorded.
QString UpdateCheck::fetchAnswer(const FormFields& fields)
{
    try {
        return postForm(VendorSite::updateCheckAddress(m_environment.httpsHost), fields, m_environment.timeoutMs,
                        m_environment.postOptions);
    } catch (const std::exception& httpsError) {
        m_state.errors.add(QStringLiteral("HTTPS Response:") + CR + messageOf(httpsError));
    }
    return {};
}

// An "ERROR" reply, or one without a valid result line, is recorded as invalid. The answer is used only when no
// failure at all is on record, including those from building and sending the form.
bool UpdateCheck::answerUsable(const ServerAnswer& reply)
{
    if (reply.errorReply)
        m_state.errors.add(InvalidAnswer);
    if (!m_state.errors.failed() && !reply.resultValid)
        m_state.errors.add(InvalidAnswer);
    return !m_state.errors.failed();
}

// Takes the offered version and download address and keeps them in the store for later runs. A missing line
// leaves its value as it was; a failed write leaves only the stored copy as it was.
void UpdateCheck::takeAnswer(const ServerAnswer& reply, UpdateStore& store)
{
    if (reply.hasVersion) {
        m_state.serverVersion = reply.version;
        try {
            store.writeString(QStringLiteral("CurrentVersion"), m_state.serverVersion);
        } catch (...) {
        }
    }
    if (reply.hasUrl) {
        m_state.downloadUrl = reply.url;
        try {
            store.writeString(QStringLiteral("CurrentURL"), scramble(m_state.downloadUrl, ScrambleInitial));
        } catch (...) {
        }
    }
}
