/*
 * Tests the main window end to end in a program folder of symbolic links to the built executable,
 * PDF library, OCR module and extraction worker, with a separate user data folder. makeWindow
 * opens each window through MainWindow::open with a recording URL opener and a starter that only
 * records executables; init installs hooks that capture message boxes and answer password prompts
 * from queues, and cleanup removes them and any xpdf folder. Conversions run in the background, so
 * convert and waitForBatch wait for conversionFinished. Settings live in settings.ini in the
 * program folder and are removed before each test.
 */
#include "gui/about/AboutDialog.h"
#include "gui/common/FileDialogs.h"
#include "gui/common/MessageBox.h"
#include "gui/common/QuilloryApplication.h"
#include "gui/editor/EditActions.h"
#include "gui/editor/FindBar.h"
#include "gui/editor/TextEditor.h"
#include "gui/language/LanguageDialog.h"
#include "gui/main/MainWindow.h"
#include "gui/main/PasswordDialog.h"
#include "gui/main/WindowGeometryKeeper.h"
#include "i18n/Translation.h"
#include "i18n/UserLanguage.h"
#include "platform/OsError.h"
#include "platform/UrlOpener.h"
#include "support/Fixtures.h"
#include "support/RecordingUrlOpener.h"
#include "support/StandIns.h"

#include <QAbstractButton>
#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <algorithm>
#include <cerrno>
#include <deque>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// An object whose event handler fails, to reach the application's last backstop.
class FailingObject : public QObject
{
public:
    // Throws only for QEvent::User, so posting that event reaches the application's handler; other
    // events go to QObject.
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::User)
            throw Exception(QStringLiteral("Handler failed"));
        return QObject::event(event);
    }
};

// The window's controls, found by their object names.
template <typename Control> Control* control(const MainWindow& window, const char* name)
{
    // qFatal ends the whole run on an unknown name, so a renamed control shows at once rather than
    // as a null pointer later.
    auto* found = window.findChild<Control*>(QLatin1String(name));
    if (!found)
        qFatal("no control %s", name);
    return found;
}
// Shorthands for the control types the tests look up most.
QAction* item(const MainWindow& window, const char* name)
{
    return control<QAction>(window, name);
}
QPushButton* button(const MainWindow& window, const char* name)
{
    return control<QPushButton>(window, name);
}
TextEditor* editor(const MainWindow& window)
{
    return control<TextEditor>(window, "editor");
}
QProgressBar* progressBar(const MainWindow& window)
{
    return control<QProgressBar>(window, "progressBar");
}

// Makes a program folder of links: each pair is a built file and its name in the folder.
bool linkInto(const QTemporaryDir& folder, std::initializer_list<std::pair<const char*, const char*>> links)
{
    // all_of stops at the first link that fails, leaving the later ones uncreated and returning
    // false.
    return std::all_of(links.begin(), links.end(), [&](const auto& link) {
        return QFile::link(QString::fromUtf8(link.first), folder.filePath(QLatin1String(link.second)));
    });
}

} // namespace

// Slots run in declaration order, each between init and cleanup; the members record what the
// window did through its hooks.
class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void shouldHaveDefaultState();
    void menusHaveTheirCaptionsKeysAndMarks();
    void wordWrapFollowsItsMenuItem();
    void splitWordsAreJoinedWhenTheItemIsMarked();
    void onlineHelpOpensTheProductsPage();
    void withoutIdentityTheErrorIsShownAndStartFails();
    void loadedFilesAreAppendedAndSaved();
    void cancelledDialogsChangeNothing();
    void droppedFilesAreConvertedInTheirOrder();
    void droppedFoldersStandForTheirPdfFiles();
    void anErrorEndsTheBatchAndIsShown();
    void aFirstFileThatFailsLeavesTheWindowWorking_data();
    void aFirstFileThatFailsLeavesTheWindowWorking();
    void filesFromTheCommandLineAreConvertedInOrder_data();
    void filesFromTheCommandLineAreConvertedInOrder();
    void commandLineAnswersWithoutAWindow_data();
    void commandLineAnswersWithoutAWindow();
    void cancellingASlowBatchKeepsTheTextAndTheWindowUsable_data();
    void cancellingASlowBatchKeepsTheTextAndTheWindowUsable();
    void aCrashingConversionIsShownAndTheTextStays();
    void filesGivenDuringABatchJoinItsEnd();
    void unsavedTextIsOfferedForSaving_data();
    void unsavedTextIsOfferedForSaving();
    void nothingIsAskedWhenNoTextIsLost();
    void resetAsksAboutUnsavedTextAfterTheRestart();
    void fileShortcutsReachTheirCommands_data();
    void fileShortcutsReachTheirCommands();
    void progressShowsDuringABatch();
    void clearEmptiesTheEditorAndItsHistory();
    void engineItemsExcludeEachOther();
    void savingWhereNoFileCanBeCreatedIsReported();
    void firstStartWritesNothingUntilTheWindowMoves();
    void settingsAreRestored_data();
    void settingsAreRestored();
    void maximisingKeepsTheNormalSize();
    void choicesAreWritten();
    void scannedPagesAreReadUnlessOcrIsOff();
    void cancellingOcrStopsTheReading_data();
    void cancellingOcrStopsTheReading();
    void aSettingsFileThatCannotBeReadIsLeftAlone_data();
    void aSettingsFileThatCannotBeReadIsLeftAlone();
    void resetToDefaultsAsksThenRestarts();
    void closingSavesTheLastGeometryAtOnce();
    void xpdfIsTheDefaultEngine();
    void protectedFilesAskForTheirPassword_data();
    void protectedFilesAskForTheirPassword();
    void secondaryWindowsOpen_data();
    void secondaryWindowsOpen();
    void secondaryWindowsSpeakTheUsersLanguage();
    void everyCaptionIsInEveryShippedLanguage();
    void textLetGoForARestartThatFailedIsUnsavedAgain();
    void applicationCatchesErrorsOfEventHandlers();

private:
    std::unique_ptr<MainWindow> makeWindow(const QString& executable = {});
    // Converts the files and waits for the batch to end.
    void convert(MainWindow& window, const QStringList& files);
    // settings.ini sits in the program folder, which is also the data folder the window reports.
    QString settingsPath() const { return m_programFolder.filePath(QStringLiteral("settings.ini")); }
    void writeSettings(const QByteArray& content);

    // A program folder of its own: the program's executable (for its version table) and the PDF library.
    QTemporaryDir m_programFolder;
    // Passed as the user data folder of every window.
    QTemporaryDir m_userData;
    RecordingUrlOpener m_opener;
    // Executables handed to the window's start callback, one per restart.
    QStringList m_started;
    // Texts of critical message boxes, which the hook answers with Ok.
    QStringList m_errors;
    // The questions the window asked, and the answer the user gives to each; a question listed in m_answers
    // gets its own answer.
    QStringList m_questions;
    // The answer for a question that m_answers does not list; init sets it back to No.
    QMessageBox::StandardButton m_answer = QMessageBox::No;
    QHash<QString, QMessageBox::StandardButton> m_answers;
    // The last non-critical box, kept so tests can check its buttons and captions.
    MessageBox::Shown m_lastQuestion;
    // The password questions (the file's name, and " again" after a wrong password) and the answers given in
    // turn; when they run out, the user cancels.
    QStringList m_passwordQuestions;
    // nullopt in the queue means the user cancelled that prompt.
    std::deque<std::optional<QString>> m_passwordAnswers;
};

// QFile::link makes symbolic links, so the built files are used from their build locations under
// the names the program looks for.
void TestMainWindow::initTestCase()
{
    QVERIFY(linkInto(m_programFolder,
                     {{QUILLORY_EXECUTABLE, "quillory"},
                      {PDFIUM_LIBRARY, "libpdfium.so"},
                      {OCR_MODULE, "libquillory-ocr.so"},
                      {QUILLORY_EXTRACT, "quillory-extract"}}));
}

void TestMainWindow::init()
{
    m_opener.opened.clear();
    m_errors.clear();
    m_questions.clear();
    m_answer = QMessageBox::No;
    m_answers.clear();
    m_started.clear();
    // Every test starts without settings.
    QFile::remove(m_programFolder.filePath(QStringLiteral("settings.ini")));
    // Critical boxes count as errors; any other box is a question, answered by its exact text from
    // m_answers, else with m_answer.
    MessageBox::setTestHook([this](const MessageBox::Shown& box) {
        if (box.icon == QMessageBox::Critical) {
            m_errors.append(box.text);
            return QMessageBox::Ok;
        }
        m_questions.append(box.text);
        m_lastQuestion = box;
        return m_answers.value(box.text, m_answer);
    });
    m_passwordQuestions.clear();
    m_passwordAnswers.clear();
    // Records each prompt as the file name, with " again" after a wrong password, and hands out
    // the queued answers in order.
    PasswordDialog::setTestHook([this](const QString& fileName, bool wasWrong) -> std::optional<QString> {
        m_passwordQuestions.append(QFileInfo(fileName).fileName() + (wasWrong ? QStringLiteral(" again") : QString()));
        if (m_passwordAnswers.empty())
            return std::nullopt;
        const std::optional<QString> answer = m_passwordAnswers.front();
        m_passwordAnswers.pop_front();
        return answer;
    });
}

void TestMainWindow::cleanup()
{
    // Both hooks are cleared after each test; init installs them again, and hooks a test replaced
    // inside a loop do not reach the next one.
    MessageBox::setTestHook({});
    PasswordDialog::setTestHook({});
    // A test that chose the Xpdf engine leaves the next test the PDF library's, as a failed check may end it early.
    QDir(m_programFolder.filePath(QStringLiteral("xpdf"))).removeRecursively();
}

// Every window gets the same user data folder, host and opener. The start callback only records
// the executable, so no restart ever launches a program.
std::unique_ptr<MainWindow> TestMainWindow::makeWindow(const QString& executable)
{
    const QString program = executable.isEmpty() ? m_programFolder.filePath(QStringLiteral("quillory")) : executable;
    return MainWindow::open(AppContext{ProgramFolder(program), m_userData.path(), QStringLiteral("127.0.0.1:9"),
                                       &m_opener, [this](const QString& exe) { m_started.append(exe); }});
}

// Waits for the end of the batch that runs now or starts at once.
static bool waitForBatch(MainWindow& window)
{
    // The spy exists before isConverting is read, so the end of a running batch is caught; with
    // nothing running it returns true at once, otherwise it waits up to 120 seconds.
    QSignalSpy ended(&window, &MainWindow::conversionFinished);
    return window.isConverting() ? ended.wait(120000) : true;
}

void TestMainWindow::convert(MainWindow& window, const QStringList& files)
{
    window.convertFiles(files);
    QVERIFY(waitForBatch(window));
}

