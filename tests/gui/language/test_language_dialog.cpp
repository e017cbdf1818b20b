/*
 * Exercises the language dialog against a throwaway program folder inside a temporary directory.
 * Each test writes language files there and builds the dialog through makeDialog. The dialog is
 * wired to a URL opener that only records, to callbacks that record the stored file name and count
 * terminate calls, and to a MessageBox hook that answers questions with the member answer and
 * collects critical errors. Tests then drive the combo box, buttons and keys, and check the
 * captions, the translator list, the restart script and the flags. init clears the folder and all
 * recorded state before each test.
 */
#include "gui/common/MessageBox.h"
#include "gui/language/FlagPictures.h"
#include "gui/language/LanguageDialog.h"
#include "i18n/Translation.h"
#include "i18n/UserLanguage.h"
#include "platform/UrlOpener.h"
#include "support/NamedChild.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

namespace {

// Notes each URL instead of opening it and reports success, so tests can compare the whole list of
// opened links.
class RecordingOpener : public UrlOpener
{
public:
    bool open(const QUrl& url) override
    {
        opened << url;
        return true;
    }
    QList<QUrl> opened;
};

// Keeps the combo's item order, so a comparison checks both which languages are listed and how
// they are sorted.
QStringList entries(const QComboBox* combo)
{
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}

// Gives an empty array when the file cannot be opened, which the restart test's polling loop
// treats as not yet written.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Whether no pixel of the first 16 columns differs from the background.
bool flagAreaBlank(const QImage& image, QRgb background)
{
    // Reads every row but only columns 0 to 15, so the image must be at least 16 pixels wide; both
    // calls below pass 120- and 104-pixel-wide images.
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < 16; ++x) {
            if (image.pixel(x, y) != background)
                return false;
        }
    }
    return true;
}

// The dialog's controls, found by their object names.
QLabel* languageLabel(const LanguageDialog& dialog)
{
    return namedChild<QLabel>(dialog, "languageLabel");
}

QComboBox* languageBox(const LanguageDialog& dialog)
{
    return namedChild<QComboBox>(dialog, "languageBox");
}

QLabel* translatorsLabel(const LanguageDialog& dialog)
{
    return namedChild<QLabel>(dialog, "translatorsLabel");
}

QPlainTextEdit* translatorsView(const LanguageDialog& dialog)
{
    return namedChild<QPlainTextEdit>(dialog, "translatorsView");
}

QLabel* contributeLink(const LanguageDialog& dialog)
{
    return namedChild<QLabel>(dialog, "contributeLink");
}

QPushButton* okButton(const LanguageDialog& dialog)
{
    return namedChild<QPushButton>(dialog, "okButton");
}

QPushButton* cancelButton(const LanguageDialog& dialog)
{
    return namedChild<QPushButton>(dialog, "cancelButton");
}

} // namespace

class LanguageDialogTest : public QObject
{
    Q_OBJECT

private:
    // A program folder whose path holds a blank and a single quote, with its data folder inside it.
    QString programPath() const { return dir.filePath(QStringLiteral("Quill'ory dir")); }
    QString languages() const { return programPath() + QStringLiteral("/Languages"); }
    // Ends in a slash so tests can append file names such as start.sh directly.
    QString dataFolder() const { return programPath() + QLatin1Char('/'); }
    // The restart script must exec this exact path, quoting included.
    QString executable() const { return programPath() + QStringLiteral("/quillory"); }

