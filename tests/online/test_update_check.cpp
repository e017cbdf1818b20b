/*
 * Tests the whole update check that UpdateCheck runs over an UpdateCheckEnvironment, using a
 * secure loopback server, a plain one that must never be contacted, and an INI file in a temporary
 * directory as the settings store. Each start builds a fresh UpdateCheckState, runs the check once
 * and hands back the state. Tests then inspect the posted form, the flags and errors in the state,
 * and which keys were written under the Settings group. Because the environment's callbacks supply
 * the day text, the store, the machine identifier, the locale and the system text, a test can
 * replace one of them to make that step throw. Suites cover early failures, failing requests,
 * invalid answers, the daily contact limit, the stored notification choice, version comparison and
 * what decideUpdateCheckTick reads from the finished state.
 */
#include "online/Scrambler.h"
#include "online/UpdateCheck.h"
#include "online/UpdateCheckTick.h"
#include "platform/Exception.h"
#include "support/LoopbackServer.h"

#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The posted form is compared byte for byte, so this text exercises escaping of slashes,
// parentheses and commas.
const QString OsText = QStringLiteral("Debian GNU/Linux 12 (Version 6.1, Build 0, 64-bit Edition)");
const QString Guid = QStringLiteral("0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f9");

// Builds a six-line answer with CR LF endings. By default it offers the given version with a
// download address, result 1 and an empty important message; tests change one line to vary it.
QByteArray answer(const QByteArray& version, const QByteArray& urlLine = "<url>https://dl.test/q.zip</url>",
                  const QByteArray& result = "1", const QByteArray& important = "")
{
    return "<version>" + version + "</version>\r\n" + urlLine + "\r\n<date>2026</date>\r\n<result>" + result
        + "</result>\r\n<size>1</size>\r\n<important>" + important + "</important>\r\n";
}

class UpdateCheckTest : public ::testing::Test
{
protected:
    UpdateCheckTest()
    {
        // Both servers answer by default so a test only changes the one it is about; an answering
        // plain server means an empty request list really shows it was not contacted.
        https.setReply("200 OK", answer("1.5"));
        http.setReply("200 OK", answer("1.5"));
    }

    // Returns a fresh environment aimed at the secure server, with the test certificate trusted
    // and a five-second time-out; tests alter a copy before passing it to start.
    UpdateCheckEnvironment environment()
    {
        UpdateCheckEnvironment env;
        env.appTitle = QStringLiteral("KALVARO - Quillory");
        env.appVersion = QStringLiteral("1.4");
        env.httpsHost = https.hostPort();
        env.postOptions.extraCaCertificates.append(testCertificate().certificate);
        env.timeoutMs = 5000;
        // Read when the check runs, so changing today between starts makes later starts fall on
        // another day.
        env.todayText = [this] { return today; };
        // Opens a new store on the same file at each call, so values persist from one start to the
        // next within a test.
        env.openStore = [this] { return std::make_unique<UpdateStore>(storePath()); };
        env.machineGuid = [] { return Guid; };
        env.localeCode = [] { return QStringLiteral("de-AT"); };
        env.osVersionText = [] { return OsText; };
        return env;
    }

    // One start of the program: a fresh state, the whole check once.
    UpdateCheckState& start(const UpdateCheckEnvironment& env)
    {
        // The previous state is destroyed here, so a reference from an earlier start must not be
        // used after the next one; the loop test rebinds it on each start.
        state = std::make_unique<UpdateCheckState>();
        UpdateCheck(env, *state).run();
        return *state;
    }
    UpdateCheckState& start() { return start(environment()); }

    QString storePath() const { return dir.filePath(QStringLiteral("store.ini")); }
    // Opens its own QSettings on the file, separate from the store the check used.
    QSettings stored() const { return QSettings(storePath(), QSettings::IniFormat); }
    // Sorted so comparisons with expected key lists do not depend on the order in the file.
    QStringList storedNames() const
    {
        QSettings settings(storePath(), QSettings::IniFormat);
        settings.beginGroup(QStringLiteral("Settings"));
        QStringList names = settings.childKeys();
        names.sort();
        return names;
    }
    void store(const QString& name, const QString& value)
    {
        QSettings settings(storePath(), QSettings::IniFormat);
        // Seeds a key under the Settings group, where the check keeps its values; used before
        // start runs.
        settings.setValue(QStringLiteral("Settings/") + name, value);
    }
    // A contact with either server counts, so the limit and no-contact tests sum both.
    int requestCount() const { return https.requests().size() + http.requests().size(); }

