/*
 * Drives the feedback form end to end under QtTest. Each test builds the form against a local
 * HTTPS server, works its controls with simulated clicks and keys, then checks three things: what
 * reached the servers, which message boxes and beeps were recorded, and whether the form closed.
 * initTestCase installs hooks that record boxes and beeps into members instead of showing them.
 * init gives every test fresh servers answering "OK" and reloads English; cleanup deletes any form
 * still open and drops both servers. A closed form is only deleted once deferred deletes are
 * flushed, so tests flush them before checking that it is gone.
 */
#include "gui/common/MessageBox.h"
#include "gui/feedback/FeedbackDialog.h"
#include "i18n/Translation.h"
#include "online/PostForm.h"
#include "support/LoopbackServer.h"
#include "support/NamedChild.h"

#include <QCursor>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <optional>

using Fields = QList<QPair<QString, QString>>;

namespace {

// One message box as the hook recorded it, compared field by field in the checks.
struct Box
{
    QMessageBox::Icon icon;
    QString title;
    QString text;
};

// The form is built with this identity; its third and fourth strings are the appname and version
// values expectedFields expects.
const AppIdentity identity{QStringLiteral("KALVARO"), QStringLiteral("Quillory"), QStringLiteral("KALVARO - Quillory"),
                           QStringLiteral("1.4")};

// The messages are written with carriage returns; the box shows them as line feeds, the only breaks it knows.
const QString successText = QStringLiteral("Your feedback is received.\n\nThank you!");
const QString failureText =
    QStringLiteral("Something went wrong. Your feedback could not be delivered.\n\nPlease try again later.");

// Builds the fields in the order the form must post them. The email pair is appended last and only
// for a non-empty address, so a row without an address expects exactly four fields.
Fields expectedFields(const QString& feedback, const QString& email = {})
{
    Fields fields{{QStringLiteral("cmd"), QStringLiteral("feedback")},
                  {QStringLiteral("appname"), QStringLiteral("KALVARO - Quillory")},
                  {QStringLiteral("version"), QStringLiteral("1.4")},
                  {QStringLiteral("feedback"), feedback}};
    if (!email.isEmpty())
        fields.append({QStringLiteral("email"), email});
    return fields;
}

// The fields of a recorded request's form body, decoded as the vendor's PHP script decodes them.
Fields receivedFields(const QByteArray& request)
{
    Fields fields;
    const QByteArray body = requestBody(request);
    if (body.isEmpty())
        return fields;
    for (QByteArray part : body.split('&')) {
        part.replace('+', ' ');
        const qsizetype equals = part.indexOf('=');
        // Decoding to bytes first and then reading them as UTF-8 lets multi-byte characters such
        // as 日本語 and 🙂 come back whole.
        fields.append({QString::fromUtf8(QByteArray::fromPercentEncoding(part.left(equals))),
                       QString::fromUtf8(QByteArray::fromPercentEncoding(part.mid(equals + 1)))});
    }
    return fields;
}

bool postsToFeedbackPage(const QByteArray& request)
{
    // Only the request line is checked: the method, the path and HTTP/1.1, each exactly, ending in
    // CR LF.
    return request.startsWith("POST /php/feedback.php HTTP/1.1\r\n");
}

// The form's controls, found by their object names.
FeedbackChoice* likeChoice(const FeedbackDialog& form)
{
    return namedChild<FeedbackChoice>(form, "likeChoice");
}

FeedbackChoice* dislikeChoice(const FeedbackDialog& form)
{
    return namedChild<FeedbackChoice>(form, "dislikeChoice");
}

QPlainTextEdit* messageEdit(const FeedbackDialog& form)
{
    return namedChild<QPlainTextEdit>(form, "messageEdit");
}

QLineEdit* emailEdit(const FeedbackDialog& form)
{
    return namedChild<QLineEdit>(form, "emailEdit");
}

QPushButton* sendButton(const FeedbackDialog& form)
{
    return namedChild<QPushButton>(form, "sendButton");
}

// Notes the screen cursor at the first chance the event loop gets, which is while the form waits.
class CursorProbe
{
public:
    // A zero-delay timer only fires once control reaches an event loop. Built just before the send
    // click, it fires inside the loop the form runs while waiting, and the lambda captures this,
    // so the probe must stay alive until then. No override cursor is recorded as an arrow.
    CursorProbe()
    {
        QTimer::singleShot(0, [this] {
            const QCursor* cursor = QGuiApplication::overrideCursor();
            shape = cursor ? cursor->shape() : Qt::ArrowCursor;
        });
    }
    // Stays empty if the timer never fired, so the BusyCursor check fails instead of passing by
    // default.
    std::optional<Qt::CursorShape> shape;
};

} // namespace

