/*
 * Drives the feedback form under QtTest, reaching its controls as public members (Memo1, Edit1,
 * BitBtn1, Panel4, Panel5) or by object name. Every form is given two addresses, a local HTTPS
 * server and a plain HTTP one. The fallback tests require the form to post to the plain server
 * when the secure request fails, while an answered secure request never reaches it. initTestCase
 * routes message boxes and beeps into recorders; init gives each test fresh servers answering "OK"
 * and English texts; cleanup deletes the form before dropping the servers.
 */
#include "support/LoopbackServer.h"

#include "i18n/Translation.h"
#include "gui/feedback/FeedbackDialog.h"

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

// One recorded message box, compared field by field in the checks.
struct Box
{
    QMessageBox::Icon icon;
    QString title;
    QString text;
};

// The identity handed to each form; its third and fourth strings are the appname and version that
// feedbackFields expects.
const AppIdentity identity{QStringLiteral("KALVARO"), QStringLiteral("Quillory"), QStringLiteral("KALVARO - Quillory"),
                           QStringLiteral("1.4")};

// These expected texts use carriage returns as the line breaks and are matched exactly against
// what the box recorder receives.
const QString successText = QStringLiteral("Your feedback is received.\r\rThank you!");
const QString failureText =
    QStringLiteral("Something went wrong. Your feedback could not be delivered.\r\rPlease try again later.");

// Fields in posting order; the email pair is appended last and only for a non-empty address.
Fields feedbackFields(const QString& feedback, const QString& email = {})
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
        // Turning '+' into a space before percent-decoding means only a plus sent as %2B survives
        // as '+'.
        part.replace('+', ' ');
        const qsizetype equals = part.indexOf('=');
        // Decoding to bytes first and then reading them as UTF-8 keeps multi-byte characters
        // whole.
        fields.append({QString::fromUtf8(QByteArray::fromPercentEncoding(part.left(equals))),
                       QString::fromUtf8(QByteArray::fromPercentEncoding(part.mid(equals + 1)))});
    }
    return fields;
}

bool postsToFeedbackPage(const QByteArray& request)
{
    // Checks the method, path and protocol of the request line exactly, up to its CR LF.
    return request.startsWith("POST /php/feedback.php HTTP/1.1\r\n");
}

// Notes the screen cursor at the first chance the event loop gets, which is while the form waits.
class CursorProbe
{
public:
    // The zero-delay timer fires inside the event loop the form runs while sending, and it
    // captures this, so the probe must outlive that loop.
    CursorProbe()
    {
        QTimer::singleShot(0, [this] {
            const QCursor* cursor = QGuiApplication::overrideCursor();
            shape = cursor ? cursor->shape() : Qt::ArrowCursor;
        });
    }
    // Stays empty if the timer never fired, so the BusyCursor check cannot pass by default.
    std::optional<Qt::CursorShape> shape;
};

} // namespace

// The test object QTEST_MAIN runs; each _data slot feeds rows to the slot of the same name.
class TestFeedbackForm : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void choicePanelsShowTheChoice_data();
    void choicePanelsShowTheChoice();
    void escapeClosesTheForm_data();
    void escapeClosesTheForm();
    void enterDoesNotSend();
    void boxesStopAtTheirLimits();
    void sendsTheEnteredFeedback_data();
    void sendsTheEnteredFeedback();
    void onlyAnOkAnswerIsSuccess_data();
    void onlyAnOkAnswerIsSuccess();
    void aFailedSecureRequestFallsBackToPlain_data();
    void aFailedSecureRequestFallsBackToPlain();
    void serversThatNeverAnswerFail();
    void anEmptyMessageOnlyBeeps_data();
    void anEmptyMessageOnlyBeeps();
    void anInvalidAddressIsRefused_data();
    void anInvalidAddressIsRefused();

private:
    QPointer<FeedbackDialog> makeForm(bool trustSecureServer = true);
    void loadLanguage(const QByteArray& table);
    void deleteClosedForms();

    std::unique_ptr<LoopbackServer> m_secure;
    std::unique_ptr<LoopbackServer> m_plain;
    // A guarded pointer, so the delete in cleanup does nothing once the form has deleted itself.
    QPointer<FeedbackDialog> m_form;
    QList<Box> m_boxes;
    int m_beeps = 0;
    QTemporaryDir m_programFolder;
};