// Checks the window as built: title, version, default size 684 by 441 and drops accepted, then the
// order and sizes of the bars and buttons once it is shown.
void TestMainWindow::shouldHaveDefaultState()
{
    auto window = makeWindow();
    QVERIFY(window);
    // No error box at start: identity and settings were read without trouble.
    QVERIFY(m_errors.isEmpty());
    QCOMPARE(window->windowTitle(), QStringLiteral("KALVARO - Quillory"));
    QCOMPARE(window->identity().version, QStringLiteral("1.4"));
    QCOMPARE(window->size(), QSize(684, 441));
    QVERIFY(window->acceptDrops());
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));

    // From top to bottom: top bar, editor, bottom bar, status bar.
    QCOMPARE(window->findChild<QWidget*>(QStringLiteral("topBar"))->height(), 40);
    QCOMPARE(window->findChild<QWidget*>(QStringLiteral("bottomBar"))->height(), 40);
    // The top edge of each widget in window coordinates.
    const auto top = [&](QWidget* w) { return w->mapTo(window.get(), QPoint(0, 0)).y(); };
    QVERIFY(top(window->findChild<QWidget*>(QStringLiteral("topBar"))) < top(editor(*window)));
    QVERIFY(top(editor(*window)) < top(window->findChild<QWidget*>(QStringLiteral("bottomBar"))));
    QVERIFY(top(window->findChild<QWidget*>(QStringLiteral("bottomBar")))
            < top(window->findChild<QStatusBar*>(QStringLiteral("statusBar"))));
    QCOMPARE(button(*window, "loadButton")->size(), QSize(100, 34));
    QCOMPARE(button(*window, "feedbackButton")->size(), QSize(150, 34));
    QVERIFY(button(*window, "loadButton")->x() < button(*window, "saveButton")->x());
    QVERIFY(button(*window, "feedbackButton")->x() < button(*window, "aboutButton")->x());
    QVERIFY(!button(*window, "loadButton")->icon().isNull());
    QCOMPARE(window->statusText(), QString());
    QCOMPARE(editor(*window)->text(), QString());

    // Links in the editor open with the program's opener.
    editor(*window)->links().openLink(QStringLiteral("www.example.com"));
    // A host name without a scheme gains http before it reaches the opener.
    QCOMPARE(m_opener.opened, QList<QUrl>{QUrl("http://www.example.com")});
}

void TestMainWindow::menusHaveTheirCaptionsKeysAndMarks()
{
    auto window = makeWindow();
    // Each menu's items in order: name, caption, key, check state ("" not checkable, "x" marked, "-" unmarked)
    // and visibility.
    struct Item
    {
        QString name;
        QString caption;
        QString key;
        QString check;
        bool visible;
    };
    // Menus are looked up by title, so the Engine, Text Form and OCR Language submenus are checked
    // as menus of their own.
    const QList<QPair<QString, QList<Item>>> expected = {
        {"&File",
         {{"clearAction", "&Clear", "", "", true},
          {"loadPdfAction", "&Load PDF Files...", "Ctrl+O", "", true},
          {"textFilesAction", "Convert to &Text Files...", "Ctrl+Shift+O", "", true},
          {"saveTextAction", "&Save as TXT...", "Ctrl+S", "", true},
          {"exitSeparator", "", "", "", true},
          {"exitAction", "E&xit", "Ctrl+Q", "", true}}},
        {"&Edit",
         {{"undoAction", "&Undo", "Ctrl+Z", "", true},
          {"redoAction", "&Redo", "Ctrl+Y", "", true},
          {"undoSeparator", "", "", "", true},
          {"cutAction", "Cu&t", "Ctrl+X", "", true},
          {"copyAction", "&Copy", "Ctrl+C", "", true},
          {"pasteAction", "&Paste", "Ctrl+V", "", true},
          {"deleteAction", "&Delete", "Del", "", true},
          {"deleteSeparator", "", "", "", true},
          {"selectAllAction", "Select &All", "Ctrl+A", "", true},
          {"findSeparator", "", "", "", true},
          {"findAction", "&Find...", "Ctrl+F", "", true},
          {"replaceAction", "R&eplace...", "Ctrl+H", "", true},
          {"findNextAction", "Find &Next", "F3", "", true},
          {"findPreviousAction", "Find Pre&vious", "Shift+F3", "", true}}},
        {"&Settings",
         {{"engineMenu", "&Engine", "", "", true},
          {"wordWrapAction", "&Word Wrap", "", "x", true},
          {"joinHyphensAction", "&Join Words Split at Line Ends", "", "-", true},
          {"followColumnsAction", "Follow &Columns", "", "x", true},
          {"skipHeadersFootersAction", "Leave Out Page &Headers and Footers", "", "-", true},
          {"keepLayoutAction", "Keep Page &Layout", "", "-", true},
          {"textFormMenu", "Text &Form", "", "", true},
          {"includeAnnotationsAction", "&Include Form Fields and Comments", "", "x", true},
          {"showLinkAddressesAction", "Show Link &Addresses", "", "-", true},
          {"ocrAction", "&Read Scanned Pages (OCR)", "", "x", true},
          {"ocrLanguageMenu", "&OCR Language", "", "", true},
          {"resetSeparator", "", "", "", true},
          {"resetAction", "Reset to &Defaults...", "", "", true}}},
        {"&Engine", {{"pdfiumAction", "&PDFium", "", "-", true}, {"xpdfAction", "&Xpdf", "", "x", true}}},
        {"Text &Form",
         {{"plainTextAction", "&Plain Text", "", "x", true}, {"markdownAction", "&Markdown", "", "-", true}}},
        // Automatic first and marked, then the installed languages by their own names, in the order of those names.
        {"&OCR Language",
         {{"ocrLanguageAutomatic", "&Automatic", "", "x", true},
          {"ocrLanguageSeparator", "", "", "", true},
          {"ocrLanguage_deu", "Deutsch", "", "-", true},
          {"ocrLanguage_eng", "English", "", "-", true},
          {"ocrLanguage_spa", "Español", "", "-", true},
          {"ocrLanguage_fra", "Français", "", "-", true},
          {"ocrLanguage_ita", "Italiano", "", "-", true},
          {"ocrLanguage_por", "Português", "", "-", true},
          {"ocrLanguage_tur", "Türkçe", "", "-", true},
          {"ocrLanguage_ara", "العربية", "", "-", true},
          {"ocrLanguage_fas", "فارسی", "", "-", true}}},
        {"&View", {{"showPageAction", "Show &Page", "F9", "-", true}}},
        {"&Help",
         {{"onlineHelpAction", "Online &Help", "F1", "", true},
          {"onlineHelpSeparator", "", "", "", true},
          {"updateNotificationsAction", "Update &Notifications", "", "x", true},
          {"updateNotificationsSeparator", "", "", "", true},
          {"languageAction", "&Language...", "", "", true},
          {"feedbackAction", "Send &Feedback...", "", "", true},
          {"aboutAction", "&About...", "", "", true}}},
    };
    QStringList titles;
    for (QAction* menuAction : window->menuBar()->actions())
        titles.append(menuAction->text());
    // The bar's order differs from expected's, which only serves as a lookup by title.
    QCOMPARE(titles, QStringList({"&File", "&Edit", "&View", "&Settings", "&Help"}));

    for (const auto& [title, items] : expected) {
        QMenu* menu = nullptr;
        // Where two menus share a title, the last one found is checked.
        for (QMenu* candidate : window->findChildren<QMenu*>())
            if (candidate->title() == title)
                menu = candidate;
        QVERIFY2(menu, qPrintable(title));
        const QList<QAction*> actions = menu->actions();
        // The counts must match, so an added or missing item fails here before any caption is
        // compared.
        QCOMPARE(actions.size(), items.size());
        for (int i = 0; i < items.size(); ++i) {
            const Item& item = items[i];
            QAction* action = actions[i];
            QCOMPARE(action->objectName(), item.name);
            // A separator is the row with an empty caption in the table.
            QCOMPARE(action->isSeparator(), item.caption.isEmpty());
            if (action->isSeparator())
                continue;
            QCOMPARE(action->text(), item.caption);
            QCOMPARE(action->shortcut().toString(), item.key);
            QCOMPARE(action->isCheckable(), !item.check.isEmpty());
            QCOMPARE(action->isChecked(), item.check == "x");
            QCOMPARE(action->isVisible(), item.visible);
        }
    }
    // The notification choice can be changed from the start, before the update check has run.
    QVERIFY(item(*window, "updateNotificationsAction")->isEnabled());

    // The context menu holds the same commands with its own separators.
    QStringList popup;
    for (QAction* action : window->findChild<QMenu*>(QStringLiteral("contextMenu"))->actions())
        popup.append(action->isSeparator() ? action->objectName() : action->text());
    QCOMPARE(popup,
             QStringList({"&Undo", "&Redo", "contextUndoSeparator", "Cu&t", "&Copy", "&Paste", "&Delete",
                          "contextDeleteSeparator", "Select &All"}));
}

// Word wrap starts checked; each trigger flips the check and the editor's wrap mode together.
void TestMainWindow::wordWrapFollowsItsMenuItem()
{
    auto window = makeWindow();
    item(*window, "wordWrapAction")->trigger();
    QVERIFY(!item(*window, "wordWrapAction")->isChecked());
    QCOMPARE(editor(*window)->wrapMode(), QsciScintilla::WrapNone);
    item(*window, "wordWrapAction")->trigger();
    QVERIFY(item(*window, "wordWrapAction")->isChecked());
    QCOMPARE(editor(*window)->wrapMode(), QsciScintilla::WrapWord);
}

// Uses the PDFium engine. With the item marked, environ- and ment become environment, user- and
// level keep their hyphen with the break moved after them, while Rhein-, 51- and the final end-
// stay as they are.
void TestMainWindow::splitWordsAreJoinedWhenTheItemIsMarked()
{
    auto window = makeWindow();
    item(*window, "pdfiumAction")->trigger();
    const QString hyphenated = fixturePath("made/hyphenated-lines.pdf");
    item(*window, "joinHyphensAction")->trigger();
    convert(*window, {hyphenated});
    QCOMPARE(editor(*window)->text(),
             QStringLiteral("Every user-level setting and its environment\nare kept; a user-level\nchoice stays. "
                            "Rhein-\nMain, area 51-\nb, and a hyphen at the end-"));
    // The converted text goes without being saved.
    m_answer = QMessageBox::Discard;
    item(*window, "clearAction")->trigger();
    item(*window, "joinHyphensAction")->trigger();
    convert(*window, {hyphenated});
    QCOMPARE(editor(*window)->text(),
             QStringLiteral("Every user-level setting and its environ-\nment are kept; a user-\nlevel choice stays. "
                            "Rhein-\nMain, area 51-\nb, and a hyphen at the end-"));
}

// F1 reaches the online help item once the window is active; the page is built from the host in
// the context.
void TestMainWindow::onlineHelpOpensTheProductsPage()
{
    auto window = makeWindow();
    window->show();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    QTest::keyClick(window.get(), Qt::Key_F1);
    QCOMPARE(m_opener.opened, QList<QUrl>{QUrl("http://127.0.0.1:9/help/quillory/")});
}

// An executable that is only a shell script has no identity: MainWindow::open returns null and
// shows the ENODATA system message with a full stop added.
void TestMainWindow::withoutIdentityTheErrorIsShownAndStartFails()
{
    QTemporaryDir dir;
    const QString executable = dir.filePath(QStringLiteral("quillory"));
    QFile file(executable);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\n");
    file.close();

    // No window is built.
    QVERIFY(!makeWindow(executable));
    QCOMPARE(m_errors, QStringList{osErrorMessage(ENODATA) + QLatin1Char('.')});
}

// Posts a User event and delivers it at once: the exception from the handler becomes one error box
// with its message and a full stop.
void TestMainWindow::applicationCatchesErrorsOfEventHandlers()
{
    FailingObject object;
    QCoreApplication::postEvent(&object, new QEvent(QEvent::User));
    QCoreApplication::sendPostedEvents(&object);
    QCOMPARE(m_errors, QStringList{QStringLiteral("Handler failed.")});
}

namespace {

// The text the PDF library gives for hello_world.pdf; the Xpdf tool's text for it differs.
const QString kHello = QStringLiteral("Hello, world!\nGoodbye, world!");

// A file that cannot be opened reads as the text (missing), which differs from any expected
// content, an empty file included.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

} // namespace