// The test object QTEST_MAIN runs; each slot ending in _data feeds rows to the slot of the same
// name, which runs once per row between init and cleanup.
class TestFeedbackDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void choicePanelsShowTheChoice_data();
    void choicePanelsShowTheChoice();
    void theKeyboardChooses();
    void escapeClosesTheForm_data();
    void escapeClosesTheForm();
    void enterDoesNotSend();
    void boxesStopAtTheirLimits();
    void sendsTheEnteredFeedback_data();
    void sendsTheEnteredFeedback();
    void onlyAnOkAnswerIsSuccess_data();
    void onlyAnOkAnswerIsSuccess();
    void aFailedSecureRequestIsAFailure_data();
    void aFailedSecureRequestIsAFailure();
    void serversThatNeverAnswerFail();
    void anEmptyMessageOnlyBeeps_data();
    void anEmptyMessageOnlyBeeps();
    void anInvalidAddressIsRefused_data();
    void anInvalidAddressIsRefused();

private:
    QPointer<FeedbackDialog> makeDialog(bool trustSecureServer = true);
    void useLanguage(const QByteArray& table);
    void deleteClosedDialogs();

    // Recreated in init for every test, so request logs and replies never carry over from one test
    // to the next.
    std::unique_ptr<LoopbackServer> m_secure;
    // A plain server where the form once fell back to after a failed secure request; nothing may reach it.
    std::unique_ptr<LoopbackServer> m_plain;
    // A guarded pointer: it reads null once the form has deleted itself, so the delete in cleanup
    // then does nothing.
    QPointer<FeedbackDialog> m_dialog;
    // Filled in order by the message box hook; the tests expect either exactly one entry or none.
    QList<Box> m_boxes;
    int m_beeps = 0;
    // Lives for the whole run; its Languages folder holds the table each test writes.
    QTemporaryDir m_programFolder;
};

void TestFeedbackDialog::initTestCase()
{
    QVERIFY(m_programFolder.isValid());
    QVERIFY(QDir(m_programFolder.path()).mkdir(QStringLiteral("Languages")));
    // The hook captures this, which outlives every test. Returning Ok answers each box at once, so
    // no box waits for a user and the send path runs on.
    MessageBox::setTestHook([this](const MessageBox::Shown& box) {
        m_boxes.append({box.icon, box.title, box.text});
        return QMessageBox::Ok;
    });
    FeedbackDialog::setBeepRecorder([this] { ++m_beeps; });
}

void TestFeedbackDialog::init()
{
    // Clearing first keeps an earlier test's boxes and beeps out of this test's counts.
    m_boxes.clear();
    m_beeps = 0;
    m_secure = std::make_unique<LoopbackServer>(LoopbackServer::Scheme::Https);
    m_plain = std::make_unique<LoopbackServer>(LoopbackServer::Scheme::Http);
    // Both servers answer a plain OK by default, so a test that does not change the reply expects
    // success.
    m_secure->setReply("200 OK", "OK", "text/plain; charset=UTF-8");
    m_plain->setReply("200 OK", "OK", "text/plain; charset=UTF-8");
    // Resets to English so a translated table written by a sendsTheEnteredFeedback row cannot
    // reach later tests.
    useLanguage({});
}

void TestFeedbackDialog::cleanup()
{
    // The form goes first, while the servers it may talk to still exist.
    delete m_dialog;
    m_secure.reset();
    m_plain.reset();
}

QPointer<FeedbackDialog> TestFeedbackDialog::makeDialog(bool trustSecureServer)
{
    // Only the secure server's host and port reach the form. A request recorded by the plain
    // server could therefore only arrive by following a redirect.
    FeedbackServer server{m_secure->hostPort(), {}};
    // Without the test certificate as an extra CA, the TLS handshake with the local server fails;
    // the untrusted row of aFailedSecureRequestIsAFailure relies on this.
    if (trustSecureServer)
        server.options.extraCaCertificates.append(testCertificate().certificate);
    m_dialog = new FeedbackDialog(identity, server);
    // Shown at once so clicks, focus and Escape act on a live window.
    m_dialog->show();
    return m_dialog;
}