    // Creates the folder each time and truncates the file, so a data row can overwrite a file from
    // an earlier row.
    void writeLanguage(const QString& name, const QByteArray& bytes)
    {
        QDir().mkpath(languages());
        QFile file(languages() + QLatin1Char('/') + name);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    // German and French, with German as the user's language.
    void writeGermanAndFrench()
    {
        // Code 1031 is the value initTestCase returns as the interface language, and it maps to
        // German.lang.txt, which is why German comes up as the loaded entry.
        writeLanguage(QStringLiteral("LanguageCodes.csv"), "1031,German.lang.txt\r\n1036,French.lang.txt\r\n");
        // The literals are split after each hex escape because "\xA4che" would be read as one
        // longer escape, since c and e are hex digits.
        writeLanguage(
            QStringLiteral("German.lang.txt"),
            "{INFO:Translated By}Hans\n{Language}Sprache\n{User Interface Language:}Sprache der Oberfl\xC3\xA4"
            "che:\n"
            "{Translated by:}\xC3\x9C"
            "bersetzt von:\n{Cancel}Abbrechen\n"
            "{Contribute to Translation}<b>Mithelfen</b>\n");
        // Two comma-separated names, which the translator view shows on separate lines.
        writeLanguage(QStringLiteral("French.lang.txt"), "{INFO:Translated By}Marie, Luc\n{Language}Langue\n");
    }

    std::unique_ptr<LanguageDialog> makeDialog()
    {
        // Loads the language with an empty name before building the dialog, so the captions the
        // dialog shows come from this load.
        loadLanguageFile(QString(), ProgramFolder(executable()));
        // The host given here is what the contribute link's URL is built from, and the opener
        // receives the link clicks.
        AppContext context{ProgramFolder(executable()), dir.path(), QStringLiteral("vendor.test"), &opener, {}};
        auto dialog =
            std::make_unique<LanguageDialog>(context, dataFolder(), [this](const QString& name) { stored << name; });
        // Counts terminate calls instead of letting the dialog end the test process.
        dialog->setTerminate([this] { ++terminated; });
        dialog->show();
        return dialog;
    }

    void choose(LanguageDialog& dialog, const QString& entry)
    {
        // findText gives -1 for a missing text, and setCurrentIndex(-1) leaves no entry selected,
        // so callers pass only listed entries.
        languageBox(dialog)->setCurrentIndex(languageBox(dialog)->findText(entry));
    }

    QTemporaryDir dir;
    RecordingOpener opener;
    QStringList stored;
    int terminated = 0;
    QStringList errors;
    // The questions the dialog asked, and the answer the user gives to each.
    QList<MessageBox::Shown> questions;
    QMessageBox::StandardButton answer = QMessageBox::No;

private slots:
    void initTestCase()
    {
        setUserInterfaceLanguageSource([] { return quint16(1031); });
        // Critical boxes are recorded as errors and acknowledged with Ok; every other box counts
        // as a question and gets the current answer.
        MessageBox::setTestHook([this](const MessageBox::Shown& box) {
            if (box.icon == QMessageBox::Critical) {
                errors << box.text;
                return QMessageBox::Ok;
            }
            questions << box;
            return answer;
        });
    }

    void init()
    {
        // Only the program folder is rebuilt, so each test starts with no language files or
        // scripts while the temporary directory itself lives for the whole run.
        QDir(programPath()).removeRecursively();
        QDir().mkpath(programPath());
        stored.clear();
        terminated = 0;
        errors.clear();
        questions.clear();
        answer = QMessageBox::No;
        opener.opened.clear();
    }

    void onlyEnglishWithoutLanguageFiles()
    {
        auto dialog = makeDialog();
        QCOMPARE(entries(languageBox(*dialog)), QStringList{"English"});
        QCOMPARE(languageBox(*dialog)->currentIndex(), 0);
        QCOMPARE(translatorsView(*dialog)->toPlainText(), QString("Kalvaro"));
        QCOMPARE(dialog->windowTitle(), QString("Language"));

        // Were the dialog to ask, this answer would keep it open.
        answer = QMessageBox::No;
        QTest::mouseClick(okButton(*dialog), Qt::LeftButton);
        QVERIFY(!dialog->isVisible());
        QVERIFY(questions.isEmpty());
        QVERIFY(stored.isEmpty());
        QCOMPARE(terminated, 0);
    }

    // The expected order puts "arabic" before "ChineseSimplified" before "English", so sorting
    // must ignore letter case: a case-sensitive order would put the lowercase 'a' (97) after 'C'
    // (67) and 'E'. Empty files still produce entries.
    void showsTheLoadedLanguage()
    {
        writeGermanAndFrench();
        writeLanguage(QStringLiteral("arabic.lang.txt"), "");
        writeLanguage(QStringLiteral("ChineseSimplified.lang.txt"), "");
        auto dialog = makeDialog();
        QCOMPARE(entries(languageBox(*dialog)),
                 (QStringList{"arabic", "ChineseSimplified", "English", "French", "German"}));
        QCOMPARE(languageBox(*dialog)->currentText(), QString("German"));
        QCOMPARE(dialog->windowTitle(), QString("Sprache"));
        QCOMPARE(languageLabel(*dialog)->text(),
                 QString::fromUtf8("Sprache der Oberfl\xC3\xA4"
                                   "che:"));
        QCOMPARE(translatorsLabel(*dialog)->text(),
                 QString::fromUtf8("\xC3\x9C"
                                   "bersetzt von:"));
        QCOMPARE(okButton(*dialog)->text(), QString("OK"));
        QCOMPARE(cancelButton(*dialog)->text(), QString("Abbrechen"));
        // A caption from a file is shown as it is written, never as markup.
        QCOMPARE(contributeLink(*dialog)->text(), QString("<b>Mithelfen</b>"));
        QCOMPARE(contributeLink(*dialog)->textFormat(), Qt::PlainText);
        QCOMPARE(translatorsView(*dialog)->toPlainText(), QString("Hans"));
    }

    void okOnTheInitialEntryClosesWithoutAsking()
    {
        writeGermanAndFrench();
        auto dialog = makeDialog();
        // Leaving the initial entry and coming back to it counts as no change.
        choose(*dialog, "French");
        choose(*dialog, "German");
        answer = QMessageBox::No;
        QTest::mouseClick(okButton(*dialog), Qt::LeftButton);
        QVERIFY(!dialog->isVisible());
        QVERIFY(questions.isEmpty());
        QVERIFY(stored.isEmpty());
    }

    void noKeepsTheDialogOpen()
    {
        writeGermanAndFrench();
        auto dialog = makeDialog();
        choose(*dialog, "French");
        answer = QMessageBox::No;
        QTest::mouseClick(okButton(*dialog), Qt::LeftButton);
        QCOMPARE(questions.size(), 1);
        QCOMPARE(questions[0].icon, QMessageBox::Question);
        QCOMPARE(questions[0].title, QString("Confirmation"));
        QCOMPARE(questions[0].text, QString("Restart Application?"));
        QCOMPARE(questions[0].buttons, QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(questions[0].captions, (QStringList{"Yes", "No"}));
        QVERIFY(dialog->isVisible());
        QCOMPARE(languageBox(*dialog)->currentText(), QString("French"));
        QVERIFY(stored.isEmpty());
        // Answering No must not leave a restart script behind either.
        QVERIFY(!QFile::exists(dataFolder() + "start.sh"));
        QCOMPARE(terminated, 0);
    }

    void yesStoresTheChoiceAndRestarts()
    {
        writeGermanAndFrench();
        // The program that the script starts again notes where it was started.
        QFile program(executable());
        QVERIFY(program.open(QIODevice::WriteOnly));
        program.write("#!/bin/sh\npwd > restarted.txt\n");
        program.close();
        QVERIFY(program.setPermissions(program.permissions() | QFileDevice::ExeOwner));

        // The script is the user's alone whatever the umask, and /bin/sh runs it without an execute bit.
        const mode_t oldMask = umask(0);
        auto dialog = makeDialog();
        choose(*dialog, "French");
        answer = QMessageBox::Yes;
        QTest::mouseClick(okButton(*dialog), Qt::LeftButton);
        umask(oldMask);
        struct stat status = {};
        QCOMPARE(stat(QFile::encodeName(dataFolder() + "start.sh").constData(), &status), 0);
        // Only the permission bits, including setuid, setgid and sticky, are compared; the
        // file-type bits are masked off.
        QCOMPARE(status.st_mode & 07777, mode_t(0600));
        QCOMPARE(stored, QStringList{"French.lang.txt"});
        QCOMPARE(terminated, 1);
        QVERIFY(!dialog->isVisible());
        QVERIFY(errors.isEmpty());
        // The path is single-quoted so the blank stays inside one word, and the quote in the name
        // becomes '\'' (close the quote, add an escaped quote, reopen), so "Quill'ory dir" is
        // written as 'Quill'\''ory dir'.
        const QByteArray expected = "#!/bin/sh\n"
                                    "echo This file was created automatically to restart the program.\n"
                                    "echo It is safe to delete this file.\n"
                                    "sleep 1\n"
                                    "exec '"
            + dir.path().toLocal8Bit() + "/Quill'\\''ory dir/quillory'\n";
        QCOMPARE(readAll(dataFolder() + "start.sh"), expected);
        // The restart runs asynchronously and the script sleeps one second first, so the file is
        // polled for up to 20000 ms.
        QTRY_VERIFY_WITH_TIMEOUT(!readAll(dataFolder() + "restarted.txt").isEmpty(), 20000);
        QCOMPARE(readAll(dataFolder() + "restarted.txt").trimmed(), programPath().toLocal8Bit());
    }

    void aStepRefusedBeforeTheRestartKeepsTheDialogOpen()
    {
        writeGermanAndFrench();
        auto dialog = makeDialog();
        // The step runs after the user agreed to the restart, and its refusal stops everything else.
        int asked = 0;
        dialog->setBeforeRestart([&] {
            // One recorded question at call time shows the step ran after the restart question,
            // not before it.
            asked = questions.size();
            return false;
        });
        choose(*dialog, "French");
        answer = QMessageBox::Yes;
        QTest::mouseClick(okButton(*dialog), Qt::LeftButton);
        QCOMPARE(asked, 1);
        QVERIFY(dialog->isVisible());
        QVERIFY(stored.isEmpty());
        QVERIFY(!QFile::exists(dataFolder() + "start.sh"));
        QCOMPARE(terminated, 0);
    }

    void aScriptThatCannotBeWrittenKeepsTheDialogOpen()
    {
        writeGermanAndFrench();
        // A directory in place of the script makes the write fail, and the error must name the
        // file.
        QVERIFY(QDir().mkpath(dataFolder() + "start.sh"));
        auto dialog = makeDialog();
        choose(*dialog, "French");
        answer = QMessageBox::Yes;
        QTest::mouseClick(okButton(*dialog), Qt::LeftButton);
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors[0].contains("start.sh"), qPrintable(errors[0]));
        QVERIFY(dialog->isVisible());
        QCOMPARE(terminated, 0);
    }

    // Each row gives the entry to select, the bytes of its file, whether to delete that file after
    // the dialog is built, and the expected translator text.
    void translatorBox_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("removeFile");
        QTest::addColumn<QString>("shown");

        // " Anna de Vries ,\tBob  " is split at the comma and each part trimmed, so it becomes
        // "Anna de Vries" and "Bob", one per line.
        QTest::newRow("two names, each trimmed")
            << "Dutch" << QByteArray("{INFO:Translated By} Anna de Vries ,\tBob  \n") << false << "Anna de Vries\nBob";
        QTest::newRow("no line: the key itself")
            << "Dutch" << QByteArray("{Other}x\n") << false << "INFO:Translated By";
        QTest::newRow("nothing after the brace") << "Dutch" << QByteArray("{INFO:Translated By}\n") << false << "";
        // The entry is listed because the file existed at construction, but reading it on
        // selection fails.
        QTest::newRow("a file that cannot be read")
            << "Dutch" << QByteArray("{INFO:Translated By}Anna\n") << true << "";
        // English shows the built-in name even when an English.lang.txt file exists.
        QTest::newRow("English reads no file")
            << "English" << QByteArray("{INFO:Translated By}Someone\n") << false << "Kalvaro";
    }

