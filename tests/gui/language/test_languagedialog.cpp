/*
 * Drives the language dialog against a temporary program folder whose Languages folder each test
 * fills with a code table and translation files, then reads back the entries, captions, translator
 * box and restart script the dialog produces. makeForm loads the language first, then builds the
 * dialog with a recording URL opener, a callback that records the language file stored, and a
 * terminate hook that counts its calls. Message-box answers are queued through MessageDialogs and
 * error boxes go to ErrorBox's recorder, so no test waits on a real box. init empties the program
 * folder and every record before each test.
 */
#include "gui/common/ErrorBox.h"
#include "gui/common/MessageDialogs.h"
#include "gui/language/FlagPictures.h"
#include "gui/language/LanguageDialog.h"
#include "i18n/Translation.h"
#include "i18n/UserLanguage.h"
#include "platform/UrlOpener.h"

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

namespace {

// Takes the platform opener's place: each URL is appended to opened and reported as opened, so a
// test can check what a click would have launched without launching anything.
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

// Collects every item's text in the combo box's order, so a whole list can be checked with one
// QCOMPARE.
QStringList entries(const QComboBox* combo)
{
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}

// A file that cannot be opened reads as an empty array, so a missing file and an empty one compare
// the same; the restart test relies on this while it polls for restarted.txt.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Whether no pixel of the first 16 columns differs from the background.
bool flagAreaBlank(const QImage& image, QRgb background)
{
    // Scans row by row and stops at the first pixel that differs, so a single painted pixel in the
    // 16 columns makes the area count as not blank.
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < 16; ++x) {
            if (image.pixel(x, y) != background)
                return false;
        }
    }
    return true;
}

} // namespace

// Every slot runs against a fresh program folder inside dir; the private helpers build the paths
// the dialog looks in and the files it reads.
class TranslateFormTest : public QObject
{
    Q_OBJECT

private:
    // A program folder whose path holds a blank and a single quote, with its data folder inside it.
    QString programPath() const { return dir.filePath(QStringLiteral("Quill'ory dir")); }
    // The dialog looks for its translation files and the code table in this folder.
    QString languages() const { return programPath() + QStringLiteral("/Languages"); }
    // Carries a trailing slash, so tests join file names to it directly, as in dataFolder() +
    // "start.sh".
    QString dataFolder() const { return programPath() + QLatin1Char('/'); }
    // Only the restart test writes a file here; the other tests just hand its path to
    // ProgramFolder.
    QString executable() const { return programPath() + QStringLiteral("/quillory"); }

    // Creates the Languages folder on first use and truncates an earlier file of the same name. A
    // QVERIFY failure here returns from this helper only, so the calling test goes on and fails
    // later on what it finds.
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
        // Maps numeric language codes to file names; 1031 is the code initTestCase makes the
        // user-interface source report.
        writeLanguage(QStringLiteral("LanguageCodes.csv"), "1031,German.lang.txt\r\n1036,French.lang.txt\r\n");
        // Each line is a key in braces followed by its text; the Contribute line carries markup so
        // the caption test can show it stays plain text.
        writeLanguage(QStringLiteral("German.lang.txt"),
                      "{INFO:Translated By}Hans\n{Language}Sprache\n{User Interface Language:}Sprache der Oberfl\xC3\xA4" "che:\n"
                      "{Translated by:}\xC3\x9C" "bersetzt von:\n{Cancel}Abbrechen\n"
                      "{Contribute to Translation}<b>Mithelfen</b>\n");
        // French holds two translators separated by a comma and only a Language caption.
        writeLanguage(QStringLiteral("French.lang.txt"), "{INFO:Translated By}Marie, Luc\n{Language}Langue\n");
    }

    // The language is loaded before the dialog is built, so its captions come from what is loaded
    // here: with the German files present and the user source at 1031, the title becomes Sprache.
    std::unique_ptr<LanguageDialog> makeForm()
    {
        loadLanguage(QString(), ProgramFolder(executable()));
        // dir.path() is the user data folder and &opener receives the link label's clicks; the
        // last member is left at its default.
        AppContext context{ProgramFolder(executable()), dir.path(), QStringLiteral("vendor.test"), &opener, {}};
        // Records the file name the dialog stores, for example French.lang.txt after a confirmed
        // restart.
        auto form = std::make_unique<LanguageDialog>(context, dataFolder(),
                                                     [this](const QString& name) { stored << name; });
        // A confirmed restart must call this exactly once; every other path leaves terminated at
        // zero.
        form->setTerminate([this] { ++terminated; });
        // Shown, so isVisible() afterwards tells whether a button closed the dialog.
        form->show();
        return form;
    }

    // findText gives -1 for an entry that is not listed, and setCurrentIndex(-1) clears the
    // selection rather than failing, so tests pass only entries the folder provides.
    void choose(LanguageDialog& form, const QString& entry)
    {
        form.ComboBox1->setCurrentIndex(form.ComboBox1->findText(entry));
    }

    // Deleted with its contents when the test object is destroyed, at the end of the run.
    QTemporaryDir dir;
    RecordingOpener opener;
    QStringList stored;
    int terminated = 0;
    // Texts the ErrorBox recorder captured during the current test.
    QStringList errors;

