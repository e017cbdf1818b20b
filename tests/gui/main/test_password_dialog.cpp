/*
 * Checks PasswordDialog offscreen under QtTest: the texts and masking of a dialog built directly,
 * what ask() returns after typing and OK, Enter, Cancel or Escape, and the translated texts once a
 * German language file is loaded. Controls are reached by object name through namedChild, so
 * renaming a control in the dialog breaks these lookups. The simulated user has to be queued with
 * whenOpen before ask() is called, because the test's own code does not run again until ask()
 * returns. The language test runs last since nothing unloads the loaded language.
 */
#include "gui/main/PasswordDialog.h"
#include "i18n/Translation.h"
#include "support/NamedChild.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace {

// The dialog's controls, found by their object names.
QLabel* messageLabel(const PasswordDialog& dialog)
{
    return namedChild<QLabel>(dialog, "messageLabel");
}

QLabel* fileLabel(const PasswordDialog& dialog)
{
    return namedChild<QLabel>(dialog, "fileLabel");
}

QLineEdit* passwordEdit(const PasswordDialog& dialog)
{
    return namedChild<QLineEdit>(dialog, "passwordEdit");
}

QDialogButtonBox* buttons(const PasswordDialog& dialog)
{
    return namedChild<QDialogButtonBox>(dialog, "buttons");
}

} // namespace

// The password dialog offscreen: its texts, in English and in a shipped language, and its answers when the
// user types and presses OK or Cancel.
class TestPasswordDialog : public QObject
{
    Q_OBJECT

private slots:
    void showsTheFileNameAsPlainTextAndMasksThePassword();
    void answersWithWhatWasTyped_data();
    void answersWithWhatWasTyped();
    // Last: the language stays loaded for the rest of the process.
    void speaksTheUsersLanguage();

private:
    // Answers the dialog that ask() opens, once its event loop runs.
    static void whenOpen(const std::function<void(PasswordDialog&)>& answer)
    {
        // A zero-delay single shot runs on the next pass of an event loop, which here is the one
        // ask() runs for its dialog. The dialog is found as the active modal widget, so if that
        // widget is no PasswordDialog the cast gives null and QVERIFY fails; inside the lambda
        // QVERIFY returns only from the lambda, skipping the answer.
        QTimer::singleShot(0, [answer] {
            auto* dialog = qobject_cast<PasswordDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            answer(*dialog);
        });
    }
};

void TestPasswordDialog::showsTheFileNameAsPlainTextAndMasksThePassword()
{
    // The name holds tags, an entity and an image tag. The label must show the part after the
    // folder exactly as written, so "/tmp/<b>report<b> &amp; <img src=x>.pdf" must become
    // "<b>report<b> &amp; <img src=x>.pdf", with nothing rendered as HTML.
    const QString markup = QStringLiteral("/tmp/<b>report<b> &amp; <img src=x>.pdf");
    // false expects the "protected" message and true the "wrong password" message; every other
    // text is the same in both rounds.
    for (const bool wasWrong : {false, true}) {
        PasswordDialog dialog(markup, wasWrong);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Password"));
        QCOMPARE(messageLabel(dialog)->text(),
                 wasWrong ? QStringLiteral("The password is wrong. Enter it again:")
                          : QStringLiteral("This PDF file is protected by a password:"));
        QCOMPARE(fileLabel(dialog)->text(), QStringLiteral("<b>report<b> &amp; <img src=x>.pdf"));
        QCOMPARE(fileLabel(dialog)->textFormat(), Qt::PlainText);
        QCOMPARE(messageLabel(dialog)->textFormat(), Qt::PlainText);
        QCOMPARE(passwordEdit(dialog)->echoMode(), QLineEdit::Password);
        QCOMPARE(buttons(dialog)->button(QDialogButtonBox::Ok)->text(), QStringLiteral("OK"));
        QCOMPARE(buttons(dialog)->button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Cancel"));
        // The dialog is laid out: every control lies inside it, the field below the name.
        dialog.show();
        // Geometry and focus only mean something once the window is really shown.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        for (QWidget* control : std::initializer_list<QWidget*>{messageLabel(dialog), fileLabel(dialog),
                                                                passwordEdit(dialog), buttons(dialog)})
            QVERIFY(dialog.rect().contains(control->geometry()));
        // The field starts at or below the last pixel row of the file name, so the two never
        // overlap.
        QVERIFY(fileLabel(dialog)->geometry().bottom() <= passwordEdit(dialog)->geometry().top());
        // Focus starts in the password field, so typing reaches it without a click first.
        QVERIFY(passwordEdit(dialog)->hasFocus());
    }
}

void TestPasswordDialog::answersWithWhatWasTyped_data()
{
    // typed is the text entered, accept picks OK or Enter over Cancel or Escape, and byKey picks a
    // key on the field over a button click.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accept");
    QTest::addColumn<bool>("byKey");
    QTest::newRow("OK") << QStringLiteral("s3cret w0rd!") << true << false;
    QTest::newRow("Enter") << QStringLiteral("1234") << true << true;
    // An empty password is still an answer: ask() must return a value holding an empty string, not
    // an empty optional.
    QTest::newRow("an empty password") << QString() << true << false;
    QTest::newRow("Cancel") << QStringLiteral("typed, then cancelled") << false << false;
    QTest::newRow("Escape") << QStringLiteral("1234") << false << true;
}

void TestPasswordDialog::answersWithWhatWasTyped()
{
    QFETCH(QString, typed);
    QFETCH(bool, accept);
    QFETCH(bool, byKey);
    whenOpen([=](PasswordDialog& dialog) {
        QTest::keyClicks(passwordEdit(dialog), typed);
        if (byKey)
            QTest::keyClick(passwordEdit(dialog), accept ? Qt::Key_Return : Qt::Key_Escape);
        else
            buttons(dialog)->button(accept ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
    });
    // The answer was queued above; an empty optional means the dialog was cancelled.
    const std::optional<QString> answer = PasswordDialog::ask(nullptr, QStringLiteral("/tmp/a.pdf"), false);
    QCOMPARE(answer.has_value(), accept);
    if (accept)
        QCOMPARE(*answer, typed);
}

void TestPasswordDialog::speaksTheUsersLanguage()
{
    // The language file is looked up in the program folder under PROGRAM_DIR.
    loadLanguageFile(QStringLiteral("German.lang.txt"),
                     ProgramFolder(QStringLiteral(PROGRAM_DIR) + QStringLiteral("/quillory")));
    PasswordDialog dialog(QStringLiteral("a.pdf"), true);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Passwort"));
    QCOMPARE(messageLabel(dialog)->text(), QStringLiteral("Das Passwort ist falsch. Geben Sie es erneut ein:"));
    QCOMPARE(buttons(dialog)->button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Abbrechen"));
    // A temporary dialog lives until the end of the full expression, so the label it owns is still
    // alive when text() is read.
    QCOMPARE(messageLabel(PasswordDialog(QStringLiteral("a.pdf"), false))->text(),
             QStringLiteral("Diese PDF-Datei ist durch ein Passwort geschützt:"));
}

QTEST_MAIN(TestPasswordDialog)
#include "test_password_dialog.moc"