// Loads two files through the open dialog: their texts are joined by a blank line, the cursor is
// put at the start and no status remains.
void TestMainWindow::loadedFilesAreAppendedAndSaved()
{
    auto window = makeWindow();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    FileDialogs::setNextOpenAnswer(
        {fixturePath("corpus/pdfium/hello_world.pdf"), fixturePath("made/scan-then-text.pdf")});
    QTest::mouseClick(button(*window, "loadButton"), Qt::LeftButton);
    QVERIFY(waitForBatch(*window));
    QCOMPARE(editor(*window)->text(), kHello + QStringLiteral("\n\nText after a scan"));
    QCOMPARE(window->statusText(), QString());
    int line = -1;
    int index = -1;
    editor(*window)->getCursorPosition(&line, &index);
    QCOMPARE(line, 0);
    QCOMPARE(index, 0);
    QVERIFY(m_errors.isEmpty());

    QTemporaryDir dir;
    const QString saved = dir.filePath(QStringLiteral("text.txt"));
    FileDialogs::setNextSaveAnswer(saved);
    QTest::mouseClick(button(*window, "saveButton"), Qt::LeftButton);
    // The file gets CRLF line ends and three leading bytes before the text, while the editor keeps
    // its LF text.
    QCOMPARE(readAll(saved), QByteArray("\xEF\xBB\xBFHello, world!\r\nGoodbye, world!\r\n\r\nText after a scan"));
    QCOMPARE(editor(*window)->text(), kHello + QStringLiteral("\n\nText after a scan"));
    // The dialog proposed the last PDF's name beside it, and the status line says where the text went.
    QCOMPARE(FileDialogs::lastSaveProposal(),
             QFileInfo(fixturePath("made/scan-then-text.pdf")).absolutePath() + QStringLiteral("/scan-then-text.txt"));
    QCOMPARE(window->statusText(), QStringLiteral("Text saved to ") + QDir::toNativeSeparators(saved));
    // Saving again proposes the folder saved to, with the name still the PDF's.
    FileDialogs::setNextSaveAnswer(QString());
    item(*window, "saveTextAction")->trigger();
    QCOMPARE(FileDialogs::lastSaveProposal(), dir.filePath(QStringLiteral("scan-then-text.txt")));
}

// Empty answers cancel the open and save dialogs: the editor keeps its text, nothing is written
// and no error is shown.
void TestMainWindow::cancelledDialogsChangeNothing()
{
    auto window = makeWindow();
    editor(*window)->appendText(QStringLiteral("kept"));
    FileDialogs::setNextOpenAnswer({});
    item(*window, "loadPdfAction")->trigger();
    QCOMPARE(editor(*window)->text(), QStringLiteral("kept"));
    QTemporaryDir dir;
    FileDialogs::setNextSaveAnswer(QString());
    item(*window, "saveTextAction")->trigger();
    QVERIFY(QDir(dir.path()).isEmpty());
    QVERIFY(m_errors.isEmpty());
}

// The drag enter goes to the editor's viewport, which must accept it, and the drop goes to the
// window; the three files are converted in the order they were dropped.
void TestMainWindow::droppedFilesAreConvertedInTheirOrder()
{
    auto window = makeWindow();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(fixturePath("made/scan-then-text.pdf")),
                  QUrl::fromLocalFile(fixturePath("corpus/pdfium/hello_world.pdf")),
                  QUrl::fromLocalFile(fixturePath("corpus/qpdf/page-no-content.pdf"))});
    QDragEnterEvent enter(QPoint(300, 200), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(editor(*window)->viewport(), &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(300, 200), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window.get(), &drop);
    // The drop may start the batch only once events are processed, hence the polling.
    QTRY_VERIFY(window->isConverting());
    QVERIFY(waitForBatch(*window));
    QCOMPARE(editor(*window)->text(),
             QStringLiteral("Text after a scan\n\n") + kHello + QStringLiteral("\n\nPotato\n\n\n\nPotato"));
    QCOMPARE(window->statusText(), QString());
}

// A folder dropped on the window stands for the PDF files in it and its subfolders, in name order with numbers
// as numbers; its other files are passed over.
void TestMainWindow::droppedFoldersStandForTheirPdfFiles()
{
    // 9.pdf comes before 10.PDF as numbers, and 10.PDF counts despite its capital extension; the
    // subfolder b sorts after them, so its 2.pdf is third, and page-no-content.pdf, dropped after
    // the folder, is last.
    auto window = makeWindow();
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("b")));
    QVERIFY(QFile::copy(fixturePath("made/scan-then-text.pdf"), dir.filePath(QStringLiteral("b/2.pdf"))));
    QVERIFY(QFile::copy(fixturePath("corpus/pdfium/hello_world.pdf"), dir.filePath(QStringLiteral("10.PDF"))));
    QVERIFY(QFile::copy(fixturePath("made/scan-then-text.pdf"), dir.filePath(QStringLiteral("9.pdf"))));
    QVERIFY(QFile(dir.filePath(QStringLiteral("notes.txt"))).open(QIODevice::WriteOnly));
    QMimeData mime;
    mime.setUrls(
        {QUrl::fromLocalFile(dir.path()), QUrl::fromLocalFile(fixturePath("corpus/qpdf/page-no-content.pdf"))});
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QDragEnterEvent enter(QPoint(300, 200), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(editor(*window)->viewport(), &enter);
    QDropEvent drop(QPointF(300, 200), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window.get(), &drop);
    // OCR of the scanned pages takes longer than QTRY's wait on a busy machine.
    QTRY_VERIFY(window->isConverting());
    QVERIFY(waitForBatch(*window));
    QCOMPARE(editor(*window)->text(),
             QStringLiteral("Text after a scan\n\n") + kHello
                 + QStringLiteral("\n\nText after a scan\n\nPotato\n\n\n\nPotato"));
    QVERIFY(m_errors.isEmpty());
}

// The prompt for the encrypted file gets no queued answer, so the hook cancels it; the batch stops
// there with the first file's text and the third file unread.
void TestMainWindow::anErrorEndsTheBatchAndIsShown()
{
    auto window = makeWindow();
    const QString encrypted = fixturePath("corpus/pdfium/encrypted.pdf");
    FileDialogs::setNextOpenAnswer(
        {fixturePath("corpus/pdfium/hello_world.pdf"), encrypted, fixturePath("made/scan-then-text.pdf")});
    item(*window, "loadPdfAction")->trigger();
    QVERIFY(waitForBatch(*window));
    // The box names the file below the message; the status says the same on one line once the box is closed.
    QCOMPARE(m_errors, QStringList{QStringLiteral("Password required oder invalid password.\n\nFile: ") + encrypted});
    // The hook records the file's name only, once, without " again".
    QCOMPARE(m_passwordQuestions, QStringList{QStringLiteral("encrypted.pdf")});
    QCOMPARE(editor(*window)->text(), kHello);
    QCOMPARE(window->statusText(),
             QStringLiteral("Conversion stopped at encrypted.pdf: Password required oder invalid password."));
}

// cancel makes the password hook cancel the whole batch; then no error box appears and the status
// says the conversion was cancelled.
void TestMainWindow::aFirstFileThatFailsLeavesTheWindowWorking_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("status");
    const QString missing = m_userData.filePath(QStringLiteral("missing.pdf"));
    const QString damaged = fixturePath("made/truncated-before-pages.pdf");
    const QString encrypted = fixturePath("corpus/pdfium/encrypted.pdf");
    // The error joins the system message and the file below a blank line; the status repeats it on
    // one line with the file's name alone.
    QTest::newRow("missing") << missing << false
                             << "System Error.  Code: 2.\r\nNo such file or directory.\n\nFile: " + missing
                             << "Conversion stopped at missing.pdf: System Error.  Code: 2. No such file or directory.";
    // The user data folder itself is given as the file to convert.
    QTest::newRow("a folder") << m_userData.path() << false
                              << "System Error.  Code: 21.\r\nIs a directory.\n\nFile: " + m_userData.path()
                              << "Conversion stopped at " + QFileInfo(m_userData.path()).fileName()
            + ": System Error.  Code: 21. Is a directory.";
    QTest::newRow("damaged") << damaged << false << "File is not a PDF document or is corrupted.\n\nFile: " + damaged
                             << QStringLiteral(
                                    "Conversion stopped at truncated-before-pages.pdf: File is not a PDF document or "
                                    "is corrupted.");
    QTest::newRow("protected, its password not given")
        << encrypted << false << "Password required oder invalid password.\n\nFile: " + encrypted
        << QStringLiteral("Conversion stopped at encrypted.pdf: Password required oder invalid password.");
    QTest::newRow("cancelled while the password is asked")
        << encrypted << true << QString() << QStringLiteral("Conversion cancelled.");
}

// The error box and the password dialog keep the event loop running while the batch's other workers end. The
// window must come out of it whole, with the text it had, whichever way the first file of a batch fails.
void TestMainWindow::aFirstFileThatFailsLeavesTheWindowWorking()
{
    QFETCH(QString, first);
    QFETCH(bool, cancel);
    QFETCH(QString, error);
    QFETCH(QString, status);
    // Each row runs with both engines; the xpdf folder in the program folder is what lets the Xpdf
    // item use pdftotext.
    for (const bool xpdf : {false, true}) {
        QDir(m_programFolder.filePath(QStringLiteral("xpdf"))).removeRecursively();
        if (xpdf)
            QVERIFY(QDir(m_programFolder.path()).mkdir(QStringLiteral("xpdf")));
        m_errors.clear();
        auto window = makeWindow();
        (xpdf ? item(*window, "xpdfAction") : item(*window, "pdfiumAction"))->trigger();
        // Both hooks are replaced inside the loop: each keeps the event loop running for 300 ms
        // before it answers, and the password hook can cancel the batch from inside the prompt.
        MessageBox::setTestHook([this](const MessageBox::Shown& box) {
            m_errors.append(box.text);
            QTest::qWait(300);
            return QMessageBox::Ok;
        });
        PasswordDialog::setTestHook([&](const QString&, bool) -> std::optional<QString> {
            QTest::qWait(300);
            if (cancel)
                window->cancelConversion();
            return std::nullopt;
        });
        const QString hello = fixturePath("corpus/pdfium/hello_world.pdf");
        // The failing file is first and hello_world.pdf comes twice after it, so any text let
        // through after the failure would show in the editor.
        convert(*window, {first, hello, fixturePath("made/scan-then-text.pdf"), hello});
        QCOMPARE(m_errors, error.isEmpty() ? QStringList() : QStringList{error});
        // Nothing after the failing first file is converted, so the editor stays empty.
        QCOMPARE(editor(*window)->text(), QString());
        QCOMPARE(window->statusText(), status);
        QVERIFY(progressBar(*window)->isHidden());
        // The pause lets late events of the failed batch run before the window is asked to convert
        // again.
        QTest::qWait(300);
        convert(*window, {hello});
        QVERIFY(editor(*window)->text().contains(QStringLiteral("Hello, world!")));
    }
}