    LoopbackServer https{LoopbackServer::Scheme::Https};
    // A plain server where the check once fell back to after a failed secure request; nothing may reach it.
    LoopbackServer http;
    QTemporaryDir dir;
    // The check is handed this text as the current day; the tests compare it with the stored value
    // only as text.
    QString today = QStringLiteral("12/1/26");
    std::unique_ptr<UpdateCheckState> state;
};

TEST_F(UpdateCheckTest, PostsTheCheckFormToTheSecureAddressAndKeepsTheAnswer)
{
    const UpdateCheckState& s = start();

    ASSERT_EQ(https.requests().size(), 1);
    EXPECT_TRUE(http.requests().isEmpty());
    const QByteArray request = https.requests().first();
    EXPECT_TRUE(request.startsWith("POST /php/check2.php HTTP/1.1\r\n"));
    // The form carries command, title, version, system text, locale and machine identifier in this
    // order, with the system text fully percent-encoded.
    EXPECT_EQ(requestBody(request),
              "cmd=check&appname=KALVARO%20-%20Quillory&version=1.4"
              "&os=Debian%20GNU%2FLinux%2012%20%28Version%206.1%2C%20Build%200%2C%2064-bit%20Edition%29"
              "&local=de-AT&guid=0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f9");

    EXPECT_TRUE(s.checkFinished);
    EXPECT_TRUE(s.checkSucceeded);
    EXPECT_TRUE(s.updateFound);
    EXPECT_EQ(s.serverVersion, "1.5");
    EXPECT_EQ(s.downloadUrl, "https://dl.test/q.zip");
    EXPECT_EQ(s.errors.text(), "");
    const QSettings settings = stored();
    // InstalledVersion is written on every start that opens the store, including failed ones. The
    // day, count, offered version and address are written only after a good answer.
    EXPECT_EQ(settings.value("Settings/InstalledVersion").toString(), "1.4");
    EXPECT_EQ(settings.value("Settings/LastUpdateCheck").toString(), today);
    EXPECT_EQ(settings.value("Settings/LastUpdateCheckCount").toString(), "1");
    EXPECT_EQ(settings.value("Settings/CurrentVersion").toString(), "1.5");
    // The address is kept scrambled in the store, not as readable text.
    EXPECT_EQ(settings.value("Settings/CurrentURL").toString(), scramble("https://dl.test/q.zip", ScrambleInitial));
    EXPECT_EQ(s.importantMessage, "");
}

struct EarlyFailureCase
{
    const char* name;
    bool guidFails;
    bool localeFails;
    bool httpsWorks;
    const char* body;   // The form as posted; nullptr: nothing was posted.
    const char* errors; // What the check recorded in the end.
};

// Names the case in test listings.
[[maybe_unused]] void PrintTo(const EarlyFailureCase& c, std::ostream* os)
{
    *os << c.name;
}

class UpdateCheckEarlyFailure : public UpdateCheckTest, public ::testing::WithParamInterface<EarlyFailureCase>
{
};