void TestFeedbackForm::initTestCase()
{
    QVERIFY(m_programFolder.isValid());
    QVERIFY(QDir(m_programFolder.path()).mkdir(QStringLiteral("Languages")));
    // The recorder returns nothing and shows nothing, so no box waits for a user during a send.
    FeedbackDialog::setBoxRecorder(
        [this](QMessageBox::Icon icon, const QString& title, const QString& text) { m_boxes.append({icon, title, text}); });
    FeedbackDialog::setBeepRecorder([this] { ++m_beeps; });
}

void TestFeedbackForm::init()
{
    m_boxes.clear();
    m_beeps = 0;
    m_secure = std::make_unique<LoopbackServer>(LoopbackServer::Scheme::Https);
    m_plain = std::make_unique<LoopbackServer>(LoopbackServer::Scheme::Http);
    // Both servers answer OK by default; a fallback send therefore succeeds at the plain server.
    m_secure->setReply("200 OK", "OK", "text/plain; charset=UTF-8");
    m_plain->setReply("200 OK", "OK", "text/plain; charset=UTF-8");
    // Resets to English so a translated row cannot affect later tests.
    loadLanguage({});
}

void TestFeedbackForm::cleanup()
{
    // The form goes before the servers it may talk to.
    delete m_form;
    m_secure.reset();
    m_plain.reset();
}

QPointer<FeedbackDialog> TestFeedbackForm::makeForm(bool trustSecureServer)
{
    // Both base addresses go to the form, the secure one first, with options left at their
    // defaults.
    FeedbackServer server{m_secure->base(), m_plain->base(), {}};
    // Without the test certificate as an extra CA, the handshake with the local HTTPS server
    // fails; the untrusted fallback row uses this.
    if (trustSecureServer)
        server.options.extraCaCertificates.append(testCertificate().certificate);
    m_form = new FeedbackDialog(identity, server);
    m_form->show();
    return m_form;
}

// Loads a language table into the program folder's language file; an empty table leaves English.
void TestFeedbackForm::loadLanguage(const QByteArray& table)
{
    const QString languages = m_programFolder.filePath(QStringLiteral("Languages"));
    QFile file(languages + QStringLiteral("/Test.lang.txt"));
    // QVERIFY here only returns from this helper, so the calling test continues after a failed
    // write.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QVERIFY(file.write(table) == table.size());
    file.close();
    loadLanguage(table.isEmpty() ? QStringLiteral("none.lang.txt") : QStringLiteral("Test.lang.txt"),
                 ProgramFolder(m_programFolder.filePath(QStringLiteral("quillory"))));
}

void TestFeedbackForm::deleteClosedForms()
{
    // Delivers pending deferred deletes so a closed form's QPointer reads null at once.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestFeedbackForm::choicePanelsShowTheChoice_data()
{
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<bool>("likeChosen");
    QTest::addColumn<bool>("dislikeChosen");

    QTest::newRow("neither at first") << QStringList() << false << false;
    // Panel4 and Image1 are the like panel and its picture, Panel5 and Image2 the dislike ones; a
    // picture click chooses its own panel.
    QTest::newRow("like panel") << QStringList{"Panel4"} << true << false;
    QTest::newRow("like picture") << QStringList{"Image1"} << true << false;
    QTest::newRow("dislike picture") << QStringList{"Image2"} << false << true;
    QTest::newRow("like then dislike") << QStringList{"Panel4", "Panel5"} << false << true;
    QTest::newRow("dislike then like picture") << QStringList{"Panel5", "Image1"} << true << false;
    // A chosen panel clicked again stays chosen.
    QTest::newRow("chosen panel again stays chosen") << QStringList{"Panel4", "Image1", "Panel4"} << true << false;
}

void TestFeedbackForm::choicePanelsShowTheChoice()
{
    QFETCH(QStringList, clicks);
    QFETCH(bool, likeChosen);
    QFETCH(bool, dislikeChosen);

    const QPointer<FeedbackDialog> form = makeForm();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    for (const QString& name : clicks) {
        auto* target = form->findChild<QWidget*>(name);
        QVERIFY2(target, qPrintable(name));
        QTest::mouseClick(target, Qt::LeftButton);
    }

    const QPalette system = QApplication::palette();
    const QList<QPair<TFeedbackChoice*, bool>> panels{{form->Panel4, likeChosen}, {form->Panel5, dislikeChosen}};
    for (const auto& [panel, chosen] : panels) {
        const QPalette look = panel->palette();
        QCOMPARE(panel->isChosen(), chosen);
        // Chosen panels use Highlight and HighlightedText with a sunken frame; unchosen ones use
        // Button and WindowText with a raised frame.
        QCOMPARE(look.color(QPalette::Window), system.color(chosen ? QPalette::Highlight : QPalette::Button));
        QCOMPARE(look.color(QPalette::WindowText),
                 system.color(chosen ? QPalette::HighlightedText : QPalette::WindowText));
        QCOMPARE(panel->frameShadow(), chosen ? QFrame::Sunken : QFrame::Raised);
    }
}

void TestFeedbackForm::escapeClosesTheForm_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");

    // Escape must close the form from the message box, the e-mail box and the send button, with or
    // without Shift or Ctrl.
    QTest::newRow("message box") << "Memo1" << Qt::KeyboardModifiers();
    QTest::newRow("e-mail box with Shift") << "Edit1" << Qt::KeyboardModifiers(Qt::ShiftModifier);
    QTest::newRow("button with Ctrl") << "BitBtn1" << Qt::KeyboardModifiers(Qt::ControlModifier);
}