// Loads a language table into the program folder's language file; an empty table leaves English.
void TestFeedbackDialog::useLanguage(const QByteArray& table)
{
    const QString languages = m_programFolder.filePath(QStringLiteral("Languages"));
    QFile file(languages + QStringLiteral("/Test.lang.txt"));
    // QVERIFY in a void helper only returns from the helper: the failure is recorded, but the
    // calling test goes on.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QVERIFY(file.write(table) == table.size());
    file.close();
    // With an empty table the loader is given a file name never written to Languages, while a
    // non-empty table is read back from the file just written.
    loadLanguageFile(table.isEmpty() ? QStringLiteral("none.lang.txt") : QStringLiteral("Test.lang.txt"),
                     ProgramFolder(m_programFolder.filePath(QStringLiteral("quillory"))));
}

void TestFeedbackDialog::deleteClosedDialogs()
{
    // Closing hands the form to a deferred delete; delivering those events now makes a QPointer to
    // a closed form read null right away.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Each click names an object that findChild looks up; a face picture counts as a click on its own
// panel.
void TestFeedbackDialog::choicePanelsShowTheChoice_data()
{
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<bool>("likeChosen");
    QTest::addColumn<bool>("dislikeChosen");

    QTest::newRow("neither at first") << QStringList() << false << false;
    QTest::newRow("like panel") << QStringList{"likeChoice"} << true << false;
    QTest::newRow("like picture") << QStringList{"likeFace"} << true << false;
    QTest::newRow("dislike picture") << QStringList{"dislikeFace"} << false << true;
    QTest::newRow("like then dislike") << QStringList{"likeChoice", "dislikeChoice"} << false << true;
    QTest::newRow("dislike then like picture") << QStringList{"dislikeChoice", "likeFace"} << true << false;
    // Clicking the chosen panel or its picture again keeps the choice, so panels never toggle off.
    QTest::newRow("chosen panel again stays chosen")
        << QStringList{"likeChoice", "likeFace", "likeChoice"} << true << false;
}

void TestFeedbackDialog::choicePanelsShowTheChoice()
{
    QFETCH(QStringList, clicks);
    QFETCH(bool, likeChosen);
    QFETCH(bool, dislikeChosen);

    const QPointer<FeedbackDialog> form = makeDialog();
    // Waiting for exposure makes the clicks land on a mapped window.
    QVERIFY(QTest::qWaitForWindowExposed(form));
    for (const QString& name : clicks) {
        auto* target = form->findChild<QWidget*>(name);
        QVERIFY2(target, qPrintable(name));
        QTest::mouseClick(target, Qt::LeftButton);
    }

    // The state is kept apart from the colours: a new desktop palette, here one whose button face is the old
    // selection colour, changes the colours and never the choice.
    const QPalette before = QApplication::palette();
    QPalette swapped = before;
    // Button takes the old Highlight colour and Highlight becomes a fixed dark green. A panel
    // still painted from the old palette would then match the wrong role.
    swapped.setColor(QPalette::Button, before.color(QPalette::Highlight));
    swapped.setColor(QPalette::Highlight, QColor(0x20, 0x60, 0x20));
    for (const QPalette& system : {before, swapped}) {
        QApplication::setPalette(system);
        // Delivers the palette change before the panels' own palettes are read.
        QCoreApplication::processEvents();
        const QList<QPair<FeedbackChoice*, bool>> panels{{likeChoice(*form), likeChosen},
                                                         {dislikeChoice(*form), dislikeChosen}};
        for (const auto& [panel, chosen] : panels) {
            const QPalette look = panel->palette();
            QCOMPARE(panel->isChosen(), chosen);
            // A chosen panel uses Highlight and HighlightedText with a sunken frame; an unchosen
            // one uses Button and ButtonText with a raised frame.
            QCOMPARE(look.color(QPalette::Window), system.color(chosen ? QPalette::Highlight : QPalette::Button));
            QCOMPARE(look.color(QPalette::WindowText),
                     system.color(chosen ? QPalette::HighlightedText : QPalette::ButtonText));
            QCOMPARE(panel->frameShadow(), chosen ? QFrame::Sunken : QFrame::Raised);
        }
    }
    // Restores the desktop palette so later tests start from it.
    QApplication::setPalette(before);
}

// The choices come first in the order of Tab, and Space or Enter chooses as a click does.
void TestFeedbackDialog::theKeyboardChooses()
{
    const QPointer<FeedbackDialog> form = makeDialog();
    // Focus only lands in the active window, so focusWidget would be null if this wait were
    // skipped.
    QVERIFY(QTest::qWaitForWindowActive(form));
    QCOMPARE(QApplication::focusWidget(), likeChoice(*form));
    QTest::keyClick(likeChoice(*form), Qt::Key_Space);
    QVERIFY(likeChoice(*form)->isChosen());
    QTest::keyClick(likeChoice(*form), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), dislikeChoice(*form));
    // Return on the dislike panel chooses it and drops the like choice; the two are exclusive.
    QTest::keyClick(dislikeChoice(*form), Qt::Key_Return);
    QVERIFY(dislikeChoice(*form)->isChosen());
    QVERIFY(!likeChoice(*form)->isChosen());
    QTest::keyClick(dislikeChoice(*form), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), messageEdit(*form));
}

