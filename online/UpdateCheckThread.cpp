#include "online/UpdateCheckThread.h"

#include "online/Check.h"
#include "online/Scrambler.h"
#include "platform/Exception.h"

#include <QRegularExpression>
#include <QStringList>

#include <cxxabi.h>
#include <cstdlib>
#include <typeinfo>

namespace {

const QString CheckPath = QStringLiteral("/php/check2.php");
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

// Lines end at CR LF, LF or CR; a final line break opens no further line.
QStringList answerLines(const QString& answer)
{
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
    QStringList lines = answer.split(lineBreak);
    if (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    return lines;
}

struct Day
{
    QString storedDate;
    int storedCount = 0;
    QString today;
};

// Steps 10 to 20.
void contactServer(const CheckerEnvironment& env, UpdateCheckState& state, const Day& day, const QString& guid)
{
    FormFields fields;
    fields.append({QStringLiteral("cmd"), QStringLiteral("check")});
    fields.append({QStringLiteral("appname"), env.AppTitle});
    fields.append({QStringLiteral("version"), env.AppVersion});
    fields.append({QStringLiteral("os"), env.osVersionText()});
    try {
        fields.append({QStringLiteral("local"), env.localeCode()});
    } catch (...) {
        AddCheckError(QStringLiteral("Error: LocaleName2 problem!"));
    }
    fields.append({QStringLiteral("guid"), guid});

    QString answer;
    try {
        answer = PostForm(QStringLiteral("https://") + env.httpsHost + CheckPath, fields, env.timeoutMs,
                          env.postOptions);
    } catch (const std::exception& httpsError) {
        AddCheckError(QStringLiteral("HTTPS Response:") + CR + messageOf(httpsError));
        try {
            answer = PostForm(QStringLiteral("http://") + env.httpHost + CheckPath, fields, env.timeoutMs,
                              env.postOptions);
            // The plain answer stands on its own: what went wrong before it no longer matters.
            ClearCheckErrors();
        } catch (const std::exception& httpError) {
            AddCheckError(QStringLiteral("HTTP Response:") + CR + messageOf(httpError));
        }
    }

    const ServerAnswer reply = ReadServerAnswer(answer);
    if (reply.errorReply)
        AddCheckError(InvalidAnswer);
    if (!CheckFailed() && !reply.resultValid)
        AddCheckError(InvalidAnswer);
    if (CheckFailed())
        return;

    UpdateStore* store = state.Store.get();
    const int newCount = day.storedDate == day.today ? day.storedCount + 1 : 1;
    try {
        store->writeString(QStringLiteral("LastUpdateCheck"), day.today);
        store->writeString(QStringLiteral("LastUpdateCheckCount"), QString::number(newCount));
    } catch (...) {
    }

    // Each of the next three leaves its value as it was when its line is missing or its write fails.
    if (reply.hasVersion) {
        state.ServerVersion = reply.version;
        try {
            store->writeString(QStringLiteral("CurrentVersion"), state.ServerVersion);
        } catch (...) {
        }
    }
    if (reply.hasUrl) {
        state.DownloadURL = reply.url;
        try {
            store->writeString(QStringLiteral("CurrentURL"), Scramble(state.DownloadURL, ScrambleInitial));
        } catch (...) {
        }
    }
    const QString& message = reply.important;

    state.CheckOk = true;

    if (!message.trimmed().isEmpty() && env.showImportant)
        env.showImportant(message);

    state.UpdateFound = state.ServerVersion != env.AppVersion && isNumberedVersion(state.ServerVersion)
                     && state.ShowUpdate == 1 && (day.storedDate != day.today || newCount < 5);
}

} // namespace

ServerAnswer ReadServerAnswer(const QString& answer)
{
    const QStringList lines = answerLines(answer);
    ServerAnswer reply;
    reply.errorReply = answer.startsWith(QLatin1String("ERROR"));
    const QString result = ExtractTag(lines.value(3), QStringLiteral("result"));
    reply.resultValid = result == QLatin1String("0") || result == QLatin1String("1");
    reply.hasVersion = lines.size() > 0;
    if (reply.hasVersion)
        reply.version = ExtractTag(lines.at(0), QStringLiteral("version"));
    reply.hasUrl = lines.size() > 1;
    if (reply.hasUrl)
        reply.url = ExtractTag(lines.at(1), QStringLiteral("url"));
    reply.important = ExtractTag(lines.value(5), QStringLiteral("important"));
    return reply;
}

bool isNumberedVersion(const QString& version)
{
    QString digits = version;
    digits.remove(QLatin1Char('.'));
    bool ok = false;
    digits.toInt(&ok);
    return ok;
}

UpdateCheckState& UpdateCheck()
{
    // Never destroyed: the program does not wait for the worker at exit, so the worker may still write here
    // while the process ends. Every store write is synced at once, so nothing waits for a destructor.
    static UpdateCheckState* const state = new UpdateCheckState;
    return *state;
}

QString ShortDateText(const QLocale& locale, const QDate& date)
{
    return locale.toString(date, QLocale::ShortFormat);
}

CheckerEnvironment CheckerEnvironment::forProgram(const QString& vendorHost, const QString& appTitle,
                                                  const QString& appVersion)
{
    CheckerEnvironment env;
    env.AppTitle = appTitle;
    env.AppVersion = appVersion;
    env.httpsHost = vendorHost;
    env.httpHost = vendorHost;
    // The regional settings as they were when the program started; later changes wait for the next run.
    const QLocale locale = QLocale::system();
    env.todayText = [locale] { return ShortDateText(locale, QDate::currentDate()); };
    env.openStore = [] { return std::make_unique<UpdateStore>(); };
    env.machineGuid = [] { return ReadMachineGuid(); };
    env.localeCode = [] { return LocaleCode(); };
    env.osVersionText = [] { return OSVersionText(); };
    return env;
}

void RunUpdateCheck(const CheckerEnvironment& env, UpdateCheckState& state)
{
    // Step 1.
    state.CheckDone.store(false, std::memory_order_relaxed);
    ClearCheckErrors();

    // Step 2.
    QString guid;
    try {
        guid = env.machineGuid();
    } catch (...) {
        AddCheckError(QStringLiteral("Error: GUID generate problem!"));
    }

    // Step 3.
    try {
        state.Store = env.openStore();
    } catch (...) {
        AddCheckError(QStringLiteral("Error: Registry open problem!"));
    }
    UpdateStore* store = state.Store.get();

    // Step 4.
    Day day;
    if (store) {
        day.storedDate = store->readString(QStringLiteral("LastUpdateCheck"));
        day.storedCount = store->readInteger(QStringLiteral("LastUpdateCheckCount"), 0);
    }

    // Step 5 is not guarded: without a store that takes writes the check ends here, unfinished.
    if (!store)
        return;
    try {
        store->writeString(QStringLiteral("InstalledVersion"), env.AppVersion);
    } catch (...) {
        return;
    }

    // Steps 6 and 7.
    const QString storedUrl = store->readString(QStringLiteral("CurrentURL"));
    if (!storedUrl.isEmpty())
        state.DownloadURL = Unscramble(storedUrl, ScrambleInitial);
    state.ShowUpdate = store->readInteger(QStringLiteral("ShowUpdate"), 1);

    if (state.ShowUpdate == 0) {
        // Step 8.
        state.CheckOk = true;
    } else {
        // Step 9.
        day.today = env.todayText();
        if (day.storedDate == day.today && day.storedCount >= 5) {
            state.CheckOk = true;
        } else {
            try {
                contactServer(env, state, day, guid);
            } catch (const std::exception& error) {
                AddCheckError(kindName(error) + QStringLiteral(" Error:") + CR + messageOf(error));
            } catch (...) {
                AddCheckError(QStringLiteral("Unknown Error:") + CR);
            }
        }
    }

    // Step 21: everything above is published with this store.
    state.CheckDone.store(true, std::memory_order_release);
}

UpdateCheckThread::UpdateCheckThread(CheckerEnvironment environment, UpdateCheckState& state)
    : m_environment(std::move(environment))
    , m_state(state)
{
}

UpdateCheckThread* UpdateCheckThread::create(CheckerEnvironment environment, UpdateCheckState& state)
{
    auto* checker = new UpdateCheckThread(std::move(environment), state);
    QObject::connect(checker, &QThread::finished, checker, &QObject::deleteLater);
    checker->start();
    return checker;
}

void UpdateCheckThread::run()
{
    try {
        RunUpdateCheck(m_environment, m_state);
    } catch (...) {
        // An unexpected failure ends the worker without CheckDone, as a failed first write does.
    }
}

CheckerTick TimerCheckerTick(UpdateCheckState& state)
{
    CheckerTick tick;
    if (!state.CheckStarted) {
        state.CheckStarted = 1;
        tick.startWorker = true;
        return tick;
    }
    if (!state.CheckDone.load(std::memory_order_acquire))
        return tick;
    tick.stopTimer = true;
    if (state.CheckOk) {
        tick.enableMenuItem = true;
        tick.uncheckMenuItem = state.ShowUpdate == 0;
    }
    tick.showPopup = state.UpdateFound;
    return tick;
}

bool UpdateNotificationsToggle(UpdateCheckState& state, bool checked)
{
    const bool nowChecked = !checked;
    if (state.Store)
        state.Store->writeString(QStringLiteral("ShowUpdate"), nowChecked ? QStringLiteral("1") : QStringLiteral("0"));
    return nowChecked;
}