void TestMainWindow::filesFromTheCommandLineAreConvertedInOrder_data()
{
    // The program's working folder is the corpus; the names are as a shell or the desktop passes them.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("errors");
    QTest::addColumn<QString>("status");
    // Relative names are resolved against the corpus folder, so ../made reaches the made folder
    // beside it.
    QTest::newRow("relative and absolute")
        << QStringList{QStringLiteral("../made/scan-then-text.pdf"), QStringLiteral("pdfium/hello_world.pdf"),
                       fixturePath("corpus/qpdf/page-no-content.pdf")}
        << QStringLiteral("Text after a scan\n\n") + kHello + QStringLiteral("\n\nPotato\n\n\n\nPotato")
        << QStringList{} << QString();
    // The encrypted file's prompt is cancelled by the empty queue, so the batch ends there with
    // the first file's text.
    QTest::newRow("an error ends the batch")
        << QStringList{QStringLiteral("pdfium/hello_world.pdf"), QStringLiteral("pdfium/encrypted.pdf"),
                       QStringLiteral("../made/scan-then-text.pdf")}
        << kHello
        << QStringList{QStringLiteral("Password required oder invalid password.\n\nFile: ")
                       + QDir(fixturePath("corpus")).absoluteFilePath(QStringLiteral("pdfium/encrypted.pdf"))}
        << QStringLiteral("Conversion stopped at encrypted.pdf: Password required oder invalid password.");
    QTest::newRow("a missing file")
        << QStringList{QStringLiteral("pdfium/hello_world.pdf"), QStringLiteral("none.pdf")} << kHello
        << QStringList{QStringLiteral("System Error.  Code: 2.\r\nNo such file or directory.\n\nFile: ")
                       + QDir(fixturePath("corpus")).absoluteFilePath(QStringLiteral("none.pdf"))}
        << QStringLiteral("Conversion stopped at none.pdf: System Error.  Code: 2. No such file or "
                          "directory.");
}

void TestMainWindow::filesFromTheCommandLineAreConvertedInOrder()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, text);
    QFETCH(QStringList, errors);
    QFETCH(QString, status);
    // convertFilesLater only starts once events are processed, so right after the call the editor
    // is still empty.
    auto window = makeWindow();
    // As the program does it: the window is shown, then the files are converted once the events flow.
    window->show();
    // The spy is made before the call so the end of the batch cannot be missed.
    QSignalSpy ended(window.get(), &MainWindow::conversionFinished);
    window->convertFilesLater(arguments, fixturePath("corpus"));
    QCOMPARE(editor(*window)->text(), QString());
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QVERIFY(ended.wait(120000));
    QVERIFY(progressBar(*window)->isHidden());
    QCOMPARE(editor(*window)->text(), text);
    QCOMPARE(m_errors, errors);
    QCOMPARE(window->statusText(), status);
}

void TestMainWindow::commandLineAnswersWithoutAWindow_data()
{
    // A platform that does not exist: the program ends at once if it reaches the window system.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("platform");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
    const QString usage = QStringLiteral("Usage: quillory [PDF...]\n  or:  quillory --version | --help\n");
    const QString help = usage
        + QStringLiteral("Opens the window and extracts the text of the PDF files given, in order, into the editor, "
                         "where it\ncan be edited, copied and saved as UTF-8 text.\n\nOptions:\n"
                         "      --help      show this help and end\n"
                         "      --version   show the program's name and version and end\n"
                         "      --          take every argument after it as a file, also one that begins with a dash\n"
                         "\nThe window system's own options (-platform, -style, -display and the like) are passed to "
                         "it.\n");
    // With the platform none the process would fail if it reached the window system, so exit 0
    // with the help text shows it answered first.
    QTest::newRow("help") << QStringList{QStringLiteral("--help")} << "none" << 0 << help << QString();
    // Help still wins with an unknown option before it, so every option is read before any is
    // rejected.
    QTest::newRow("help wins over an unknown option")
        << QStringList{QStringLiteral("--bogus"), QStringLiteral("--help"), QStringLiteral("a.pdf")} << "none" << 0
        << help << QString();
    QTest::newRow("version") << QStringList{QStringLiteral("--version")} << "none" << 0
                             << QStringLiteral("Quillory 1.4\n") << QString();
    // An unknown option fails with status 2 even after a file name, naming it and repeating the
    // usage on standard error.
    QTest::newRow("unknown option") << QStringList{QStringLiteral("a.pdf"), QStringLiteral("--bogus")} << "none" << 2
                                    << QString() << QStringLiteral("quillory: unknown option --bogus\n") + usage;
    QTest::newRow("unknown short option") << QStringList{QStringLiteral("-x")} << "none" << 2 << QString()
                                          << QStringLiteral("quillory: unknown option -x\n") + usage;
    // The toolkit's own options are its own, with their values, in either form.
    QTest::newRow("toolkit options passed over")
        << QStringList{QStringLiteral("-style"), QStringLiteral("fusion"), QStringLiteral("--platformtheme=x"),
                       QStringLiteral("-reverse"), QStringLiteral("--version")}
        << "none" << 0 << QStringLiteral("Quillory 1.4\n") << QString();
    // xcb is taken as the value of -platform, so the unknown -z after it is still reported.
    QTest::newRow("an unknown option after the toolkit's")
        << QStringList{QStringLiteral("-platform"), QStringLiteral("xcb"), QStringLiteral("-z")} << "none" << 2
        << QString() << QStringLiteral("quillory: unknown option -z\n") + usage;
}

void TestMainWindow::commandLineAnswersWithoutAWindow()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, platform);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QString, err);
    // Runs the built executable with the row's platform through QT_QPA_PLATFORM and waits up to a
    // minute.
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    // A runtime folder of the program's own, for its instance marker, so that Qt has nothing to warn about.
    QTemporaryDir runtime;
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(QUILLORY_EXECUTABLE), arguments);
    QVERIFY(program.waitForFinished(60000));
    const QString standardOutput = QString::fromLocal8Bit(program.readAllStandardOutput());
    const QString standardError = QString::fromLocal8Bit(program.readAllStandardError());
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), status);
    // The usage text ends with a line on what the program does.
    QVERIFY2(standardOutput.startsWith(out) && (out.isEmpty() == standardOutput.isEmpty()), qPrintable(standardOutput));
    QVERIFY2(standardError.startsWith(err) && (err.isEmpty() == standardError.isEmpty()), qPrintable(standardError));
}

void TestMainWindow::cancellingASlowBatchKeepsTheTextAndTheWindowUsable_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Cancel button") << "button";
    QTest::newRow("Esc") << "escape";
    QTest::newRow("closing the window") << "close";
}

// The Xpdf engine's tool stalls on the second file: the window goes on meanwhile, and the batch stops at once,
// with the tool, its text file and the first file's text dealt with.
void TestMainWindow::cancellingASlowBatchKeepsTheTextAndTheWindowUsable()
{
    QFETCH(QString, how);
    // A program folder of its own, so the stalling tool in its xpdf folder reaches no other test.
    QTemporaryDir program;
    QVERIFY(linkInto(program,
                     {{QUILLORY_EXECUTABLE, "quillory"},
                      {PDFIUM_LIBRARY, "libpdfium.so"},
                      {QUILLORY_EXTRACT, "quillory-extract"},
                      {OCR_MODULE, "libquillory-ocr.so"}}));
    QVERIFY(QDir(program.path()).mkdir(QStringLiteral("xpdf")));
    const QString pidFile = program.filePath(QStringLiteral("tool.pid"));
    // writeStallingPdftotext puts a tool in the xpdf folder that writes its process id to pidFile;
    // the second file of the batch is a copy of hello_world.pdf under its own name.
    QVERIFY(writeStallingPdftotext(program.filePath(QStringLiteral("xpdf")), pidFile));
    const QString stall = program.filePath(QStringLiteral("stall.pdf"));
    QVERIFY(QFile::copy(fixturePath("corpus/pdfium/hello_world.pdf"), stall));

    auto window = makeWindow(program.filePath(QStringLiteral("quillory")));
    window->show();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    // A 10 ms timer counts ticks; three more ticks during the stall show the event loop is not
    // blocked.
    int ticks = 0;
    QTimer timer;
    connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(10);
    // The Xpdf tool's text for hello_world.pdf, with a form feed line at its end.
    const QString hello = QStringLiteral("Goodbye, world!\nHello, world!\n\n\f\n");
    window->convertFiles({fixturePath("corpus/pdfium/hello_world.pdf"), stall, fixturePath("made/scan-then-text.pdf")});
    // Waits until the first file's text is in and the tool has written its process id.
    QTRY_VERIFY_WITH_TIMEOUT(editor(*window)->text() == hello && readPid(pidFile) > 0, 60000);
    const qint64 tool = readPid(pidFile);
    // While the tool stalls, the window's own timer goes on firing, and the commands that would change the
    // text wait.
    const int ticksBefore = ticks;
    QTRY_VERIFY(ticks >= ticksBefore + 3);
    QVERIFY(window->isConverting());
    QVERIFY(!item(*window, "loadPdfAction")->isEnabled());
    QVERIFY(!item(*window, "clearAction")->isEnabled());
    QVERIFY(editor(*window)->isReadOnly());
    QVERIFY(button(*window, "cancelButton")->isVisible());
    // The status names the file being read with its full path.
    QCOMPARE(window->statusText(), QStringLiteral("Loading ") + stall + QStringLiteral("..."));

    QSignalSpy ended(window.get(), &MainWindow::conversionFinished);
    // Discard answers the save question that closing asks once the batch has ended.
    m_answer = QMessageBox::Discard;
    // close() returns false while a batch runs; the window closes after the batch is over.
    if (how == QLatin1String("button"))
        QTest::mouseClick(button(*window, "cancelButton"), Qt::LeftButton);
    else if (how == QLatin1String("escape"))
        QTest::keyClick(editor(*window), Qt::Key_Escape);
    else
        QVERIFY(!window->close());
    QVERIFY(ended.wait(60000));
    // Cancelling must end the tool's process and leave no temporary text file in the data folder.
    QTRY_VERIFY(!processIsRunning(tool));
    QCOMPARE(temporaryTextFiles(window->dataFolder()), QStringList());
    QCOMPARE(editor(*window)->text(), hello);
    QVERIFY(m_errors.isEmpty());
    if (how == QLatin1String("close")) {
        // The question about the converted text comes once the batch has ended, and the window closes.
        QCOMPARE(m_questions, QStringList{QStringLiteral("Save the text before closing?")});
        QVERIFY(!window->isVisible());
        return;
    }
    QCOMPARE(window->statusText(), QStringLiteral("Conversion cancelled."));
    QVERIFY(progressBar(*window)->isHidden());
    QVERIFY(button(*window, "cancelButton")->isHidden());
    QVERIFY(item(*window, "loadPdfAction")->isEnabled());
    QVERIFY(!editor(*window)->isReadOnly());
    // The window converts again.
    convert(*window, {fixturePath("made/scan-then-text.pdf")});
    // The new text is appended after the kept one.
    QCOMPARE(editor(*window)->text(), hello + QStringLiteral("\n\n\fText after a scan\n\n\f\n"));
    QCOMPARE(window->statusText(), QString());
}

// A conversion that crashes its worker ends the batch with an error that names the file; the window and the
// text converted before stay.
void TestMainWindow::aCrashingConversionIsShownAndTheTextStays()
{
    // A different worker is linked as quillory-extract; the test expects it to stop on the copy
    // named abort.pdf, which is hello_world.pdf under that name.
    QTemporaryDir program;
    QVERIFY(linkInto(
        program,
        {{QUILLORY_EXECUTABLE, "quillory"}, {PDFIUM_LIBRARY, "libpdfium.so"}, {STAND_IN_WORKER, "quillory-extract"}}));
    const QString abort = program.filePath(QStringLiteral("abort.pdf"));
    QVERIFY(QFile::copy(fixturePath("corpus/pdfium/hello_world.pdf"), abort));
    auto window = makeWindow(program.filePath(QStringLiteral("quillory")));
    item(*window, "pdfiumAction")->trigger();
    convert(*window, {fixturePath("corpus/pdfium/hello_world.pdf"), abort, fixturePath("made/scan-then-text.pdf")});
    QCOMPARE(m_errors,
             QStringList{QStringLiteral("The conversion of ") + abort
                         + QStringLiteral(" stopped unexpectedly: the converter crashed or ran out of "
                                          "memory.")});
    QCOMPARE(editor(*window)->text(), kHello);
    QCOMPARE(window->statusText(),
             QStringLiteral("Conversion stopped at abort.pdf: The conversion of ") + abort
                 + QStringLiteral(" stopped unexpectedly: the converter crashed or ran out of "
                                  "memory."));
    QVERIFY(item(*window, "loadPdfAction")->isEnabled());
}