    void translatorBox()
    {
        QFETCH(QString, entry);
        QFETCH(QByteArray, file);
        QFETCH(bool, removeFile);
        QFETCH(QString, shown);
        writeLanguage(QStringLiteral("Greek.lang.txt"), "{INFO:Translated By}Eleni\n");
        writeLanguage(entry + ".lang.txt", file);
        auto dialog = makeDialog();
        if (removeFile)
            QVERIFY(QFile::remove(languages() + '/' + entry + ".lang.txt"));
        // Selecting Greek first guarantees that choosing the entry is a real change, even for
        // English, which may already be current.
        choose(*dialog, "Greek");
        choose(*dialog, entry);
        QCOMPARE(translatorsView(*dialog)->toPlainText(), shown);
    }

    void closingChangesNothing_data()
    {
        // 0 clicks Cancel, 1 presses Escape, 2 closes the window.
        QTest::addColumn<int>("way");
        QTest::newRow("Cancel") << 0;
        QTest::newRow("Esc") << 1;
        QTest::newRow("close box") << 2;
    }

    void closingChangesNothing()
    {
        QFETCH(int, way);
        writeGermanAndFrench();
        auto dialog = makeDialog();
        choose(*dialog, "French");
        // With Yes as the answer, any question would have led to a restart, so an empty question
        // list shows none was asked.
        answer = QMessageBox::Yes;
        if (way == 0)
            QTest::mouseClick(cancelButton(*dialog), Qt::LeftButton);
        else if (way == 1)
            QTest::keyClick(languageBox(*dialog), Qt::Key_Escape);
        else
            dialog->close();
        QVERIFY(!dialog->isVisible());
        QCOMPARE(dialog->result(), int(QDialog::Rejected));
        QVERIFY(stored.isEmpty());
        QCOMPARE(terminated, 0);
        QVERIFY(questions.isEmpty());
    }