void TestFeedbackForm::escapeClosesTheForm()
{
    QFETCH(QString, control);
    QFETCH(Qt::KeyboardModifiers, modifiers);

    const QPointer<FeedbackDialog> form = makeForm();
    auto* target = form->findChild<QWidget*>(control);
    QVERIFY(target);
    target->setFocus();
    QTest::keyClick(target, Qt::Key_Escape, modifiers);
    deleteClosedForms();
    QVERIFY(form.isNull());
}

void TestFeedbackForm::enterDoesNotSend()
{
    const QPointer<FeedbackDialog> form = makeForm();
    QTest::keyClicks(form->Memo1, QStringLiteral("first"));
    // Return inserts a line break in the message box; in the e-mail box neither Return nor keypad
    // Enter sends anything.
    QTest::keyClick(form->Memo1, Qt::Key_Return);
    QTest::keyClicks(form->Memo1, QStringLiteral("second"));
    QTest::keyClicks(form->Edit1, QStringLiteral("user@example.com"));
    QTest::keyClick(form->Edit1, Qt::Key_Return);
    QTest::keyClick(form->Edit1, Qt::Key_Enter);

    QCOMPARE(form->Memo1->toPlainText(), QStringLiteral("first\nsecond"));
    QVERIFY(m_secure->requests().isEmpty());
    QVERIFY(m_plain->requests().isEmpty());
    QVERIFY(m_boxes.isEmpty());
    QVERIFY(form->isVisible());
}

void TestFeedbackForm::boxesStopAtTheirLimits()
{
    const QPointer<FeedbackDialog> form = makeForm();

    // A paste is cut at the limit and typing beyond it adds nothing.
    form->Memo1->insertPlainText(QString(10005, QLatin1Char('x')));
    QCOMPARE(form->Memo1->toPlainText().size(), 10000);
    QTest::keyClick(form->Memo1, Qt::Key_A);
    QCOMPARE(form->Memo1->toPlainText(), QString(10000, QLatin1Char('x')));

    // A line break takes the two characters of the CR LF that is sent.
    form->Memo1->setPlainText(QString(9996, QLatin1Char('x')));
    form->Memo1->moveCursor(QTextCursor::End);
    // Traced: 9996 x's plus 'a' make 9997, the break counts two for 9999, 'b' reaches 10000, and
    // "cd" is dropped.
    form->Memo1->insertPlainText(QStringLiteral("a\nbcd"));
    QCOMPARE(form->Memo1->toPlainText(), QString(9996, QLatin1Char('x')) + QStringLiteral("a\nb"));

    // 101 characters typed, 100 kept.
    QTest::keyClicks(form->Edit1, QString(101, QLatin1Char('e')));
    QCOMPARE(form->Edit1->text().size(), 100);
}

void TestFeedbackForm::sendsTheEnteredFeedback_data()
{
    QTest::addColumn<QByteArray>("language");
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("email");
    QTest::addColumn<Fields>("expected");

    // Leading and trailing blanks and line breaks are trimmed from the message before sending.
    QTest::newRow("message only") << QByteArray() << QStringList() << QStringLiteral("  \n Great tool \n\n")
                                  << QString() << feedbackFields(QStringLiteral("Great tool"));
    // The like caption and a lone CR precede the message, inner LFs become CR LF, and the address
    // loses its surrounding spaces and tabs.
    QTest::newRow("like with an address in blanks")
        << QByteArray() << QStringList{"Image1"} << QStringLiteral("Nice\nwork") << QStringLiteral("  a.b+c@mail.example.org \t")
        << feedbackFields(QStringLiteral("I like it!\rNice\r\nwork"), QStringLiteral("a.b+c@mail.example.org"));
    QTest::newRow("dislike after like") << QByteArray() << QStringList{"Panel4", "Panel5"} << QStringLiteral("Slow")
                                        << QString() << feedbackFields(QStringLiteral("I dislike it!\rSlow"));
    // A translated caption is sent as the English text followed by the translation in parentheses.
    QTest::newRow("translated like caption")
        << QByteArray("{I like it!}Mi piace!\r\n") << QStringList{"Panel4"} << QStringLiteral("Bello")
        << QString() << feedbackFields(QStringLiteral("I like it! (Mi piace!)\rBello"));
    // The characters &, =, + and % must arrive unchanged after encoding and decoding.
    QTest::newRow("non-ASCII message")
        << QByteArray() << QStringList() << QStringLiteral("Çok güzel — 日本語 🙂 & a=b+c%")
        << QStringLiteral("x@y.z") << feedbackFields(QStringLiteral("Çok güzel — 日本語 🙂 & a=b+c%"), QStringLiteral("x@y.z"));
}