// Files given while a batch runs, dropped or from the command line, join its end: one batch, in order.
void TestMainWindow::filesGivenDuringABatchJoinItsEnd()
{
    // convertFiles starts the batch at once; the second call comes while it runs, so one
    // conversionFinished follows and the third file's text comes last.
    auto window = makeWindow();
    item(*window, "pdfiumAction")->trigger();
    QSignalSpy ended(window.get(), &MainWindow::conversionFinished);
    window->convertFiles({fixturePath("corpus/pdfium/hello_world.pdf"), fixturePath("made/scan-then-text.pdf")});
    QVERIFY(window->isConverting());
    window->convertFiles({fixturePath("corpus/qpdf/page-no-content.pdf")});
    QVERIFY(ended.wait(120000));
    QCOMPARE(ended.size(), 1);
    QCOMPARE(editor(*window)->text(), kHello + QStringLiteral("\n\nText after a scan\n\nPotato\n\n\n\nPotato"));
}

void TestMainWindow::unsavedTextIsOfferedForSaving_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("typed");
    QTest::addColumn<int>("answer");
    // The file name the save dialog answers: "" cancels it, "missing/" names a folder that does not exist.
    QTest::addColumn<QString>("saveAs");
    QTest::addColumn<bool>("goesOn");
    QTest::addColumn<bool>("saved");
    // Every row runs for both close and clear; goesOn says whether the command completes, saved
    // whether the file exists afterwards.
    for (const QString& command : {QStringLiteral("close"), QStringLiteral("clear")}) {
        const QByteArray tag = command.toLatin1();
        QTest::newRow(tag + " save") << command << false << int(QMessageBox::Save) << "text.txt" << true << true;
        QTest::newRow(tag + " save cancelled") << command << false << int(QMessageBox::Save) << "" << false << false;
        // The save fails, an error box appears and the command is given up.
        QTest::newRow(tag + " save fails")
            << command << false << int(QMessageBox::Save) << "missing/text.txt" << false << false;
        QTest::newRow(tag + " discard") << command << false << int(QMessageBox::Discard) << "" << true << false;
        QTest::newRow(tag + " cancel") << command << false << int(QMessageBox::Cancel) << "" << false << false;
        QTest::newRow(tag + " typed, save") << command << true << int(QMessageBox::Save) << "text.txt" << true << true;
    }
}

void TestMainWindow::unsavedTextIsOfferedForSaving()
{
    QFETCH(QString, command);
    QFETCH(bool, typed);
    QFETCH(int, answer);
    QFETCH(QString, saveAs);
    QFETCH(bool, goesOn);
    QFETCH(bool, saved);
    auto window = makeWindow();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // Converted text, or typed text that was never converted.
    if (typed)
        editor(*window)->insert(QStringLiteral("Typed"));
    else
        convert(*window, {fixturePath("corpus/pdfium/hello_world.pdf")});
    const QString text = editor(*window)->text();
    QTemporaryDir dir;
    const QString path = saveAs.isEmpty() ? QString() : dir.filePath(saveAs);
    // A save answer is queued only when the dialog will be shown or a path is named; with Discard
    // or Cancel the dialog is never opened.
    if (!saveAs.isEmpty() || answer == QMessageBox::Save)
        FileDialogs::setNextSaveAnswer(path);
    m_answer = static_cast<QMessageBox::StandardButton>(answer);

    if (command == QLatin1String("close"))
        item(*window, "exitAction")->trigger();
    else
        item(*window, "clearAction")->trigger();
    // One question, worded after the command.
    QCOMPARE(m_questions,
             QStringList{command == QLatin1String("close") ? "Save the text before closing?"
                                                           : "Save the text before clearing?"});
    QCOMPARE(m_lastQuestion.buttons, QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    // The box captions its buttons in the order of their values.
    QCOMPARE(m_lastQuestion.captions, QStringList({"Save", "Cancel", "Discard"}));
    QCOMPARE(QFile::exists(path), saved);
    if (saved)
        QCOMPARE(QString::fromUtf8(readAll(path).mid(3)).replace("\r\n", "\n"), text);
    // Only the failing save shows an error box.
    QCOMPARE(m_errors.size(), saveAs.startsWith(QLatin1String("missing/")) ? 1 : 0);
    if (command == QLatin1String("close"))
        QCOMPARE(window->isVisible(), !goesOn);
    else
        QCOMPARE(editor(*window)->text(), goesOn ? QString() : text);
}

// m_answer is Cancel, so any question would stop the command; the window closing shows none was
// asked.
void TestMainWindow::nothingIsAskedWhenNoTextIsLost()
{
    auto window = makeWindow();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    m_answer = QMessageBox::Cancel;
    // An empty editor.
    item(*window, "clearAction")->trigger();
    // Text saved, then cleared without a question; the cleared editor has nothing to lose either.
    convert(*window, {fixturePath("corpus/pdfium/hello_world.pdf")});
    QTemporaryDir dir;
    FileDialogs::setNextSaveAnswer(dir.filePath(QStringLiteral("text.txt")));
    item(*window, "saveTextAction")->trigger();
    item(*window, "clearAction")->trigger();
    QCOMPARE(editor(*window)->text(), QString());
    // Typed after the clear and deleted again.
    editor(*window)->insert(QStringLiteral("x"));
    // Typing then clearing leaves no text to lose, so exit closes without a question.
    editor(*window)->clear();
    item(*window, "exitAction")->trigger();
    QVERIFY(m_questions.isEmpty());
    QVERIFY(!window->isVisible());
    QVERIFY(m_errors.isEmpty());
}

// The restart question comes before the save question; Cancel on the save question leaves the
// program unstarted and the window open.
void TestMainWindow::resetAsksAboutUnsavedTextAfterTheRestart()
{
    auto window = makeWindow();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    editor(*window)->appendText(QStringLiteral("Converted"));
    const QString question = QStringLiteral("Save the text before resetting?");
    // Answers keyed by question text: Yes to the restart, Cancel to saving.
    m_answers.insert(QStringLiteral("Restart Application?"), QMessageBox::Yes);
    m_answers.insert(question, QMessageBox::Cancel);
    item(*window, "resetAction")->trigger();
    QCOMPARE(m_questions, QStringList({QStringLiteral("Restart Application?"), question}));
    QVERIFY(m_started.isEmpty());
    QVERIFY(window->isVisible());

    // Once the text is given up, the window closes without asking again.
    m_questions.clear();
    // Discard lets the restart go ahead: the starter is called once and the window closes.
    m_answers.insert(question, QMessageBox::Discard);
    item(*window, "resetAction")->trigger();
    QCOMPARE(m_questions, QStringList({QStringLiteral("Restart Application?"), question}));
    QCOMPARE(m_started.size(), 1);
    QVERIFY(!window->isVisible());
}

void TestMainWindow::fileShortcutsReachTheirCommands_data()
{
    QTest::addColumn<bool>("fromFindBar");
    QTest::newRow("editor") << false;
    QTest::newRow("find bar") << true;
}

// Ctrl+O, Ctrl+S and Ctrl+Q reach the window's commands whether the editor or the find field has
// the focus; the saved text lets Ctrl+Q close without a question.
void TestMainWindow::fileShortcutsReachTheirCommands()
{
    QFETCH(bool, fromFindBar);
    auto window = makeWindow();
    window->show();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    // The editor, or the find bar's field, has the focus and leaves the window's keys to the window.
    editor(*window)->setFocus();
    if (fromFindBar) {
        QTest::keyClick(window.get(), Qt::Key_F, Qt::ControlModifier);
        auto* field =
            window->findChild<FindBar*>(QStringLiteral("findBar"))->findChild<QLineEdit*>(QStringLiteral("findField"));
        QTRY_VERIFY(field->hasFocus());
        QTest::keyClicks(field, QStringLiteral("Hello"));
    }
    FileDialogs::setNextOpenAnswer({fixturePath("corpus/pdfium/hello_world.pdf")});
    QTest::keyClick(window.get(), Qt::Key_O, Qt::ControlModifier);
    QVERIFY(waitForBatch(*window));
    QCOMPARE(editor(*window)->text(), kHello);
    QTemporaryDir dir;
    const QString saved = dir.filePath(QStringLiteral("text.txt"));
    FileDialogs::setNextSaveAnswer(saved);
    QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier);
    QVERIFY(QFile::exists(saved));
    // The find bar stays open when it was used and stays hidden otherwise.
    QCOMPARE(window->findChild<FindBar*>(QStringLiteral("findBar"))->isVisible(), fromFindBar);
    QTest::keyClick(window.get(), Qt::Key_Q, Qt::ControlModifier);
    QVERIFY(m_questions.isEmpty());
    QVERIFY(!window->isVisible());
}

// Each file accounts for 100 steps of the bar, so two files give a maximum of 200 and the first
// file ends at 100.
void TestMainWindow::progressShowsDuringABatch()
{
    auto window = makeWindow();
    item(*window, "pdfiumAction")->trigger();
    QSignalSpy values(progressBar(*window), &QProgressBar::valueChanged);
    window->convertFiles(
        {fixturePath("corpus/pdfminer/font-size-test.pdf"), fixturePath("corpus/pdfium/hello_world.pdf")});
    // Each file is a hundred steps, filled by its pages.
    QVERIFY(!progressBar(*window)->isHidden());
    QCOMPARE(progressBar(*window)->maximum(), 200);
    QCOMPARE(progressBar(*window)->value(), 0);
    QVERIFY(waitForBatch(*window));
    QList<int> seen;
    for (const QList<QVariant>& value : values)
        seen << value.first().toInt();
    // The values must include 100, the first file's end, and finish at 200; the message gives how
    // many values were seen.
    QVERIFY2(seen.contains(100) && seen.last() == 200, qPrintable(QString::number(seen.size())));
    QVERIFY(progressBar(*window)->isHidden());

    // pdftotext tells nothing of its pages: the bar is busy while it runs.
    QVERIFY(QDir(m_programFolder.path()).mkdir(QStringLiteral("xpdf")));
    item(*window, "xpdfAction")->trigger();
    window->convertFiles({fixturePath("corpus/pdfium/hello_world.pdf")});
    QVERIFY(!progressBar(*window)->isHidden());
    QCOMPARE(progressBar(*window)->maximum(), 0);
    QVERIFY(waitForBatch(*window));
    QVERIFY(progressBar(*window)->isHidden());
}

// The appended text holds a lone CR; clearing removes the text, its undo history and the modified
// flag, while the editor's CR line break is kept.
void TestMainWindow::clearEmptiesTheEditorAndItsHistory()
{
    auto window = makeWindow();
    editor(*window)->appendText(QStringLiteral("a\rb"));
    editor(*window)->insert(QStringLiteral("typed"));
    // The converted text goes without being saved.
    m_answer = QMessageBox::Discard;
    item(*window, "clearAction")->trigger();
    QCOMPARE(m_questions, QStringList{QStringLiteral("Save the text before clearing?")});
    QCOMPARE(editor(*window)->text(), QString());
    QVERIFY(!editor(*window)->isUndoAvailable());
    QVERIFY(!editor(*window)->isModified());
    QCOMPARE(editor(*window)->lineBreak(), LineBreak::CR);
}