void TestFeedbackDialog::escapeClosesTheForm_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");

    // The rows press Escape with and without Shift or Ctrl, from a text box, a button and a choice
    // panel; each must close the form.
    QTest::newRow("message box") << "messageEdit" << Qt::KeyboardModifiers();
    QTest::newRow("e-mail box with Shift") << "emailEdit" << Qt::KeyboardModifiers(Qt::ShiftModifier);
    QTest::newRow("button with Ctrl") << "sendButton" << Qt::KeyboardModifiers(Qt::ControlModifier);
    QTest::newRow("choice") << "dislikeChoice" << Qt::KeyboardModifiers();
}

void TestFeedbackDialog::escapeClosesTheForm()
{
    QFETCH(QString, control);
    QFETCH(Qt::KeyboardModifiers, modifiers);

    const QPointer<FeedbackDialog> form = makeDialog();
    auto* target = form->findChild<QWidget*>(control);
    QVERIFY(target);
    target->setFocus();
    QTest::keyClick(target, Qt::Key_Escape, modifiers);
    deleteClosedDialogs();
    QVERIFY(form.isNull());
}

void TestFeedbackDialog::enterDoesNotSend()
{
    const QPointer<FeedbackDialog> form = makeDialog();
    QTest::keyClicks(messageEdit(*form), QStringLiteral("first"));
    // Return in the message box inserts a line break. In the e-mail box neither Return nor keypad
    // Enter sends, so no request, box or close follows.
    QTest::keyClick(messageEdit(*form), Qt::Key_Return);
    QTest::keyClicks(messageEdit(*form), QStringLiteral("second"));
    QTest::keyClicks(emailEdit(*form), QStringLiteral("user@example.com"));
    QTest::keyClick(emailEdit(*form), Qt::Key_Return);
    QTest::keyClick(emailEdit(*form), Qt::Key_Enter);

    QCOMPARE(messageEdit(*form)->toPlainText(), QStringLiteral("first\nsecond"));
    QVERIFY(m_secure->requests().isEmpty());
    QVERIFY(m_plain->requests().isEmpty());
    QVERIFY(m_boxes.isEmpty());
    QVERIFY(form->isVisible());
}

void TestFeedbackDialog::boxesStopAtTheirLimits()
{
    const QPointer<FeedbackDialog> form = makeDialog();

    // A paste is cut at the limit and typing beyond it adds nothing.
    messageEdit(*form)->insertPlainText(QString(10005, QLatin1Char('x')));
    QCOMPARE(messageEdit(*form)->toPlainText().size(), 10000);
    QTest::keyClick(messageEdit(*form), Qt::Key_A);
    QCOMPARE(messageEdit(*form)->toPlainText(), QString(10000, QLatin1Char('x')));

    // A line break takes the two characters of the CR LF that is sent.
    messageEdit(*form)->setPlainText(QString(9996, QLatin1Char('x')));
    messageEdit(*form)->moveCursor(QTextCursor::End);
    // Traced: 9996 x's plus 'a' make 9997; the break counts as two, making 9999; 'b' reaches
    // 10000, and "cd" is dropped. toPlainText still shows the break as a single LF.
    messageEdit(*form)->insertPlainText(QStringLiteral("a\nbcd"));
    QCOMPARE(messageEdit(*form)->toPlainText(), QString(9996, QLatin1Char('x')) + QStringLiteral("a\nb"));

    // 101 characters typed, 100 kept.
    QTest::keyClicks(emailEdit(*form), QString(101, QLatin1Char('e')));
    QCOMPARE(emailEdit(*form)->text().size(), 100);
}