TEST_P(UpdateCheckEarlyFailure, KeepsTheAnswerUnusedAndIsRecordedInOrder)
{
    const EarlyFailureCase& c = GetParam();
    UpdateCheckEnvironment env = environment();
    // A throwing identifier or locale callback does not stop the post, but the recorded error
    // makes the check fail and its answer go unused.
    if (c.guidFails)
        env.machineGuid = []() -> QString { throw Exception(QStringLiteral("unreadable")); };
    if (c.localeFails)
        env.localeCode = []() -> QString { throw Exception(QStringLiteral("no locale")); };
    if (!c.httpsWorks)
        env.httpsHost = QStringLiteral("127.0.0.1:%1").arg(closedPort());

    const UpdateCheckState& s = start(env);

    // With a null body nothing may have reached the secure server.
    if (c.body) {
        ASSERT_EQ(https.requests().size(), 1);
        EXPECT_EQ(requestBody(https.requests().first()), c.body);
    } else {
        EXPECT_TRUE(https.requests().isEmpty());
    }
    EXPECT_TRUE(http.requests().isEmpty());
    EXPECT_TRUE(s.checkFinished);
    EXPECT_FALSE(s.checkSucceeded);
    EXPECT_FALSE(s.updateFound);
    EXPECT_EQ(s.errors.text(), c.errors);
    // Only InstalledVersion is stored: the day, the count and the answer stay unwritten after an
    // early failure.
    EXPECT_EQ(storedNames(), QStringList{"InstalledVersion"});
}

// A failed identifier still sends guid with an empty value, while a failed locale drops the local
// field altogether.
const char* const NoGuidBody =
    "cmd=check&appname=KALVARO%20-%20Quillory&version=1.4"
    "&os=Debian%20GNU%2FLinux%2012%20%28Version%206.1%2C%20Build%200%2C%2064-bit%20Edition%29"
    "&local=de-AT&guid=";
const char* const NoLocaleBody =
    "cmd=check&appname=KALVARO%20-%20Quillory&version=1.4"
    "&os=Debian%20GNU%2FLinux%2012%20%28Version%206.1%2C%20Build%200%2C%2064-bit%20Edition%29"
    "&guid=0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f9";

// Errors accumulate in the order they happen. When the request fails as well, its message follows
// a blank line under an HTTPS Response heading, with CR as separator.
INSTANTIATE_TEST_SUITE_P(Cases, UpdateCheckEarlyFailure,
                         ::testing::Values(EarlyFailureCase{"GuidFailsHttpsAnswers", true, false, true, NoGuidBody,
                                                            "Error: GUID generate problem!"},
                                           EarlyFailureCase{"LocaleFailsHttpsAnswers", false, true, true, NoLocaleBody,
                                                            "Error: LocaleName2 problem!"},
                                           EarlyFailureCase{
                                               "GuidFailsHttpsFails", true, false, false, nullptr,
                                               "Error: GUID generate problem!\r\rHTTPS Response:\rConnection refused"}),
                         [](const auto& info) { return std::string(info.param.name); });

struct FailedRequestCase
{
    const char* name;
    // Turns the working secure server of the fixture into a failing one.
    void (*prepare)(LoopbackServer& https, const LoopbackServer& http, UpdateCheckEnvironment& env);
    const char* message; // Part of the client's message, recorded after "HTTPS Response:".
};

// Names the case in test listings.
[[maybe_unused]] void PrintTo(const FailedRequestCase& c, std::ostream* os)
{
    *os << c.name;
}

class UpdateCheckFailedRequest : public UpdateCheckTest, public ::testing::WithParamInterface<FailedRequestCase>
{
};

// Whatever breaks the secure request, nothing goes over plain HTTP: the check ends with the request's error,
// announces nothing and stores nothing of an answer.
TEST_P(UpdateCheckFailedRequest, EndsTheCheckWithItsErrorAndNothingOverPlainHttp)
{
    // Values are stored beforehand to show that a failed request leaves them unchanged and that
    // downloadUrl is still read back, unscrambled, from the store.
    store("CurrentVersion", "1.3");
    store("CurrentURL", scramble("https://old.test/", ScrambleInitial));
    UpdateCheckEnvironment env = environment();
    GetParam().prepare(https, http, env);

    const UpdateCheckState& s = start(env);

    EXPECT_TRUE(s.checkFinished);
    EXPECT_FALSE(s.checkSucceeded);
    EXPECT_FALSE(s.updateFound);
    EXPECT_EQ(s.serverVersion, "");
    EXPECT_EQ(s.downloadUrl, "https://old.test/");
    EXPECT_TRUE(s.errors.text().startsWith("HTTPS Response:\r")) << s.errors.text().toStdString();
    EXPECT_TRUE(s.errors.text().contains(QString::fromUtf8(GetParam().message))) << s.errors.text().toStdString();
    // No plain HTTP heading may appear, which shows there was no second attempt over plain HTTP.
    EXPECT_FALSE(s.errors.text().contains("HTTP Response:")) << s.errors.text().toStdString();
    EXPECT_TRUE(http.requests().isEmpty());
    EXPECT_EQ(storedNames(), (QStringList{"CurrentURL", "CurrentVersion", "InstalledVersion"}));
    EXPECT_EQ(stored().value("Settings/CurrentVersion").toString(), "1.3");
}