    void theLinkOpensTheTranslationPage()
    {
        auto dialog = makeDialog();
        QCOMPARE(contributeLink(*dialog)->toolTip(), QString("https://vendor.test/translation/"));
        QTest::mouseClick(contributeLink(*dialog), Qt::LeftButton);
        QCOMPARE(opener.opened, QList<QUrl>{QUrl("https://vendor.test/translation/")});
        // The keyboard reaches it too, after the names of the translators, and Space opens it.
        dialog->show();
        // Focus and key events reach the widgets only once the window is active.
        QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
        translatorsView(*dialog)->setFocus();
        // Tab must move focus out of the view rather than be typed into it, landing on the link
        // next.
        QTest::keyClick(translatorsView(*dialog), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), contributeLink(*dialog));
        QTest::keyClick(contributeLink(*dialog), Qt::Key_Space);
        QCOMPARE(opener.opened.size(), 2);
    }

    void entriesAreDrawnWithTheirFlags_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("blank");
        QTest::newRow("a language of the table") << "German" << false;
        QTest::newRow("English") << "English" << false;
        // Flags are matched by the exact entry text, so "german" gets no picture.
        QTest::newRow("letter case counts") << "german" << true;
        QTest::newRow("any other text") << "Klingon" << true;
    }

    void entriesAreDrawnWithTheirFlags()
    {
        QFETCH(QString, entry);
        QFETCH(bool, blank);
        // An empty file is enough to make the entry appear in the list.
        writeLanguage(entry + ".lang.txt", "");
        auto dialog = makeDialog();
        // Paints the entry's row into a 120 by 18 image with the combo's own delegate; columns 0
        // to 15 are where a flag would be.
        const QModelIndex index = languageBox(*dialog)->model()->index(languageBox(*dialog)->findText(entry), 0);
        QStyleOptionViewItem option;
        option.initFrom(languageBox(*dialog)->view());
        option.rect = QRect(0, 0, 120, 18);
        QImage image(option.rect.size(), QImage::Format_RGB32);
        QPainter painter(&image);
        languageBox(*dialog)->itemDelegate()->paint(&painter, option, index);
        painter.end();
        QCOMPARE(flagAreaBlank(image, option.palette.base().color().rgb()), blank);
        // The text starts beside the picture.
        QVERIFY(!flagAreaBlank(image.copy(16, 0, 104, 18), option.palette.base().color().rgb()));
    }

    void everyShippedLanguageHasAFlag()
    {
        // Checks the language files in the program's source folder named by PROGRAM_DIR, so a
        // newly added translation without a flag fails here.
        const QStringList files =
            QDir(QStringLiteral(PROGRAM_DIR) + "/Languages").entryList({QStringLiteral("*.lang.txt")}, QDir::Files);
        QVERIFY(!files.isEmpty());
        for (const QString& file : files) {
            const QString name = languageNameOf(file);
            // A picture name of "xx" counts as having no flag, and the check also demands a 16 by
            // 16 picture with a fully opaque centre pixel.
            QVERIFY2(flagPictureName(name) != "xx", qPrintable(name));
            const QImage picture = flagPicture(name).toImage();
            QCOMPARE(picture.size(), QSize(16, 16));
            QVERIFY2(picture.pixelColor(8, 8).alpha() == 255, qPrintable(name));
        }
    }
};

// Creates the application object and runs every private slot in order; the moc include is required
// because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(LanguageDialogTest)
#include "test_language_dialog.moc"