// The engine items share an exclusive group: triggering the checked item leaves it checked, and
// the other is unchecked whenever one is chosen.
void TestMainWindow::engineItemsExcludeEachOther()
{
    auto window = makeWindow();
    QVERIFY(window->findChild<QActionGroup*>(QStringLiteral("engineGroup"))->isExclusive());
    QCOMPARE(item(*window, "pdfiumAction")->actionGroup(),
             window->findChild<QActionGroup*>(QStringLiteral("engineGroup")));
    QCOMPARE(item(*window, "xpdfAction")->actionGroup(),
             window->findChild<QActionGroup*>(QStringLiteral("engineGroup")));
    item(*window, "pdfiumAction")->trigger();
    QVERIFY(item(*window, "pdfiumAction")->isChecked());
    QVERIFY(!item(*window, "xpdfAction")->isChecked());
    item(*window, "pdfiumAction")->trigger();
    QVERIFY(item(*window, "pdfiumAction")->isChecked());
    item(*window, "xpdfAction")->trigger();
    QVERIFY(item(*window, "xpdfAction")->isChecked());
    QVERIFY(!item(*window, "pdfiumAction")->isChecked());
}

// A path in a folder that does not exist gives one error naming the file and the system reason.
void TestMainWindow::savingWhereNoFileCanBeCreatedIsReported()
{
    auto window = makeWindow();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("missing/out.txt"));
    FileDialogs::setNextSaveAnswer(path);
    item(*window, "saveTextAction")->trigger();
    QCOMPARE(m_errors, QStringList{QStringLiteral("Cannot create file \"%1\". No such file or directory.").arg(path)});
}

void TestMainWindow::writeSettings(const QByteArray& content)
{
    QFile file(settingsPath());
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

// The data folder is the program folder with a trailing slash. Nothing is written until the window
// moves; then only Left and Top are written, and a resize adds Height, Width and WindowState.
void TestMainWindow::firstStartWritesNothingUntilTheWindowMoves()
{
    auto window = makeWindow();
    QCOMPARE(window->dataFolder(), m_programFolder.path() + QLatin1Char('/'));
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // Longer than the keeper waits for the window to be still.
    QTest::qWait(WindowGeometryKeeper::kQuietMs + 200);
    QVERIFY(!QFile::exists(settingsPath()));

    window->move(100, 120);
    // Polled, because the geometry keeper writes only after the window has been still for
    // kQuietMs.
    QTRY_COMPARE(readAll(settingsPath()), QByteArray("\xEF\xBB\xBF[Settings]\r\nLeft=100\r\nTop=120\r\n\r\n"));
    window->resize(700, 450);
    QTRY_COMPARE(readAll(settingsPath()),
                 QByteArray("\xEF\xBB\xBF[Settings]\r\nLeft=100\r\nTop=120\r\nHeight=450\r\n"
                            "Width=700\r\nWindowState=Normal\r\n\r\n"));
}

void TestMainWindow::settingsAreRestored_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<bool>("centred");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<bool>("maximized");
    QTest::addColumn<bool>("pdfium");
    QTest::addColumn<bool>("wordWrap");
    QTest::addColumn<bool>("joinHyphens");
    // Width=0x2A0 is read as 672; JoinHyphens=0 keeps the default.
    QTest::newRow("all saved") << QByteArray("[Settings]\nLeft=10\nTop=20\nWidth=0x2A0\nHeight=500\nJoinHyphens=0\n")
                               << false << QRect(10, 20, 672, 500) << false << false << true << false;
    // Left without Top centres the window, and a width too large falls back to 684 while the
    // height 400 is kept.
    QTest::newRow("left without top, width too large")
        << QByteArray("[Settings]\nLeft=10\nWidth=99999\nHeight=400\n") << true << QRect(0, 0, 684, 400) << false
        << false << true << false;
    // Values that differ only in letter case are not recognised: maximized, pdfium, off and on all
    // leave the defaults.
    QTest::newRow("other letter case") << QByteArray(
        "[Settings]\nWindowState=maximized\nEngine=pdfium\nWordWrap=off\nJoinHyphens=on\n")
                                       << true << QRect(0, 0, 684, 441) << false << false << true << false;
    // The exact spellings apply: maximized, the PDFium engine, wrap off and join on.
    QTest::newRow("exact words") << QByteArray(
        "[Settings]\nWindowState=Maximized\nEngine=PDFium\nWordWrap=OFF\nJoinHyphens=1\n")
                                 << true << QRect(0, 0, 684, 441) << true << true << false << true;
    // A byte that is not UTF-8 makes the whole file ignored, with no error shown.
    QTest::newRow("not UTF-8") << QByteArray("[Settings]\nEngine=PDFium\nJoinHyphens=1\nName=caf\xE9\n") << true
                               << QRect(0, 0, 684, 441) << false << false << true << false;
}

void TestMainWindow::settingsAreRestored()
{
    QFETCH(QByteArray, settings);
    QFETCH(bool, centred);
    QFETCH(QRect, geometry);
    QFETCH(bool, maximized);
    QFETCH(bool, pdfium);
    QFETCH(bool, wordWrap);
    QFETCH(bool, joinHyphens);
    writeSettings(settings);
    auto window = makeWindow();
    QVERIFY(m_errors.isEmpty());
    QCOMPARE(window->size(), geometry.size());
    // The window's centre must lie within 2 pixels, by Manhattan distance, of the centre of the
    // primary screen's available area.
    if (centred) {
        const QPoint centre = QGuiApplication::primaryScreen()->availableGeometry().center();
        QVERIFY((window->geometry().center() - centre).manhattanLength() <= 2);
    } else {
        QCOMPARE(window->pos(), geometry.topLeft());
    }
    QCOMPARE(item(*window, "pdfiumAction")->isChecked(), pdfium);
    QCOMPARE(item(*window, "xpdfAction")->isChecked(), !pdfium);
    QCOMPARE(item(*window, "wordWrapAction")->isChecked(), wordWrap);
    QCOMPARE(editor(*window)->wrapMode(), wordWrap ? QsciScintilla::WrapWord : QsciScintilla::WrapNone);
    QCOMPARE(item(*window, "joinHyphensAction")->isChecked(), joinHyphens);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QCOMPARE(window->isMaximized(), maximized);
}

// Maximising writes WindowState=Maximized but keeps the normal Width, Height and position from
// before.
void TestMainWindow::maximisingKeepsTheNormalSize()
{
    auto window = makeWindow();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    window->resize(700, 450);
    window->showMaximized();
    QTRY_VERIFY(readAll(settingsPath()).contains("WindowState=Maximized"));
    const QByteArray saved = readAll(settingsPath());
    QVERIFY(saved.contains("Width=700\r\n"));
    QVERIFY(saved.contains("Height=450\r\n"));
    QVERIFY(saved.contains("Left="));
}

// Each choice rewrites the file at once, holding only keys that were set, in the order first set:
// Engine stays before WordWrap though Xpdf was chosen last.
void TestMainWindow::choicesAreWritten()
{
    auto window = makeWindow();
    item(*window, "pdfiumAction")->trigger();
    QCOMPARE(readAll(settingsPath()), QByteArray("\xEF\xBB\xBF[Settings]\r\nEngine=PDFium\r\n\r\n"));
    item(*window, "wordWrapAction")->trigger();
    item(*window, "xpdfAction")->trigger();
    QCOMPARE(readAll(settingsPath()), QByteArray("\xEF\xBB\xBF[Settings]\r\nEngine=Xpdf\r\nWordWrap=OFF\r\n\r\n"));
    item(*window, "joinHyphensAction")->trigger();
    QCOMPARE(readAll(settingsPath()),
             QByteArray("\xEF\xBB\xBF[Settings]\r\nEngine=Xpdf\r\nWordWrap=OFF\r\nJoinHyphens=1\r\n\r\n"));
    item(*window, "joinHyphensAction")->trigger();
    QCOMPARE(readAll(settingsPath()),
             QByteArray("\xEF\xBB\xBF[Settings]\r\nEngine=Xpdf\r\nWordWrap=OFF\r\nJoinHyphens=0\r\n\r\n"));
    // OCR is on until turned off; the language chosen is stored by its code.
    QAction* ocr = window->findChild<QAction*>(QStringLiteral("ocrAction"));
    QAction* german = window->findChild<QAction*>(QStringLiteral("ocrLanguage_deu"));
    QVERIFY(ocr && german);
    ocr->trigger();
    german->trigger();
    QCOMPARE(readAll(settingsPath()),
             QByteArray("\xEF\xBB\xBF[Settings]\r\nEngine=Xpdf\r\nWordWrap=OFF\r\nJoinHyphens=0\r\n"
                        "OCR=0\r\nOCRLanguage=deu\r\n\r\n"));
    ocr->trigger();
    // Turning OCR back on writes OCR=1.
    QVERIFY(readAll(settingsPath()).contains("OCR=1\r\n"));
    // The page analysis: reading order on until turned off, the others off until turned on.
    for (const char* name : {"followColumnsAction", "skipHeadersFootersAction", "keepLayoutAction"})
        item(*window, name)->trigger();
    // FollowColumns=0 turns reading order off; SkipHeadersFooters and KeepLayout turn on.
    QVERIFY(readAll(settingsPath())
                .endsWith("OCRLanguage=deu\r\nFollowColumns=0\r\nSkipHeadersFooters=1\r\nKeepLayout=1\r\n\r\n"));
    // Form fields and comments on until turned off, link addresses off until turned on.
    for (const char* name : {"includeAnnotationsAction", "showLinkAddressesAction"})
        item(*window, name)->trigger();
    QVERIFY(readAll(settingsPath()).endsWith("KeepLayout=1\r\nIncludeAnnotations=0\r\nShowLinkAddresses=1\r\n\r\n"));
    // Text set out as on the page is not wrapped.
    QCOMPARE(editor(*window)->wrapMode(), QsciScintilla::WrapNone);
    // A new window takes the choices from the file.
    window.reset();
    // Written after the window is destroyed, so the new window reads this content.
    writeSettings("[Settings]\nOCR=0\nOCRLanguage=fra\n");
    auto restored = makeWindow();
    QVERIFY(!restored->findChild<QAction*>(QStringLiteral("ocrAction"))->isChecked());
    // The new window takes OCR off and French as the language from the file.
    QVERIFY(restored->findChild<QAction*>(QStringLiteral("ocrLanguage_fra"))->isChecked());
}

// With either engine, scanned pages are read by OCR alongside the text layer; with OCR off only
// the text layer comes through and the status counts two pages without text.
void TestMainWindow::scannedPagesAreReadUnlessOcrIsOff()
{
    auto window = makeWindow();
    const QString scanned = fixturePath("made/scanned-pages.pdf");
    for (QAction* engine : {item(*window, "pdfiumAction"), item(*window, "xpdfAction")}) {
        engine->trigger();
        convert(*window, {scanned});
        QVERIFY2(editor(*window)->text().contains(QStringLiteral("by the recognition engine")),
                 qPrintable(editor(*window)->text()));
        QVERIFY(editor(*window)->text().contains(QStringLiteral("This page has a text layer")));
        // Discard lets clear remove the converted text before the next engine's run.
        m_answer = QMessageBox::Discard;
        item(*window, "clearAction")->trigger();
    }
    // Off: the text layer alone, and the status bar tells how many pages had no text and where OCR is.
    window->findChild<QAction*>(QStringLiteral("ocrAction"))->trigger();
    convert(*window, {scanned});
    QCOMPARE(editor(*window)->text().trimmed(), QStringLiteral("This page has a text layer"));
    QCOMPARE(window->statusText(),
             QStringLiteral("Pages without text: 2. Turn on Settings > Read Scanned Pages (OCR) to read them."));
}

void TestMainWindow::cancellingOcrStopsTheReading_data()
{
    QTest::addColumn<QString>("engine");
    QTest::newRow("PDFium") << "pdfium";
    QTest::newRow("Xpdf") << "xpdf";
}