private slots:
    // Runs once: the user's interface language is fixed at 1031 and error boxes are recorded
    // instead of shown.
    void initTestCase()
    {
        setUserInterfaceLanguageSource([] { return quint16(1031); });
        ErrorBox::setRecorder([this](const QString& text) { errors << text; });
    }

    // Runs before each test: deleting and recreating the folder keeps language files and start.sh
    // from an earlier test out of the next.
    void init()
    {
        QDir(programPath()).removeRecursively();
        QDir().mkpath(programPath());
        stored.clear();
        terminated = 0;
        errors.clear();
        opener.opened.clear();
    }

    // Without a Languages folder English is the only entry, the translator box shows Kalvaro and
    // the title keeps its English text.
    void onlyEnglishWithoutLanguageFiles()
    {
        auto form = makeForm();
        QCOMPARE(entries(form->ComboBox1), QStringList{"English"});
        QCOMPARE(form->ComboBox1->currentIndex(), 0);
        QCOMPARE(form->RichEdit1->toPlainText(), QString("Kalvaro"));
        QCOMPARE(form->windowTitle(), QString("Language"));

        // Were the dialog to ask, this answer would keep it open.
        MessageDialogs::setNextAnswer(QMessageBox::No);
        QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
        QVERIFY(!form->isVisible());
        QVERIFY(stored.isEmpty());
        QCOMPARE(terminated, 0);
    }

    // Entries are the file names without .lang.txt plus English, in an order that ignores letter
    // case, so arabic comes before ChineseSimplified.
    void showsTheLoadedLanguage()
    {
        writeGermanAndFrench();
        writeLanguage(QStringLiteral("arabic.lang.txt"), "");
        writeLanguage(QStringLiteral("ChineseSimplified.lang.txt"), "");
        auto form = makeForm();
        QCOMPARE(entries(form->ComboBox1),
                 (QStringList{"arabic", "ChineseSimplified", "English", "French", "German"}));
        QCOMPARE(form->ComboBox1->currentText(), QString("German"));
        QCOMPARE(form->windowTitle(), QString("Sprache"));
        QCOMPARE(form->Label1->text(), QString::fromUtf8("Sprache der Oberfl\xC3\xA4" "che:"));
        QCOMPARE(form->Label2->text(), QString::fromUtf8("\xC3\x9C" "bersetzt von:"));
        // The German file has no OK key, so that button keeps its English caption.
        QCOMPARE(form->BitBtn1->text(), QString("OK"));
        QCOMPARE(form->BitBtn2->text(), QString("Abbrechen"));
        // A caption from a file is shown as it is written, never as markup.
        QCOMPARE(form->Label3->text(), QString("<b>Mithelfen</b>"));
        QCOMPARE(form->Label3->textFormat(), Qt::PlainText);
        // The translator box takes the text after the INFO key, here one name.
        QCOMPARE(form->RichEdit1->toPlainText(), QString("Hans"));
    }

    // Choosing French and then German again returns to the entry the dialog opened with, so OK
    // closes with no question, stores nothing and restarts nothing.
    void okOnTheInitialEntryClosesWithoutAsking()
    {
        writeGermanAndFrench();
        auto form = makeForm();
        choose(*form, "French");
        choose(*form, "German");
        MessageDialogs::setNextAnswer(QMessageBox::No);
        QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
        QVERIFY(!form->isVisible());
        QVERIFY(stored.isEmpty());
    }

    // No leaves the dialog open on the new choice; nothing is stored, no start.sh is written and
    // terminate is not called.
    void noKeepsTheDialogOpen()
    {
        writeGermanAndFrench();
        auto form = makeForm();
        choose(*form, "French");
        MessageDialogs::setNextAnswer(QMessageBox::No);
        QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
        QVERIFY(form->isVisible());
        QCOMPARE(form->ComboBox1->currentText(), QString("French"));
        QVERIFY(stored.isEmpty());
        QVERIFY(!QFile::exists(dataFolder() + "start.sh"));
        QCOMPARE(terminated, 0);
    }

    // Yes stores French.lang.txt, calls terminate once and writes start.sh. Its exec line wraps
    // the path in single quotes; the quote in the folder name becomes '\'' so the shell closes the
    // quoted text, adds an escaped quote and reopens it.
    void yesStoresTheChoiceAndRestarts()
    {
        writeGermanAndFrench();
        // The program that the script starts again notes where it was started.
        QFile program(executable());
        QVERIFY(program.open(QIODevice::WriteOnly));
        // The script the restart runs writes its working folder, so the test can see where the
        // restarted program was started.
        program.write("#!/bin/sh\npwd > restarted.txt\n");
        program.close();
        // Without the owner's execute bit the exec line in start.sh could not run it.
        QVERIFY(program.setPermissions(program.permissions() | QFileDevice::ExeOwner));

        auto form = makeForm();
        choose(*form, "French");
        MessageDialogs::setNextAnswer(QMessageBox::Yes);
        QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
        QCOMPARE(stored, QStringList{"French.lang.txt"});
        QCOMPARE(terminated, 1);
        QVERIFY(!form->isVisible());
        QVERIFY(errors.isEmpty());
        const QByteArray expected = "#!/bin/sh\n"
                                    "echo This file was created automatically to restart the program.\n"
                                    "echo It is safe to delete this file.\n"
                                    "sleep 1\n"
                                    "exec '"
                                    + dir.path().toLocal8Bit() + "/Quill'\\''ory dir/quillory'\n";
        QCOMPARE(readAll(dataFolder() + "start.sh"), expected);
        // The script sleeps a second before its exec, so the test polls for up to twenty seconds
        // for the restarted program's output.
        QTRY_VERIFY_WITH_TIMEOUT(!readAll(dataFolder() + "restarted.txt").isEmpty(), 20000);
        // The restarted program ran in the program folder, which is also the data folder here.
        QCOMPARE(readAll(dataFolder() + "restarted.txt").trimmed(), programPath().toLocal8Bit());
    }

    // A folder named start.sh keeps the script from being written: one error naming start.sh is
    // recorded, the dialog stays open and terminate is not called.
    void aScriptThatCannotBeWrittenKeepsTheDialogOpen()
    {
        writeGermanAndFrench();
        QVERIFY(QDir().mkpath(dataFolder() + "start.sh"));
        auto form = makeForm();
        choose(*form, "French");
        MessageDialogs::setNextAnswer(QMessageBox::Yes);
        QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors[0].contains("start.sh"), qPrintable(errors[0]));
        QVERIFY(form->isVisible());
        QCOMPARE(terminated, 0);
    }

    // removeFile deletes the entry's file after the dialog has listed it, to reach the case where
    // the file cannot be read.
    void translatorBox_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("removeFile");
        QTest::addColumn<QString>("shown");

        // Names are split at commas and trimmed of blanks and tabs, then shown one per line.
        QTest::newRow("two names, each trimmed") << "Dutch" << QByteArray("{INFO:Translated By} Anna de Vries ,\tBob  \n")
                                                 << false << "Anna de Vries\nBob";
        // Without the INFO line the box shows the key text itself.
        QTest::newRow("no line: the key itself") << "Dutch" << QByteArray("{Other}x\n") << false << "INFO:Translated By";
        QTest::newRow("nothing after the brace") << "Dutch" << QByteArray("{INFO:Translated By}\n") << false << "";
        QTest::newRow("a file that cannot be read") << "Dutch" << QByteArray("{INFO:Translated By}Anna\n") << true << "";
        // English is built in, so its file is never read and Kalvaro appears.
        QTest::newRow("English reads no file") << "English" << QByteArray("{INFO:Translated By}Someone\n") << false
                                               << "Kalvaro";
    }

    void translatorBox()
    {
        QFETCH(QString, entry);
        QFETCH(QByteArray, file);
        QFETCH(bool, removeFile);
        QFETCH(QString, shown);
        // Greek is chosen first so the box holds Eleni before the entry under test; each row then
        // shows that a choice replaces the box's text rather than adding to it.
        writeLanguage(QStringLiteral("Greek.lang.txt"), "{INFO:Translated By}Eleni\n");
        writeLanguage(entry + ".lang.txt", file);
        auto form = makeForm();
        if (removeFile)
            QVERIFY(QFile::remove(languages() + '/' + entry + ".lang.txt"));
        choose(*form, "Greek");
        choose(*form, entry);
        QCOMPARE(form->RichEdit1->toPlainText(), shown);
    }

    void closingChangesNothing_data()
    {
        // way selects how the dialog is closed: 0 the Cancel button, 1 Escape on the combo box, 2
        // close().
        QTest::addColumn<int>("way");
        QTest::newRow("Cancel") << 0;
        QTest::newRow("Esc") << 1;
        QTest::newRow("close box") << 2;
    }

    void closingChangesNothing()
    {
        QFETCH(int, way);
        writeGermanAndFrench();
        auto form = makeForm();
        choose(*form, "French");
        // Yes is queued so a question asked on closing would lead to a restart; the checks below
        // show none took place.
        MessageDialogs::setNextAnswer(QMessageBox::Yes);
        if (way == 0)
            QTest::mouseClick(form->BitBtn2, Qt::LeftButton);
        else if (way == 1)
            QTest::keyClick(form->ComboBox1, Qt::Key_Escape);
        else
            form->close();
        QVERIFY(!form->isVisible());
        QCOMPARE(form->result(), int(QDialog::Rejected));
        QVERIFY(stored.isEmpty());
        QCOMPARE(terminated, 0);
        // Clears the queued answer so an unused Yes does not reach a later test.
        MessageDialogs::setNextAnswer(QMessageBox::No);
    }

    // The tooltip holds the translation page built from the host given in the context, and a click
    // hands that URL to the recording opener.
    void theLinkOpensTheTranslationPage()
    {
        auto form = makeForm();
        QCOMPARE(form->Label3->toolTip(), QString("https://vendor.test/translation/"));
        QTest::mouseClick(form->Label3, Qt::LeftButton);
        QCOMPARE(opener.opened, QList<QUrl>{QUrl("https://vendor.test/translation/")});
    }

    // blank tells whether the flag area stays the background colour: names of the flag table,
    // matched with their letter case, get a picture, any other text none.
    void entriesAreDrawnWithTheirFlags_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("blank");
        QTest::newRow("a language of the table") << "German" << false;
        QTest::newRow("English") << "English" << false;
        QTest::newRow("letter case counts") << "german" << true;
        QTest::newRow("any other text") << "Klingon" << true;
    }

    // Paints one item through the combo box's delegate into a 120 by 18 image and compares its
    // first 16 columns with the view's base colour.
    void entriesAreDrawnWithTheirFlags()
    {
        QFETCH(QString, entry);
        QFETCH(bool, blank);
        writeLanguage(entry + ".lang.txt", "");
        auto form = makeForm();
        const QModelIndex index = form->ComboBox1->model()->index(form->ComboBox1->findText(entry), 0);
        QStyleOptionViewItem option;
        option.initFrom(form->ComboBox1->view());
        option.rect = QRect(0, 0, 120, 18);
        QImage image(option.rect.size(), QImage::Format_RGB32);
        QPainter painter(&image);
        form->ComboBox1->itemDelegate()->paint(&painter, option, index);
        painter.end();
        QCOMPARE(flagAreaBlank(image, option.palette.base().color().rgb()), blank);
        // The text starts beside the picture.
        QVERIFY(!flagAreaBlank(image.copy(16, 0, 104, 18), option.palette.base().color().rgb()));
    }

    // Reads the Languages folder beside the built program: each file's language name must map to a
    // flag picture name other than xx, and its picture must be 16 by 16 with an opaque centre
    // pixel.
    void everyShippedLanguageHasAFlag()
    {
        const QStringList files = QDir(QStringLiteral(PROGRAM_DIR) + "/Languages")
                                      .entryList({QStringLiteral("*.lang.txt")}, QDir::Files);
        QVERIFY(!files.isEmpty());
        for (const QString& file : files) {
            const QString name = languageNameOf(file);
            QVERIFY2(flagPictureName(name) != "xx", qPrintable(name));
            const QImage picture = flagPicture(name).toImage();
            QCOMPARE(picture.size(), QSize(16, 16));
            QVERIFY2(picture.pixelColor(8, 8).alpha() == 255, qPrintable(name));
        }
    }
};

// Creates the application object and runs every slot in declaration order, each between init and
// cleanup.
QTEST_MAIN(TranslateFormTest)
#include "test_languagedialog.moc"