void TestFeedbackForm::sendsTheEnteredFeedback()
{
    QFETCH(QByteArray, language);
    QFETCH(QStringList, clicks);
    QFETCH(QString, message);
    QFETCH(QString, email);
    QFETCH(Fields, expected);

    loadLanguage(language);
    const QPointer<FeedbackDialog> form = makeForm();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    for (const QString& name : clicks)
        QTest::mouseClick(form->findChild<QWidget*>(name), Qt::LeftButton);
    form->Memo1->setPlainText(message);
    form->Edit1->setText(email);
    // Built just before the click so its timer fires while the form waits.
    CursorProbe probe;
    QTest::mouseClick(form->BitBtn1, Qt::LeftButton);

    QCOMPARE(m_secure->requests().size(), 1);
    const QByteArray request = m_secure->requests().first();
    QVERIFY2(postsToFeedbackPage(request), request.constData());
    QCOMPARE(receivedFields(request), expected);
    QVERIFY(m_plain->requests().isEmpty());
    // A busy cursor shows during the wait, and none remains afterward.
    QCOMPARE(probe.shape, std::optional<Qt::CursorShape>(Qt::BusyCursor));
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    // On success the form closes; the flush then deletes it so the pointer reads null.
    deleteClosedForms();
    QVERIFY(form.isNull());
}

void TestFeedbackForm::onlyAnOkAnswerIsSuccess_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<bool>("success");

    // The answer must equal "OK" after trimming both ends, case included; "OK\nmore", "ok" and an
    // empty body fail.
    QTest::newRow("OK") << QByteArray("OK") << true;
    QTest::newRow("OK and a line break") << QByteArray("OK\r\n") << true;
    QTest::newRow("OK in blanks") << QByteArray(" OK ") << true;
    QTest::newRow("lower case") << QByteArray("ok") << false;
    QTest::newRow("OK and another line") << QByteArray("OK\nmore") << false;
    QTest::newRow("empty") << QByteArray() << false;
}

void TestFeedbackForm::onlyAnOkAnswerIsSuccess()
{
    QFETCH(QByteArray, answer);
    QFETCH(bool, success);

    m_secure->setReply("200 OK", answer, "text/plain; charset=UTF-8");
    const QPointer<FeedbackDialog> form = makeForm();
    QTest::mouseClick(form->Panel5, Qt::LeftButton);
    form->Memo1->setPlainText(QStringLiteral("Message"));
    form->Edit1->setText(QStringLiteral("me@example.com"));
    QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
    deleteClosedForms();

    // An answer, whatever it says, is not a reason to try the plain address.
    QCOMPARE(m_secure->requests().size(), 1);
    QVERIFY(m_plain->requests().isEmpty());
    // One box is shown whether the send succeeds or fails.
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
        QVERIFY(form->Panel5->isChosen());
        QCOMPARE(form->Memo1->toPlainText(), QStringLiteral("Message"));
        QCOMPARE(form->Edit1->text(), QStringLiteral("me@example.com"));
    }
}

void TestFeedbackForm::aFailedSecureRequestFallsBackToPlain_data()
{
    QTest::addColumn<bool>("trusted");
    QTest::addColumn<QByteArray>("secureStatus");
    QTest::addColumn<int>("secureRequests");

    // An error status fails the request even with "OK" in its body.
    QTest::newRow("error status") << true << QByteArray("500 Internal Server Error") << 1;
    QTest::newRow("untrusted certificate") << false << QByteArray("200 OK") << 0;
}