// Cancel in the middle of reading scanned pages ends the reading there, not after the last page, with nothing
// left of it in the data folder. How soon the window is back is measured by bench/ocr_cancel.py.
void TestMainWindow::cancellingOcrStopsTheReading()
{
    // Waits until the status shows an OCR page, waits 300 ms more, then cancels; the watcher
    // records the highest page shown, which must stay below 60.
    QFETCH(QString, engine);
    auto window = makeWindow();
    (engine == QLatin1String("xpdf") ? item(*window, "xpdfAction") : item(*window, "pdfiumAction"))->trigger();
    window->show();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    // The batch's own files are looked for: the folder is the whole test's.
    const auto temporaryFiles = [&] {
        return QDir(window->dataFolder()).entryList({QStringLiteral("temp-*")}, QDir::AllEntries | QDir::Hidden);
    };
    // The temp-* entries already present; after the batch the list must be the same.
    const QStringList before = temporaryFiles();
    // Sixty pages of a picture, seconds of reading.
    window->convertFiles({fixturePath("made/many-scanned-pages.pdf")});
    // The last page the status bar shows, looked at on every turn of the event loop.
    int lastPageShown = 0;
    QTimer watcher;
    connect(&watcher, &QTimer::timeout, this, [&] {
        static const QRegularExpression progress(QStringLiteral("^OCR page (\\d+) of 60$"));
        if (const QRegularExpressionMatch match = progress.match(window->statusText()); match.hasMatch())
            lastPageShown = std::max(lastPageShown, match.captured(1).toInt());
    });
    // An interval of 0 fires on every pass of the event loop.
    watcher.start(0);
    QTRY_VERIFY_WITH_TIMEOUT(window->statusText().startsWith(QLatin1String("OCR page ")), 60000);
    QTest::qWait(300);
    QVERIFY(window->statusText().endsWith(QLatin1String(" of 60")));
    QSignalSpy ended(window.get(), &MainWindow::conversionFinished);
    QTest::mouseClick(button(*window, "cancelButton"), Qt::LeftButton);
    QVERIFY(ended.wait(30000));
    // A cancel that waited for the reading to end would have shown the last page being read.
    QVERIFY2(lastPageShown > 0 && lastPageShown < 60, qPrintable(QString::number(lastPageShown)));
    QCOMPARE(window->statusText(), QStringLiteral("Conversion cancelled."));
    QCOMPARE(editor(*window)->text(), QString());
    QVERIFY(m_errors.isEmpty());
    QCOMPARE(temporaryFiles(), before);
}

void TestMainWindow::aSettingsFileThatCannotBeReadIsLeftAlone_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("folder") << "folder";
    QTest::newRow("FIFO") << "fifo";
    QTest::newRow("no read permission") << "unreadable";
}

void TestMainWindow::aSettingsFileThatCannotBeReadIsLeftAlone()
{
    // A folder or a FIFO in the settings file's place cannot be read whoever runs the test; root reads any
    // file whatever its mode.
    QFETCH(QString, kind);
    // encodeName gives the path in the file system's encoding for the POSIX calls.
    const QByteArray path = QFile::encodeName(settingsPath());
    const QByteArray content("\xEF\xBB\xBF[Settings]\r\nEngine=PDFium\r\n\r\n");
    if (kind == QLatin1String("folder")) {
        QVERIFY(QDir().mkdir(settingsPath()));
    } else if (kind == QLatin1String("fifo")) {
        QCOMPARE(mkfifo(path.constData(), 0600), 0);
    } else {
        if (geteuid() == 0)
            QSKIP("root reads any file");
        writeSettings(content);
        // Mode 0200 leaves only the owner's write permission.
        QCOMPARE(chmod(path.constData(), 0200), 0);
    }
    // The inode and mode from lstat before and after show the entry was neither replaced nor
    // changed.
    struct stat before = {};
    QCOMPARE(lstat(path.constData(), &before), 0);

    auto window = makeWindow();
    QVERIFY(window);
    // One read error at start, naming the file; the Xpdf default stays in force.
    QCOMPARE(m_errors.size(), 1);
    QVERIFY2(m_errors[0].startsWith(QStringLiteral("Cannot read file \"%1\". ").arg(settingsPath())),
             qPrintable(m_errors[0]));
    QVERIFY(item(*window, "xpdfAction")->isChecked());
    // Changes apply to this run only; the file is neither replaced nor reported again.
    item(*window, "pdfiumAction")->trigger();
    item(*window, "wordWrapAction")->trigger();
    // Engine, wrap and a move would each write settings in other tests; here none touches the file
    // and no second error appears.
    window->move(window->pos() + QPoint(10, 10));
    window->close();
    QCOMPARE(m_errors.size(), 1);
    QVERIFY(item(*window, "pdfiumAction")->isChecked());

    struct stat after = {};
    QCOMPARE(lstat(path.constData(), &after), 0);
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(after.st_mode, before.st_mode);
    if (kind == QLatin1String("folder")) {
        QVERIFY(QDir().rmdir(settingsPath()));
    } else if (kind == QLatin1String("unreadable")) {
        QCOMPARE(chmod(path.constData(), 0600), 0);
        // Read permission back, the content must be unchanged.
        QCOMPARE(readAll(settingsPath()), content);
    }
    QFile::remove(settingsPath());
}

// The file's choices are applied first; No to the restart question keeps the file and the window,
// Yes deletes the file, starts the executable once and hides the window.
void TestMainWindow::resetToDefaultsAsksThenRestarts()
{
    writeSettings("[Settings]\nEngine=PDFium\nJoinHyphens=1\nFollowColumns=0\nKeepLayout=1\nIncludeAnnotations=0\n"
                  "ShowLinkAddresses=1\n");
    auto window = makeWindow();
    QVERIFY(item(*window, "joinHyphensAction")->isChecked());
    QVERIFY(!item(*window, "followColumnsAction")->isChecked());
    QVERIFY(item(*window, "keepLayoutAction")->isChecked());
    QVERIFY(!item(*window, "includeAnnotationsAction")->isChecked());
    QVERIFY(item(*window, "showLinkAddressesAction")->isChecked());
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));

    m_answer = QMessageBox::No;
    item(*window, "resetAction")->trigger();
    QCOMPARE(m_questions, QStringList{QStringLiteral("Restart Application?")});
    QVERIFY(QFile::exists(settingsPath()));
    QVERIFY(m_started.isEmpty());
    QVERIFY(window->isVisible());

    m_answer = QMessageBox::Yes;
    item(*window, "resetAction")->trigger();
    QVERIFY(!QFile::exists(settingsPath()));
    QCOMPARE(m_started, QStringList{m_programFolder.filePath(QStringLiteral("quillory"))});
    QVERIFY(!window->isVisible());
    // A move after the reset must not write the file back, even after the keeper's quiet period.
    window->move(50, 60);
    QTest::qWait(WindowGeometryKeeper::kQuietMs + 200);
    QVERIFY(!QFile::exists(settingsPath()));
    // The restarted program has every choice at its default.
    auto restarted = makeWindow();
    QVERIFY(item(*restarted, "xpdfAction")->isChecked());
    QVERIFY(!item(*restarted, "joinHyphensAction")->isChecked());
    QVERIFY(item(*restarted, "followColumnsAction")->isChecked());
    QVERIFY(!item(*restarted, "keepLayoutAction")->isChecked());
    QVERIFY(item(*restarted, "includeAnnotationsAction")->isChecked());
    QVERIFY(!item(*restarted, "showLinkAddressesAction")->isChecked());
}

// close() writes the geometry at once, without waiting for the keeper's quiet period.
void TestMainWindow::closingSavesTheLastGeometryAtOnce()
{
    auto window = makeWindow();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    window->move(100, 120);
    window->resize(700, 450);
    window->close();
    QCOMPARE(readAll(settingsPath()),
             QByteArray("\xEF\xBB\xBF[Settings]\r\nLeft=100\r\nTop=120\r\nHeight=450\r\n"
                        "Width=700\r\nWindowState=Normal\r\n\r\n"));
}

void TestMainWindow::xpdfIsTheDefaultEngine()
{
    // With the tool folder in place, pdftotext (found on PATH) converts; without it, the PDF library does.
    QVERIFY(QDir(m_programFolder.path()).mkdir(QStringLiteral("xpdf")));
    auto window = makeWindow();
    QVERIFY(item(*window, "xpdfAction")->isChecked());
    const QString hello = fixturePath("corpus/pdfium/hello_world.pdf");
    convert(*window, {hello});
    // pdftotext's text differs from kHello: the lines come in the other order and a form feed line
    // follows.
    QCOMPARE(editor(*window)->text(), QStringLiteral("Goodbye, world!\nHello, world!\n\n\f\n"));
    const QString log = window->conversionLog().text();
    // The text file is the conversion's own, in the data folder, and gone when the text is read.
    const QRegularExpression logStart(
        QStringLiteral("^pdftotext\\.exe -enc UTF-8 \"%1\" \"(%2temp-[A-Za-z0-9]{6}\\.txt)\"\\n"
                       "Commencing processing\\.\\.\\.\\n")
            .arg(QRegularExpression::escape(hello), QRegularExpression::escape(window->dataFolder())));
    // The log starts with the tool's command line, quoting the PDF and a temp- file of six letters
    // or digits in the data folder, followed by the tool's first message.
    const QRegularExpressionMatch match = logStart.match(log);
    QVERIFY2(match.hasMatch(), qPrintable(log));
    QVERIFY(log.endsWith(QStringLiteral("Processing completed successfully.\n**********************************\n\n")));
    // The captured temporary text file is gone once the text has been read.
    QVERIFY(!QFile::exists(match.captured(1)));

    // Without the xpdf folder the same item converts with the PDF library and gives kHello.
    QVERIFY(QDir(m_programFolder.filePath(QStringLiteral("xpdf"))).removeRecursively());
    // The converted text goes without being saved.
    m_answer = QMessageBox::Discard;
    item(*window, "clearAction")->trigger();
    convert(*window, {hello});
    QCOMPARE(editor(*window)->text(), kHello);
}

void TestMainWindow::protectedFilesAskForTheirPassword_data()
{
    QTest::addColumn<bool>("xpdf");
    QTest::newRow("PDFium") << false;
    QTest::newRow("Xpdf") << true;
}

// Both engines: a wrong password asks again, the right one opens the file and is tried first on the next
// protected file, Cancel ends the batch with the error of a file without its password. The password is in
// no log and no file.
void TestMainWindow::protectedFilesAskForTheirPassword()
{
    QFETCH(bool, xpdf);
    if (xpdf)
        QVERIFY(QDir(m_programFolder.path()).mkdir(QStringLiteral("xpdf")));
    auto window = makeWindow();
    (xpdf ? item(*window, "xpdfAction") : item(*window, "pdfiumAction"))->trigger();
    const QString hello = fixturePath("corpus/pdfium/hello_world.pdf");
    const QString encrypted = fixturePath("corpus/pdfium/encrypted.pdf");
    const QString wrong = QStringLiteral("Wr0ng-Secret");
    // The wrong password comes first, then the right one; only two prompts appear, as the right
    // password is tried first on the third file.
    m_passwordAnswers = {wrong, QStringLiteral("1234")};
    convert(*window, {encrypted, hello, encrypted});
    QCOMPARE(m_passwordQuestions,
             QStringList({QStringLiteral("encrypted.pdf"), QStringLiteral("encrypted.pdf again")}));
    QCOMPARE(m_errors, QStringList());
    // The encrypted file's text appears twice, once per copy in the batch.
    QCOMPARE(editor(*window)->text().count(QStringLiteral("file:///C|/Users/User/Desktop/1.txt")), 2);
    QVERIFY(editor(*window)->text().contains(QStringLiteral("Hello, world!")));
    // The log holds the last batch's runs of the tool.
    const QString log = window->conversionLog().text();
    QVERIFY(!log.contains(wrong));
    QVERIFY(!log.contains(QStringLiteral("1234")));
    // Only the Xpdf engine logs a tool command, with both passwords shown as ***.
    QCOMPARE(log.contains(QStringLiteral("pdftotext.exe -enc UTF-8 -opw *** -upw *** \"") + encrypted), xpdf);

    m_passwordQuestions.clear();
    const QString before = editor(*window)->text();
    // A new batch asks again; cancelling gives the password error and leaves the editor as it was.
    convert(*window, {encrypted, hello});
    QCOMPARE(m_passwordQuestions, QStringList{QStringLiteral("encrypted.pdf")});
    QCOMPARE(m_errors, QStringList{QStringLiteral("Password required oder invalid password.\n\nFile: ") + encrypted});
    QCOMPARE(editor(*window)->text(), before);

    window->close();
    // After closing, every regular file in both folders is searched for the wrong password's
    // bytes.
    for (const QString& folder : {m_programFolder.path(), m_userData.path()}) {
        QDirIterator files(folder, QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString file = files.next();
            QVERIFY2(!readAll(file).contains(wrong.toUtf8()), qPrintable(file));
        }
    }
}