void TestFeedbackDialog::sendsTheEnteredFeedback_data()
{
    QTest::addColumn<QByteArray>("language");
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("email");
    QTest::addColumn<Fields>("expected");

    // The message is trimmed of blanks and line breaks at both ends, so "  \n Great tool \n\n" is
    // sent as "Great tool".
    QTest::newRow("message only") << QByteArray() << QStringList() << QStringLiteral("  \n Great tool \n\n")
                                  << QString() << expectedFields(QStringLiteral("Great tool"));
    // A chosen like puts its caption and a lone CR before the message, each LF inside the message
    // becomes CR LF, and the address is trimmed of spaces and tabs.
    QTest::newRow("like with an address in blanks")
        << QByteArray() << QStringList{"likeFace"} << QStringLiteral("Nice\nwork")
        << QStringLiteral("  a.b+c@mail.example.org \t")
        << expectedFields(QStringLiteral("I like it!\rNice\r\nwork"), QStringLiteral("a.b+c@mail.example.org"));
    QTest::newRow("dislike after like") << QByteArray() << QStringList{"likeChoice", "dislikeChoice"}
                                        << QStringLiteral("Slow") << QString()
                                        << expectedFields(QStringLiteral("I dislike it!\rSlow"));
    // The table maps an English caption in braces to its translation. The caption is then sent as
    // the English text followed by the translation in parentheses.
    QTest::newRow("translated like caption")
        << QByteArray("{I like it!}Mi piace!\r\n") << QStringList{"likeChoice"} << QStringLiteral("Bello") << QString()
        << expectedFields(QStringLiteral("I like it! (Mi piace!)\rBello"));
    // The characters &, =, + and % in the message and address must survive the form's encoding and
    // arrive unchanged.
    QTest::newRow("non-ASCII message") << QByteArray() << QStringList()
                                       << QStringLiteral("Çok güzel — 日本語 🙂 & a=b+c%")
                                       << QStringLiteral("x@y.z")
                                       << expectedFields(QStringLiteral("Çok güzel — 日本語 🙂 & a=b+c%"),
                                                         QStringLiteral("x@y.z"));
}

void TestFeedbackDialog::sendsTheEnteredFeedback()
{
    QFETCH(QByteArray, language);
    QFETCH(QStringList, clicks);
    QFETCH(QString, message);
    QFETCH(QString, email);
    QFETCH(Fields, expected);

    useLanguage(language);
    const QPointer<FeedbackDialog> form = makeDialog();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    // Rows only name controls that exist, so this loop does not check findChild's result.
    for (const QString& name : clicks)
        QTest::mouseClick(form->findChild<QWidget*>(name), Qt::LeftButton);
    messageEdit(*form)->setPlainText(message);
    emailEdit(*form)->setText(email);
    // Built right before the click so its timer fires during the wait for the server.
    CursorProbe probe;
    QTest::mouseClick(sendButton(*form), Qt::LeftButton);

    QCOMPARE(m_secure->requests().size(), 1);
    const QByteArray request = m_secure->requests().first();
    QVERIFY2(postsToFeedbackPage(request), request.constData());
    QCOMPARE(receivedFields(request), expected);
    QVERIFY(m_plain->requests().isEmpty());
    // A busy cursor shows while the form waits, and no override cursor remains afterward.
    QCOMPARE(probe.shape, std::optional<Qt::CursorShape>(Qt::BusyCursor));
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    // A successful send closes the form, which is only deleted once deferred deletes are flushed.
    deleteClosedDialogs();
    QVERIFY(form.isNull());
}