void TestFeedbackForm::aFailedSecureRequestFallsBackToPlain()
{
    QFETCH(bool, trusted);
    QFETCH(QByteArray, secureStatus);
    QFETCH(int, secureRequests);

    // The body is "OK" in every row, so only the status or the handshake can make the secure
    // attempt fail.
    m_secure->setReply(secureStatus, "OK", "text/plain; charset=UTF-8");
    const QPointer<FeedbackDialog> form = makeForm(trusted);
    form->Memo1->setPlainText(QStringLiteral("Hello"));
    QTest::mouseClick(form->BitBtn1, Qt::LeftButton);

    QCOMPARE(m_secure->requests().size(), secureRequests);
    // The plain server must then get exactly one post carrying the same fields, and its OK answer
    // yields a single Success box.
    QCOMPARE(m_plain->requests().size(), 1);
    QVERIFY(postsToFeedbackPage(m_plain->requests().first()));
    QCOMPARE(receivedFields(m_plain->requests().first()), feedbackFields(QStringLiteral("Hello")));
    QCOMPARE(m_boxes.size(), 1);
    QCOMPARE(m_boxes.first().title, QStringLiteral("Success"));
}

void TestFeedbackForm::serversThatNeverAnswerFail()
{
    // With both servers silent the form tries each once, then reports failure by itself, stays
    // open and clears the busy cursor.
    m_secure->setSilent(true);
    m_plain->setSilent(true);
    const QPointer<FeedbackDialog> form = makeForm();
    form->Memo1->setPlainText(QStringLiteral("Anyone there?"));
    QTest::mouseClick(form->BitBtn1, Qt::LeftButton);

    QCOMPARE(m_secure->requests().size(), 1);
    QCOMPARE(m_plain->requests().size(), 1);
    QCOMPARE(m_boxes.size(), 1);
    QCOMPARE(m_boxes.first().text, failureText);
    QVERIFY(form && form->isVisible());
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
}

void TestFeedbackForm::anEmptyMessageOnlyBeeps_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("choice");

    QTest::newRow("empty") << QString() << QString();
    // Blanks, tabs and line breaks alone count as empty even with the like panel chosen.
    QTest::newRow("blanks and line breaks with a like") << QStringLiteral("  \n\t \n ") << QStringLiteral("Panel4");
}

void TestFeedbackForm::anEmptyMessageOnlyBeeps()
{
    QFETCH(QString, message);
    QFETCH(QString, choice);

    const QPointer<FeedbackDialog> form = makeForm();
    if (!choice.isEmpty())
        QTest::mouseClick(form->findChild<QWidget*>(choice), Qt::LeftButton);
    form->Memo1->setPlainText(message);
    // An invalid address and focus in the e-mail box show that the empty-message check comes first
    // and moves focus to the message box.
    form->Edit1->setText(QStringLiteral("not an address"));
    form->Edit1->setFocus();
    QTest::mouseClick(form->BitBtn1, Qt::LeftButton);

    QCOMPARE(m_beeps, 1);
    QCOMPARE(form->focusWidget(), form->Memo1);
    QVERIFY(m_boxes.isEmpty());
    QCOMPARE(m_secure->requests().size() + m_plain->requests().size(), 0);
    QVERIFY(form->isVisible());
}

void TestFeedbackForm::anInvalidAddressIsRefused_data()
{
    QTest::addColumn<QString>("email");

    // An address without a dot after the @ is refused, and so is one ending in a dot once its
    // blanks are trimmed.
    QTest::newRow("no dot after @") << QStringLiteral("user@localhost");
    QTest::newRow("ends in a dot, in blanks") << QStringLiteral("  user@example.com. ");
}

void TestFeedbackForm::anInvalidAddressIsRefused()
{
    QFETCH(QString, email);

    const QPointer<FeedbackDialog> form = makeForm();
    form->Memo1->setPlainText(QStringLiteral("Message"));
    form->Edit1->setText(email);
    QTest::mouseClick(form->BitBtn1, Qt::LeftButton);

    QCOMPARE(m_boxes.size(), 1);
    QCOMPARE(m_boxes.first().icon, QMessageBox::Critical);
    QCOMPARE(m_boxes.first().title, QStringLiteral("Failure"));
    QCOMPARE(m_boxes.first().text, QStringLiteral("Invalid e-mail address!"));
    // Focus goes to the e-mail box for correction, with no beep and nothing sent.
    QCOMPARE(form->focusWidget(), form->Edit1);
    QCOMPARE(m_beeps, 0);
    QCOMPARE(m_secure->requests().size() + m_plain->requests().size(), 0);
    QVERIFY(form->isVisible());
}

QTEST_MAIN(TestFeedbackForm)
#include "test_feedbackdialog.moc"