void TestMainWindow::secondaryWindowsOpen_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("title");
    QTest::newRow("about") << "aboutAction"
                           << "About Quillory";
    QTest::newRow("feedback") << "feedbackAction"
                              << "Quillory feedback";
    QTest::newRow("language") << "languageAction"
                              << "Language";
    QTest::newRow("text files") << "textFilesAction"
                                << "Convert to Text Files";
}

void TestMainWindow::secondaryWindowsOpen()
{
    QFETCH(QString, item);
    QFETCH(QString, title);
    auto window = makeWindow();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QString shown;
    // Runs inside the modal dialog's event loop, records its title and closes it, so trigger()
    // returns.
    QTimer::singleShot(0, [&] {
        if (QWidget* dialog = QApplication::activeModalWidget()) {
            shown = dialog->windowTitle();
            dialog->close();
        }
    });
    window->findChild<QAction*>(item)->trigger();
    QCOMPARE(shown, title);
}

void TestMainWindow::secondaryWindowsSpeakTheUsersLanguage()
{
    // A program folder with the shipped languages, and a German user.
    QTemporaryDir program;
    QVERIFY(linkInto(
        program, {{QUILLORY_EXECUTABLE, "quillory"}, {PDFIUM_LIBRARY, "libpdfium.so"}, {LANGUAGES_DIR, "Languages"}}));
    // The source is set only while the window is built and reset at once, so the language is
    // chosen when the window is made.
    setUserInterfaceLanguageSource([] { return quint16(1031); });
    auto window = makeWindow(program.filePath(QStringLiteral("quillory")));
    setUserInterfaceLanguageSource({});
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QCOMPARE(window->windowTitle(), QStringLiteral("KALVARO - Quillory"));
    QString shown;
    QTimer::singleShot(0, [&] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            shown = box->windowTitle();
            box->close();
        }
    });
    item(*window, "aboutAction")->trigger();
    QCOMPARE(shown, QStringLiteral("Über Quillory"));
    QCOMPARE(item(*window, "joinHyphensAction")->text(),
             QStringLiteral("Am Zeilenende getrennte &Wörter zusammenfügen"));
    QCOMPARE(item(*window, "replaceAction")->text(), QStringLiteral("&Ersetzen..."));
    editor(*window)->setText(QStringLiteral("eins zwei eins"));
    window->findChild<FindBar*>(QStringLiteral("findBar"))->openFind();
    window->findChild<FindBar*>(QStringLiteral("findBar"))
        ->findChild<QLineEdit*>(QStringLiteral("findField"))
        ->setText(QStringLiteral("eins"));
    // The find bar's count is worded in German too.
    QCOMPARE(window->findChild<FindBar*>(QStringLiteral("findBar"))->statusText(), QStringLiteral("1 von 2"));

    // The main window's own menus, items and buttons too.
    QStringList titles;
    for (QAction* menuAction : window->menuBar()->actions())
        titles.append(menuAction->text());
    QCOMPARE(titles, QStringList({"&Datei", "&Bearbeiten", "&Ansicht", "&Einstellungen", "&Hilfe"}));
    const QList<QPair<QString, QString>> captions = {
        {item(*window, "loadPdfAction")->text(), "PDF-Dateien la&den..."},
        {item(*window, "pasteAction")->text(), "E&infügen"},
        {window->findChild<QMenu*>("engineMenu")->title(), "&Engine"},
        {item(*window, "pdfiumAction")->text(), "&PDFium"},
        {item(*window, "resetAction")->text(), "Auf &Standardwerte zurücksetzen..."},
        {item(*window, "languageAction")->text(), "&Sprache..."},
        {item(*window, "feedbackAction")->text(), "&Feedback senden..."},
        {window->findChild<QMenu*>(QStringLiteral("contextMenu"))->actions().constFirst()->text(), "&Rückgängig"},
        {button(*window, "loadButton")->text(), "PDF laden"},
        {button(*window, "aboutButton")->text(), "Über..."},
        {button(*window, "cancelButton")->text(), "Abbrechen"},
        {window->findChild<QAbstractButton*>("closeFindButton")->toolTip(), "Schließen"},
    };
    for (const auto& [shownCaption, german] : captions)
        QCOMPARE(shownCaption, german);
    // Qt's own texts follow the interface: the buttons of the save dialog, which is Qt's.
    QStringList dialogButtons;
    // Reads the buttons of the save dialog from within its modal loop, then rejects it so no file
    // is written.
    QTimer::singleShot(0, [&] {
        if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            for (QAbstractButton* dialogButton : dialog->findChild<QDialogButtonBox*>()->buttons())
                dialogButtons.append(dialogButton->text());
            dialog->reject();
        }
    });
    item(*window, "saveTextAction")->trigger();
    QCOMPARE(dialogButtons, QStringList({"S&peichern", "Abbrechen"}));
    // The status line names the file being read in the same language.
    const QString hello = fixturePath("corpus/pdfium/hello_world.pdf");
    QString status;
    // Queued before convert, so the status is read as the batch begins.
    QTimer::singleShot(0, [&] { status = window->statusText(); });
    convert(*window, {hello});
    QCOMPARE(status, hello + QStringLiteral(" wird geladen..."));
    // OCR reads each page in its own language by default, whatever the interface's.
    QCOMPARE(window->findChild<QAction*>(QStringLiteral("ocrAction"))->text(),
             QStringLiteral("&Gescannte Seiten lesen (OCR)"));
    QAction* automatic = window->findChild<QAction*>(QStringLiteral("ocrLanguageAutomatic"));
    // Automatic stays checked with the German interface.
    QVERIFY(automatic && automatic->isChecked());
    QCOMPARE(automatic->text(), QStringLiteral("&Automatisch"));
    // Back to English for whatever runs next.
    loadLanguageFile(QStringLiteral("English.lang.txt"), ProgramFolder(program.filePath(QStringLiteral("quillory"))));
}

// Every caption the window shows in English, except the engines' names and the OCR language names,
// must begin some line of each shipped language file as a key in braces.
void TestMainWindow::everyCaptionIsInEveryShippedLanguage()
{
    // The window's captions in English; the engines' names are the same in every language, and the OCR
    // languages are named in their own.
    auto window = makeWindow();
    QStringList captions;
    for (QAction* action : window->findChildren<QAction*>()) {
        if (action->objectName().startsWith(QLatin1String("ocrLanguage_")))
            continue;
        if (!action->isSeparator() && !action->text().isEmpty())
            captions.append(action->text());
    }
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        // A tool button that stands for a menu item shows that item's caption without its mnemonic.
        const auto* tool = qobject_cast<QToolButton*>(button);
        if (!button->text().isEmpty() && !(tool && tool->defaultAction()))
            captions.append(button->text());
    }
    for (QLabel* label : window->findChildren<QLabel*>()) {
        if (!label->text().isEmpty())
            captions.append(label->text());
    }
    captions.removeAll(QStringLiteral("&PDFium"));
    captions.removeAll(QStringLiteral("&Xpdf"));
    QVERIFY(captions.contains(QStringLiteral("&File")));
    QVERIFY(captions.contains(QStringLiteral("Load PDF")));

    const QDir languages(QStringLiteral(LANGUAGES_DIR));
    const QStringList files = languages.entryList({QStringLiteral("*.lang.txt")}, QDir::Files);
    QVERIFY(!files.isEmpty());
    for (const QString& file : files) {
        QStringList lines;
        // readLanguageLines must read each shipped file.
        QVERIFY(readLanguageLines(languages.filePath(file), lines));
        for (const QString& caption : captions) {
            const QString key = QLatin1Char('{') + caption + QLatin1Char('}');
            const bool found =
                std::any_of(lines.cbegin(), lines.cend(), [&](const QString& line) { return line.startsWith(key); });
            QVERIFY2(found, qPrintable(file + QStringLiteral(": ") + caption));
        }
    }
}

void TestMainWindow::textLetGoForARestartThatFailedIsUnsavedAgain()
{
    // A program folder with the shipped languages, where a folder stands in the restart script's place.
    QTemporaryDir program;
    QVERIFY(linkInto(
        program, {{QUILLORY_EXECUTABLE, "quillory"}, {PDFIUM_LIBRARY, "libpdfium.so"}, {LANGUAGES_DIR, "Languages"}}));
    // A folder named start.sh makes the restart script fail.
    QVERIFY(QDir(program.path()).mkdir(QStringLiteral("start.sh")));
    auto window = makeWindow(program.filePath(QStringLiteral("quillory")));
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    editor(*window)->appendText(QStringLiteral("Converted"));

    // The user picks another language, agrees to the restart and lets the text go; the restart fails, and the
    // user closes the dialog.
    const QString restartQuestion = QStringLiteral("Save the text before restarting?");
    m_answers.insert(QStringLiteral("Restart Application?"), QMessageBox::Yes);
    m_answers.insert(restartQuestion, QMessageBox::Discard);
    // Runs inside the language dialog's modal loop: picks German and presses OK, which goes
    // through both questions and fails, then cancels.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<LanguageDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        auto* languageBox = dialog->findChild<QComboBox*>(QStringLiteral("languageBox"));
        languageBox->setCurrentIndex(languageBox->findText(QStringLiteral("German")));
        dialog->findChild<QPushButton*>(QStringLiteral("okButton"))->click();
        // The failed restart leaves the dialog open.
        QVERIFY(dialog->isVisible());
        dialog->findChild<QPushButton*>(QStringLiteral("cancelButton"))->click();
    });
    item(*window, "languageAction")->trigger();
    QCOMPARE(m_questions, QStringList({QStringLiteral("Restart Application?"), restartQuestion}));
    // The one error is the failure to write the script.
    QCOMPARE(m_errors.size(), 1);

    // The text is still there and unsaved: closing the window asks about it.
    QVERIFY(editor(*window)->hasUnsavedText());
    m_questions.clear();
    m_answer = QMessageBox::Cancel;
    window->close();
    QCOMPARE(m_questions, QStringList{QStringLiteral("Save the text before closing?")});
    QVERIFY(window->isVisible());
}

// Builds the program's own application class rather than using QTEST_MAIN, so errors thrown in
// event handlers reach its handler, and sets test mode before the tests run.
int main(int argc, char** argv)
{
    QuilloryApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Quillory"));
    // The update check keeps its per-user store under the test folders, not the user's own.
    QStandardPaths::setTestModeEnabled(true);
    TestMainWindow test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_main_window.moc"