void TestFeedbackDialog::onlyAnOkAnswerIsSuccess_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<bool>("success");

    // The answer is trimmed at both ends and must then equal "OK" exactly, case included: "OK\r\n"
    // and " OK " pass, while "ok", "OK\nmore" and an empty body fail.
    QTest::newRow("OK") << QByteArray("OK") << true;
    QTest::newRow("OK and a line break") << QByteArray("OK\r\n") << true;
    QTest::newRow("OK in blanks") << QByteArray(" OK ") << true;
    QTest::newRow("lower case") << QByteArray("ok") << false;
    QTest::newRow("OK and another line") << QByteArray("OK\nmore") << false;
    QTest::newRow("empty") << QByteArray() << false;
}

void TestFeedbackDialog::onlyAnOkAnswerIsSuccess()
{
    QFETCH(QByteArray, answer);
    QFETCH(bool, success);

    m_secure->setReply("200 OK", answer, "text/plain; charset=UTF-8");
    const QPointer<FeedbackDialog> form = makeDialog();
    QTest::mouseClick(dislikeChoice(*form), Qt::LeftButton);
    messageEdit(*form)->setPlainText(QStringLiteral("Message"));
    emailEdit(*form)->setText(QStringLiteral("me@example.com"));
    QTest::mouseClick(sendButton(*form), Qt::LeftButton);
    // Flushed before the checks so a form that closed on success reads null.
    deleteClosedDialogs();

    QCOMPARE(m_secure->requests().size(), 1);
    QVERIFY(m_plain->requests().isEmpty());
    // Either way exactly one box is shown.
    QCOMPARE(m_boxes.size(), 1);
    if (success) {
        QCOMPARE(m_boxes.first().icon, QMessageBox::Information);
        QCOMPARE(m_boxes.first().title, QStringLiteral("Success"));
        QCOMPARE(m_boxes.first().text, successText);
        QVERIFY(form.isNull());
    } else {
        QCOMPARE(m_boxes.first().icon, QMessageBox::Critical);
        QCOMPARE(m_boxes.first().title, QStringLiteral("Failure"));
        QCOMPARE(m_boxes.first().text, failureText);
        // The form stays with everything the user entered, for another try.
        QVERIFY(form && form->isVisible());
        QVERIFY(dislikeChoice(*form)->isChosen());
        QCOMPARE(messageEdit(*form)->toPlainText(), QStringLiteral("Message"));
        QCOMPARE(emailEdit(*form)->text(), QStringLiteral("me@example.com"));
    }
}

void TestFeedbackDialog::aFailedSecureRequestIsAFailure_data()
{
    QTest::addColumn<bool>("trusted");
    QTest::addColumn<QByteArray>("status");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<bool>("redirectToPlain");
    QTest::addColumn<int>("secureRequests");

    // Each answers "OK" in some way, and each is still a failure.
    QTest::newRow("error status") << true << QByteArray("500 Internal Server Error") << QByteArray("OK") << false << 1;
    QTest::newRow("untrusted certificate") << false << QByteArray("200 OK") << QByteArray("OK") << false << 0;
    QTest::newRow("redirect to the plain address")
        << true << QByteArray("307 Temporary Redirect") << QByteArray("OK") << true << 1;
    QTest::newRow("answer over the limit")
        << true << QByteArray("200 OK") << QByteArray("OK") + QByteArray(MaxAnswerBytes, ' ') << false << 1;
}

void TestFeedbackDialog::aFailedSecureRequestIsAFailure()
{
    QFETCH(bool, trusted);
    QFETCH(QByteArray, status);
    QFETCH(QByteArray, answer);
    QFETCH(bool, redirectToPlain);
    QFETCH(int, secureRequests);

    m_secure->setReply(status, answer, "text/plain; charset=UTF-8");
    if (redirectToPlain)
        m_secure->setExtraHeaders("Location: " + m_plain->base().toLatin1() + "/php/feedback.php\r\n");
    const QPointer<FeedbackDialog> form = makeDialog(trusted);
    messageEdit(*form)->setPlainText(QStringLiteral("Hello"));
    emailEdit(*form)->setText(QStringLiteral("me@example.com"));
    QTest::mouseClick(sendButton(*form), Qt::LeftButton);
    deleteClosedDialogs();

    // Neither the message nor the address goes out in the clear.
    QCOMPARE(m_secure->requests().size(), secureRequests);
    QVERIFY(m_plain->requests().isEmpty());
    QCOMPARE(m_boxes.size(), 1);
    QCOMPARE(m_boxes.first().icon, QMessageBox::Critical);
    QCOMPARE(m_boxes.first().title, QStringLiteral("Failure"));
    QCOMPARE(m_boxes.first().text, failureText);
    QVERIFY(form && form->isVisible());
    QCOMPARE(messageEdit(*form)->toPlainText(), QStringLiteral("Hello"));
}