INSTANTIATE_TEST_SUITE_P(
    Requests, UpdateCheckFailedRequest,
    ::testing::Values(FailedRequestCase{"Refused",
                                        [](LoopbackServer&, const LoopbackServer&, UpdateCheckEnvironment& env) {
                                            // Nothing listens on this port, so the connection is
                                            // refused.
                                            env.httpsHost = QStringLiteral("127.0.0.1:%1").arg(closedPort());
                                        },
                                        "Connection refused"},
                      FailedRequestCase{"UntrustedCertificate",
                                        [](LoopbackServer&, const LoopbackServer&, UpdateCheckEnvironment& env) {
                                            // Without the extra CA the self-signed certificate of
                                            // the secure server is refused.
                                            env.postOptions.extraCaCertificates.clear();
                                        },
                                        "The certificate is self-signed, and untrusted"},
                      FailedRequestCase{"PlainHttpOnTheSecureAddress",
                                        [](LoopbackServer&, const LoopbackServer& http, UpdateCheckEnvironment& env) {
                                            // The secure request goes to the plain server, where
                                            // no answer ever arrives, so the shorter time-out
                                            // cancels it.
                                            env.httpsHost = http.hostPort();
                                            env.timeoutMs = 1000;
                                        },
                                        "Operation canceled"},
                      FailedRequestCase{"ErrorStatus",
                                        [](LoopbackServer& https, const LoopbackServer&, UpdateCheckEnvironment&) {
                                            https.setReply("500 Internal Server Error", answer("1.5"));
                                        },
                                        "Internal Server Error"},
                      FailedRequestCase{"MovedToPlainHttp",
                                        [](LoopbackServer& https, const LoopbackServer& http, UpdateCheckEnvironment&) {
                                            // A 301 pointing at the plain server must be reported
                                            // as an error, not followed.
                                            https.setReply("301 Moved Permanently", "");
                                            https.setExtraHeaders("Location: " + http.base().toLatin1()
                                                                  + "/php/check2.php\r\n");
                                        },
                                        "The server answered with a redirect (HTTP 301), which is not followed."},
                      FailedRequestCase{"PostedOnToPlainHttp",
                                        [](LoopbackServer& https, const LoopbackServer& http, UpdateCheckEnvironment&) {
                                            // 307 would repeat the POST at the new address, so it
                                            // too must be reported rather than followed.
                                            https.setReply("307 Temporary Redirect", "");
                                            https.setExtraHeaders("Location: " + http.base().toLatin1()
                                                                  + "/php/check2.php\r\n");
                                        },
                                        "The server answered with a redirect (HTTP 307), which is not followed."},
                      FailedRequestCase{"AnswerOverTheLimit",
                                        [](LoopbackServer& https, const LoopbackServer&, UpdateCheckEnvironment&) {
                                            // Padding of MaxAnswerBytes spaces pushes an otherwise
                                            // valid answer past the limit.
                                            https.setReply("200 OK", answer("1.5") + QByteArray(MaxAnswerBytes, ' '));
                                        },
                                        "The server's answer is longer than 65536 bytes."},
                      FailedRequestCase{"AnswerStreamedSlowlyPastTheLimit",
                                        [](LoopbackServer& https, const LoopbackServer&, UpdateCheckEnvironment&) {
                                            // The streamed reply is expected to grow past the
                                            // limit as it arrives, so the size must be enforced
                                            // while reading.
                                            https.setStreaming(answer("1.5"), 2);
                                        },
                                        "The server's answer is longer than 65536 bytes."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UpdateCheckTest, ServersThatNeverAnswerFailWithinTheTimeOut)
{
    https.setSilent(true);
    http.setSilent(true);
    UpdateCheckEnvironment env = environment();
    // Half a second bounds the wait. The secure server records one request and nothing falls back
    // to the plain one.
    env.timeoutMs = 500;

    const UpdateCheckState& s = start(env);

    EXPECT_TRUE(s.checkFinished);
    EXPECT_FALSE(s.checkSucceeded);
    EXPECT_EQ(https.requests().size(), 1);
    EXPECT_TRUE(http.requests().isEmpty());
    EXPECT_EQ(storedNames(), QStringList{"InstalledVersion"});
}

struct InvalidCase
{
    const char* name;
    QByteArray body;
};

// Names the case in test listings.
[[maybe_unused]] void PrintTo(const InvalidCase& c, std::ostream* os)
{
    *os << c.name;
}

class UpdateCheckInvalidAnswer : public UpdateCheckTest, public ::testing::WithParamInterface<InvalidCase>
{
};

TEST_P(UpdateCheckInvalidAnswer, IsNotUsed)
{
    https.setReply("200 OK", GetParam().body);

    const UpdateCheckState& s = start();

    EXPECT_TRUE(s.checkFinished);
    EXPECT_FALSE(s.checkSucceeded);
    EXPECT_FALSE(s.updateFound);
    EXPECT_EQ(s.serverVersion, "");
    // Every invalid shape yields the same marker text, and nothing from the answer is stored.
    EXPECT_EQ(s.errors.text(), "INVALIDSERVERRESPONSE");
    EXPECT_EQ(storedNames(), QStringList{"InstalledVersion"});
    EXPECT_TRUE(http.requests().isEmpty());
}

// An ERROR first line rejects even a well-formed answer after it. A three-line answer, a result
// other than 0 or 1, a result with a trailing space and a capitalised result tag are all rejected
// as well.
INSTANTIATE_TEST_SUITE_P(
    Answers, UpdateCheckInvalidAnswer,
    ::testing::Values(InvalidCase{"Error", "ERROR: unknown product\r\n" + answer("1.5")},
                      InvalidCase{"ErrorAlone", "ERROR"}, InvalidCase{"Empty", ""},
                      InvalidCase{"ThreeLines", "<version>1.5</version>\r\n<url>https://dl.test/q.zip</url>\r\nx\r\n"},
                      InvalidCase{"ResultTwo", answer("1.5", "<url>https://dl.test/q.zip</url>", "2")},
                      InvalidCase{"ResultEmpty", answer("1.5", "<url>https://dl.test/q.zip</url>", "")},
                      InvalidCase{"ResultWithSpace", answer("1.5", "<url>https://dl.test/q.zip</url>", "1 ")},
                      InvalidCase{"ResultTagCapitalised", "<version>1.5</version>\nu\nd\n<Result>1</Result>\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UpdateCheckTest, AcceptsResultZeroAndLoneCarriageReturns)
{
    // Lines separated by a lone CR parse. Result 0 is accepted, the third line's content is not
    // checked, and an http address is kept as it is.
    https.setReply("200 OK", "<version>1.5</version>\r<url>http://dl.test/</url>\rx\r<result>0</result>");
    const UpdateCheckState& s = start();
    EXPECT_TRUE(s.checkSucceeded);
    EXPECT_TRUE(s.updateFound);
    EXPECT_EQ(s.downloadUrl, "http://dl.test/");
}

TEST_F(UpdateCheckTest, LeavesTheImportantMessageForTheWindow)
{
    https.setReply("200 OK", answer("1.5", "<url>https://dl.test/q.zip</url>", "1", " Read <b>this</b> "));

    UpdateCheckState& s = start();

    EXPECT_TRUE(s.checkFinished);
    EXPECT_TRUE(s.updateFound);
    EXPECT_EQ(s.importantMessage, " Read <b>this</b> ");
    // decideUpdateCheckTick works only from the state, so marking the worker as started lets the
    // test ask what the tick after a run decides.
    s.workerStarted = true;
    const UpdateCheckTick tick = decideUpdateCheckTick(s);
    EXPECT_TRUE(tick.showImportant);
    EXPECT_TRUE(tick.showPopup);
}

TEST_F(UpdateCheckTest, ABlankImportantMessageIsNotShown)
{
    https.setReply("200 OK", answer("1.5", "<url>https://dl.test/q.zip</url>", "1", "  \t "));
    UpdateCheckState& s = start();
    EXPECT_TRUE(s.checkSucceeded);
    // A message of only blanks is cleared, while a message with text keeps its surrounding spaces.
    EXPECT_EQ(s.importantMessage, "");
    s.workerStarted = true;
    EXPECT_FALSE(decideUpdateCheckTick(s).showImportant);
}

TEST_F(UpdateCheckTest, AnUrlLineWithoutTheTagClearsTheStoredAddress)
{
    store("CurrentURL", scramble("https://old.test/", ScrambleInitial));
    // The second line lacks url tags, so the extracted address is empty and overwrites the stored
    // one, yet the update is still announced.
    https.setReply("200 OK", answer("1.5", "https://dl.test/q.zip"));

    const UpdateCheckState& s = start();

    EXPECT_TRUE(s.updateFound);
    EXPECT_EQ(s.downloadUrl, "");
    EXPECT_EQ(stored().value("Settings/CurrentURL").toString(), "");
}

TEST_F(UpdateCheckTest, TheStoredAddressIsReadWithoutContact)
{
    // With ShowUpdate set to 0 no contact is made, yet the stored address is still unscrambled,
    // non-ASCII character included.
    store("ShowUpdate", "0");
    store("CurrentURL", scramble(QString::fromUtf8("https://dl.test/ü"), ScrambleInitial));

    const UpdateCheckState& s = start();

    EXPECT_EQ(s.downloadUrl, QString::fromUtf8("https://dl.test/ü"));
    EXPECT_EQ(requestCount(), 0);
}

TEST_F(UpdateCheckTest, FiveContactsADayAnnouncingOnTheFirstFour)
{
    struct Start
    {
        QString day;
        int requests; // Contacts so far.
        bool announced;
        const char* count; // Stored after the start.
    };
    // On one day the count climbs to five. The fifth contact is made but not announced, and a
    // sixth start makes no contact and keeps the count at five; a new day resets the count to one.
    const Start starts[] = {{"12/1/26", 1, true, "1"}, {"12/1/26", 2, true, "2"},  {"12/1/26", 3, true, "3"},
                            {"12/1/26", 4, true, "4"}, {"12/1/26", 5, false, "5"}, {"12/1/26", 5, false, "5"},
                            {"12/2/26", 6, true, "1"}, {"12/2/26", 7, true, "2"}};
    int number = 0;
    for (const Start& expected : starts) {
        // Tags any failure with the number of the start it happened in.
        SCOPED_TRACE(++number);
        today = expected.day;
        const UpdateCheckState& s = start();
        EXPECT_TRUE(s.checkFinished);
        EXPECT_TRUE(s.checkSucceeded);
        EXPECT_EQ(s.updateFound, expected.announced);
        EXPECT_EQ(requestCount(), expected.requests);
        EXPECT_EQ(stored().value("Settings/LastUpdateCheckCount").toString(), expected.count);
        EXPECT_EQ(stored().value("Settings/LastUpdateCheck").toString(), expected.day);
    }
}

TEST_F(UpdateCheckTest, AChangedDateFormatCountsAsANewDay)
{
    store("LastUpdateCheck", "12/1/26");
    store("LastUpdateCheckCount", "5");
    // The stored day is compared as text, so a day written in another format does not match; the
    // limit of five is ignored and the count restarts at one.
    today = QStringLiteral("01.12.26");

    const UpdateCheckState& s = start();

    EXPECT_EQ(requestCount(), 1);
    EXPECT_TRUE(s.updateFound);
    EXPECT_EQ(stored().value("Settings/LastUpdateCheckCount").toString(), "1");
}

struct NotificationChoiceCase
{
    const char* name;
    const char* stored; // The stored "ShowUpdate"; nullptr: not stored.
    bool notificationsOff;
    bool announceUpdates;
    int requests;
    bool announced;
};

// Names the case in test listings.
[[maybe_unused]] void PrintTo(const NotificationChoiceCase& c, std::ostream* os)
{
    *os << c.name;
}

class UpdateCheckNotificationChoice : public UpdateCheckTest,
                                      public ::testing::WithParamInterface<NotificationChoiceCase>
{
};

TEST_P(UpdateCheckNotificationChoice, DecidesContactAndAnnouncement)
{
    const NotificationChoiceCase& c = GetParam();
    if (c.stored)
        store("ShowUpdate", c.stored);

    UpdateCheckState& s = start();

    EXPECT_EQ(s.notificationsOff, c.notificationsOff);
    EXPECT_EQ(s.announceUpdates, c.announceUpdates);
    EXPECT_EQ(requestCount(), c.requests);
    EXPECT_EQ(s.updateFound, c.announced);
    EXPECT_TRUE(s.checkSucceeded);

    s.workerStarted = true;
    const UpdateCheckTick tick = decideUpdateCheckTick(s);
    // After a finished check the tick must not start another worker and must stop the timer, and
    // it shows a popup only when an update was announced.
    EXPECT_FALSE(tick.startWorker);
    EXPECT_TRUE(tick.stopTimer);
    EXPECT_EQ(tick.showPopup, c.announced);
}

// Only 0 turns notifications off and prevents contact. A value of 2 still contacts the server but
// announces nothing, while a missing or non-numeric value behaves like 1.
INSTANTIATE_TEST_SUITE_P(Values, UpdateCheckNotificationChoice,
                         ::testing::Values(NotificationChoiceCase{"Off", "0", true, false, 0, false},
                                           NotificationChoiceCase{"On", "1", false, true, 1, true},
                                           NotificationChoiceCase{"Two", "2", false, false, 1, false},
                                           NotificationChoiceCase{"NotANumber", "yes", false, true, 1, true},
                                           NotificationChoiceCase{"Missing", nullptr, false, true, 1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct VersionCase
{
    const char* name;
    QByteArray offered;
    bool announced;
};

// Names the case in test listings.
[[maybe_unused]] void PrintTo(const VersionCase& c, std::ostream* os)
{
    *os << c.name;
}

class UpdateCheckVersion : public UpdateCheckTest, public ::testing::WithParamInterface<VersionCase>
{
};

TEST_P(UpdateCheckVersion, AnnouncesOnlyAnotherNumberedVersion)
{
    https.setReply("200 OK", answer(GetParam().offered));
    const UpdateCheckState& s = start();
    EXPECT_TRUE(s.checkSucceeded);
    EXPECT_EQ(s.updateFound, GetParam().announced);
}

// Any numeric version different from 1.4 is announced, lower ones included. Versions with letters,
// an empty version, and parts too large for 32 bits are not announced, while the check still
// succeeds.
INSTANTIATE_TEST_SUITE_P(Versions, UpdateCheckVersion,
                         ::testing::Values(VersionCase{"Same", "1.4", false}, VersionCase{"Lower", "1.3", true},
                                           VersionCase{"Higher", "2.0.1", true}, VersionCase{"Letters", "1.5b", false},
                                           VersionCase{"Empty", "", false},
                                           VersionCase{"BeyondThirtyTwoBits", "99999.99999", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UpdateCheckTest, AStoreThatCannotBeOpenedLeavesTheCheckUnfinished)
{
    UpdateCheckEnvironment env = environment();
    // Failing to open the store stops the run before any contact and before the check counts as
    // finished.
    env.openStore = []() -> std::unique_ptr<UpdateStore> { throw Exception(QStringLiteral("no store")); };

    UpdateCheckState& s = start(env);

    EXPECT_FALSE(s.checkFinished);
    EXPECT_EQ(s.errors.text(), "Error: Registry open problem!");
    EXPECT_EQ(requestCount(), 0);
    s.workerStarted = true;
    // The timer keeps running because the check never finished.
    EXPECT_FALSE(decideUpdateCheckTick(s).stopTimer);
}

} // namespace