void TestFeedbackDialog::serversThatNeverAnswerFail()
{
    // A silent server takes the request and never replies, so the form must give up by itself to
    // produce the failure box.
    m_secure->setSilent(true);
    const QPointer<FeedbackDialog> form = makeDialog();
    messageEdit(*form)->setPlainText(QStringLiteral("Anyone there?"));
    QTest::mouseClick(sendButton(*form), Qt::LeftButton);

    QCOMPARE(m_secure->requests().size(), 1);
    QVERIFY(m_plain->requests().isEmpty());
    QCOMPARE(m_boxes.size(), 1);
    QCOMPARE(m_boxes.first().text, failureText);
    QVERIFY(form && form->isVisible());
    // The busy cursor is also removed when sending fails.
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
}

void TestFeedbackDialog::anEmptyMessageOnlyBeeps_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("choice");

    QTest::newRow("empty") << QString() << QString();
    // A message of only blanks, tabs and line breaks counts as empty even with a choice made.
    QTest::newRow("blanks and line breaks with a like") << QStringLiteral("  \n\t \n ") << QStringLiteral("likeChoice");
}

void TestFeedbackDialog::anEmptyMessageOnlyBeeps()
{
    QFETCH(QString, message);
    QFETCH(QString, choice);

    const QPointer<FeedbackDialog> form = makeDialog();
    if (!choice.isEmpty())
        QTest::mouseClick(form->findChild<QWidget*>(choice), Qt::LeftButton);
    messageEdit(*form)->setPlainText(message);
    // An invalid address is set to show that the empty-message check comes first: one beep, and no
    // address box.
    emailEdit(*form)->setText(QStringLiteral("not an address"));
    // Focus starts in the e-mail box so the check can see the form move it to the message box.
    emailEdit(*form)->setFocus();
    QTest::mouseClick(sendButton(*form), Qt::LeftButton);

    QCOMPARE(m_beeps, 1);
    QCOMPARE(form->focusWidget(), messageEdit(*form));
    QVERIFY(m_boxes.isEmpty());
    QCOMPARE(m_secure->requests().size() + m_plain->requests().size(), 0);
    QVERIFY(form->isVisible());
}

void TestFeedbackDialog::anInvalidAddressIsRefused_data()
{
    QTest::addColumn<QString>("email");

    // "user@localhost" is refused for lacking a dot after the @; a trailing dot is refused even
    // once the surrounding blanks are trimmed.
    QTest::newRow("no dot after @") << QStringLiteral("user@localhost");
    QTest::newRow("ends in a dot, in blanks") << QStringLiteral("  user@example.com. ");
}

void TestFeedbackDialog::anInvalidAddressIsRefused()
{
    QFETCH(QString, email);

    const QPointer<FeedbackDialog> form = makeDialog();
    messageEdit(*form)->setPlainText(QStringLiteral("Message"));
    emailEdit(*form)->setText(email);
    QTest::mouseClick(sendButton(*form), Qt::LeftButton);

    QCOMPARE(m_boxes.size(), 1);
    QCOMPARE(m_boxes.first().icon, QMessageBox::Critical);
    QCOMPARE(m_boxes.first().title, QStringLiteral("Failure"));
    QCOMPARE(m_boxes.first().text, QStringLiteral("Invalid e-mail address!"));
    // Focus moves to the e-mail box for correction, and no beep is given.
    QCOMPARE(form->focusWidget(), emailEdit(*form));
    QCOMPARE(m_beeps, 0);
    QCOMPARE(m_secure->requests().size() + m_plain->requests().size(), 0);
    QVERIFY(form->isVisible());
}

QTEST_MAIN(TestFeedbackDialog)
#include "test_feedback_dialog.moc"
