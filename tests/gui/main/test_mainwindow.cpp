/*
 * Drives the main window end to end through Qt Test: each test builds a fresh MainWindow with
 * makeForm over a temporary program folder that links the real executable and PDF library, then
 * works it with simulated keys and mouse, triggered actions and canned dialog answers. Error
 * boxes, opened URLs and restart requests go into the member lists rather than to the user, and
 * init empties those lists and deletes settings.ini before every test so no test sees another's
 * state. File and message dialogs answer from values set just before the action that opens them.
 * main builds the application object and turns on the standard-paths test mode before running the
 * tests.
 */
#include "support/RecordingUrlOpener.h"
#include "gui/about/AboutDialog.h"
#include "gui/main/EditActions.h"
#include "i18n/Translation.h"
#include "i18n/UserLanguage.h"
#include "gui/common/ErrorBox.h"
#include "gui/common/FileDialogs.h"
#include "gui/common/MessageDialogs.h"
#include "gui/main/LinkLexer.h"
#include "gui/common/QuilloryApplication.h"
#include "gui/main/MainWindow.h"
#include "gui/main/TextEditor.h"
#include "platform/OsError.h"
#include "platform/UrlOpener.h"

#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QScrollBar>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolTip>
#include <QtTest>

#include <cerrno>
#include <memory>

namespace {

// An object whose event handler fails, to reach the application's last backstop.
class FailingObject : public QObject
{
public:
    // Throws only for QEvent::User, so the exception leaves event() while Qt is delivering it;
    // every other event goes to QObject::event so the object still behaves normally otherwise.
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::User)
            throw Exception(QStringLiteral("Handler failed"));
        return QObject::event(event);
    }
};

} // namespace

// QTest runs the private slots in declaration order, with init before and cleanup after each one;
// a slot named X_data supplies the rows that X runs once per row.
class TestAppForm : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void shouldHaveDefaultState();
    void menusHaveTheirCaptionsKeysAndMarks();
    void editCommandsActOnlyWhileTheEditorHasFocus();
    void editCommandsFollowTheEditorsState();
    void tabLeavesTheEditor();
    void editorIsConfigured();
    void altDragSelectsAColumn_data();
    void altDragSelectsAColumn();
    void endKeyStopsAtTheLastNonBlankFirst();
    void ctrlClickOpensLinks_data();
    void ctrlClickOpensLinks();
    void linksAreStyledLazily();
    void scrollHintNamesTheVisibleLines();
    void wordWrapFollowsItsMenuItem();
    void onlineHelpOpensTheProductsPage();
    void withoutIdentityTheErrorIsShownAndStartFails();
    void loadedFilesAreAppendedAndSaved();
    void cancelledDialogsChangeNothing();
    void droppedFilesAreConvertedInTheirOrder();
    void anErrorEndsTheBatchAndIsShown();
    void closingDuringABatchWaitsForItsEnd();
    void progressShowsDuringABatch();
    void clearEmptiesTheEditorAndItsHistory();
    void engineItemsExcludeEachOther();
    void savingWhereNoFileCanBeCreatedIsReported();
    void firstStartWritesNothingUntilTheWindowMoves();
    void settingsAreRestored_data();
    void settingsAreRestored();
    void maximisingKeepsTheNormalSize();
    void choicesAreWritten();
    void aSettingsFileThatCannotBeWrittenIsReported();
    void resetToDefaultsAsksThenRestarts();
    void xpdfIsTheDefaultEngine();
    void secondaryWindowsOpen_data();
    void secondaryWindowsOpen();
    void secondaryWindowsSpeakTheUsersLanguage();
    void applicationCatchesErrorsOfEventHandlers();

private:
    // An empty executable means the symlink in m_programFolder; a test passes its own path to
    // start from a different program folder.
    std::unique_ptr<MainWindow> makeForm(const QString& executable = {});
    // The window reads and writes its settings beside the executable, so this path is inside the
    // shared temporary program folder.
    QString settingsPath() const { return m_programFolder.filePath(QStringLiteral("settings.ini")); }
    void writeSettings(const QByteArray& content);
    // Returns a viewport pixel point inside the character at a document position, for use with
    // mouse events.
    QPoint pointOf(TextEditor* editor, int position);

    // A program folder of its own: the program's executable (for its version table) and the PDF library.
    QTemporaryDir m_programFolder;
    // Passed to the window as its user data path.
    QTemporaryDir m_userData;
    // Collects the URLs the window asks to open, so no browser starts.
    RecordingUrlOpener m_opener;
    // Executables the window asked to start through the restart callback.
    QStringList m_started;
    // Texts the window tried to show in error boxes, captured by the recorder set in init.
    QStringList m_errors;
};

// Runs once for the whole class; the links stay for every test, and a second QFile::link to the
// same name would fail.
void TestAppForm::initTestCase()
{
    // The window reads its identity from the executable in its program folder, so the real binary
    // is linked in rather than copied.
    QVERIFY(QFile::link(QStringLiteral(QUILLORY_EXECUTABLE), m_programFolder.filePath(QStringLiteral("quillory"))));
    QVERIFY(QFile::link(QStringLiteral(PDFIUM_LIBRARY), m_programFolder.filePath(QStringLiteral("libpdfium.so"))));
}

// Runs before every test, so each one starts with empty capture lists and no settings file.
void TestAppForm::init()
{
    m_opener.opened.clear();
    m_errors.clear();
    m_started.clear();
    // Every test starts without settings.
    QFile::remove(m_programFolder.filePath(QStringLiteral("settings.ini")));
    // Replacing the modal box with a recorder keeps a failing path from blocking the test on a
    // dialog and lets tests compare the exact text.
    ErrorBox::setRecorder([this](const QString& text) { m_errors.append(text); });
}

void TestAppForm::cleanup()
{
    // Leaves ErrorBox with no callback that captures this test object once the test ends.
    ErrorBox::setRecorder({});
}

std::unique_ptr<MainWindow> TestAppForm::makeForm(const QString& executable)
{
    // Uses the default program folder unless a test supplies its own executable.
    const QString program = executable.isEmpty() ? m_programFolder.filePath(QStringLiteral("quillory")) : executable;
    // The third field is the host the help URL is built from (see onlineHelpOpensTheProductsPage);
    // the last one records a restart request instead of launching a process.
    return std::make_unique<MainWindow>(AppContext{ProgramFolder(program), m_userData.path(), QStringLiteral("127.0.0.1:9"),
                                                 &m_opener, [this](const QString& exe) { m_started.append(exe); }});
}

QPoint TestAppForm::pointOf(TextEditor* editor, int position)
{
    // Scintilla reports the left edge and top of the character; the offsets below move the point
    // into its middle.
    const int x = static_cast<int>(editor->SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, long(position)));
    const int y = static_cast<int>(editor->SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL, long(position)));
    // Two pixels in and half a line down keeps the point off the character boundary; for a
    // character at (40, 0) with a 16-pixel line this gives (42, 8).
    return QPoint(x + 2, y + editor->textHeight(0) / 2);
}

// A plain start must succeed with no error and with the default title, version, size and an empty
// editor.
void TestAppForm::shouldHaveDefaultState()
{
    auto form = makeForm();
    // True only when the identity was read from the executable; see
    // withoutIdentityTheErrorIsShownAndStartFails for the failing case.
    QVERIFY(form->isStarted());
    QVERIFY(m_errors.isEmpty());
    QCOMPARE(form->windowTitle(), QStringLiteral("KALVARO - Quillory"));
    QCOMPARE(form->identity().version, QStringLiteral("1.4"));
    QCOMPARE(form->size(), QSize(684, 441));
    QVERIFY(form->acceptDrops());
    form->show();
    // Visibility and geometry of the child widgets below are only settled once the window has been
    // exposed.
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));

    // From top to bottom: top bar, editor, bottom bar, status bar; the console log is never shown.
    QVERIFY(!form->MemoCMD->isVisible());
    QCOMPARE(form->Panel2->height(), 40);
    QCOMPARE(form->Panel1->height(), 40);
    // Maps each widget's origin into window coordinates, so widgets with different parents can be
    // compared by height on screen.
    const auto top = [&](QWidget* w) { return w->mapTo(form.get(), QPoint(0, 0)).y(); };
    QVERIFY(top(form->Panel2) < top(form->SynEdit1));
    QVERIFY(top(form->SynEdit1) < top(form->Panel1));
    QVERIFY(top(form->Panel1) < top(form->StatusBar1));
    QCOMPARE(form->Button3->size(), QSize(100, 34));
    QCOMPARE(form->Button1->size(), QSize(150, 34));
    QVERIFY(form->Button3->x() < form->Button4->x());
    QVERIFY(form->Button1->x() < form->Button2->x());
    QVERIFY(!form->Button3->icon().isNull());
    QCOMPARE(form->statusText(), QString());
    QCOMPARE(form->SynEdit1->text(), QString());
}

// The table below is compared entry by entry, so adding, removing or reordering a menu item must
// be mirrored here.
void TestAppForm::menusHaveTheirCaptionsKeysAndMarks()
{
    auto form = makeForm();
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
    // A separator is written as an entry with an empty caption; only its object name is checked.
    const QList<QPair<QString, QList<Item>>> expected = {
        {"File",
         {{"Clear1", "Clear", "", "", true},
          {"LoadPDF1", "Load PDF Files...", "", "", true},
          {"SaveasTXT1", "Save as TXT...", "", "", true},
          {"N1", "", "", "", true},
          {"Exit1", "Exit", "", "", true}}},
        {"Edit",
         {{"EditUndo1", "&Undo", "Ctrl+Z", "", true},
          {"N2", "", "", "", true},
          {"EditCut1", "Cu&t", "Ctrl+X", "", true},
          {"EditCopy1", "&Copy", "Ctrl+C", "", true},
          {"EditPaste1", "&Paste", "Ctrl+V", "", true},
          {"EditDelete1", "&Delete", "Del", "", true},
          {"N4", "", "", "", true},
          {"EditSelectAll1", "Select &All", "Ctrl+A", "", true}}},
        {"Settings",
         {{"Engine1", "Engine", "", "", true},
          {"WordWrap1", "Word Wrap", "", "x", true},
          {"N7", "", "", "", true},
          {"ResettoDefaults1", "Reset to Defaults...", "", "", true}}},
        {"Engine", {{"PDFium1", "PDFium", "", "-", true}, {"Xpdf1", "Xpdf", "", "x", true}}},
        {"Help",
         {{"Help2", "Online Help", "F1", "", true},
          {"N3", "", "", "", true},
          {"UpdateNotifications1", "Update Notifications", "", "x", true},
          {"UpdateNotificationsBar", "", "", "", true},
          {"Language1", "Language...", "", "", false},
          {"SendFeedback1", "Send &Feedback...", "", "", true},
          {"About1", "&About...", "", "", true}}},
    };
    // Engine is a submenu of Settings, so the menu bar shows only four titles.
    QStringList titles;
    for (QAction* menuAction : form->menuBar()->actions())
        titles.append(menuAction->text());
    QCOMPARE(titles, QStringList({"File", "Edit", "Settings", "Help"}));

    for (const auto& [title, items] : expected) {
        QMenu* menu = nullptr;
        // Searches every QMenu child, submenus included, which is how the Engine submenu is found
        // by its title.
        for (QMenu* candidate : form->findChildren<QMenu*>())
            if (candidate->title() == title)
                menu = candidate;
        QVERIFY2(menu, qPrintable(title));
        const QList<QAction*> actions = menu->actions();
        // Equal sizes first, so the indexed loop below cannot run past either list.
        QCOMPARE(actions.size(), items.size());
        for (int i = 0; i < items.size(); ++i) {
            const Item& item = items[i];
            QAction* action = actions[i];
            QCOMPARE(action->objectName(), item.name);
            // An empty caption in the table stands exactly for a separator.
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
    // The update item is shown checked but cannot be changed.
    QVERIFY(!form->UpdateNotifications1->isEnabled());

    // The context menu holds the same commands with its own separators.
    QStringList popup;
    // Separators have no text, so the popup list names them by object name instead.
    for (QAction* action : form->PopupMenu1->actions())
        popup.append(action->isSeparator() ? action->objectName() : action->text());
    QCOMPARE(popup, QStringList({"&Undo", "N5", "Cu&t", "&Copy", "&Paste", "&Delete", "N6", "Select &All"}));
}

// Cut and Delete must do nothing while another widget has focus, and work on the editor once it
// has it.
void TestAppForm::editCommandsActOnlyWhileTheEditorHasFocus()
{
    auto form = makeForm();
    form->show();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    TextEditor* editor = form->SynEdit1;
    editor->setText(QStringLiteral("hello world"));
    editor->selectAll();

    // With focus on a button, both the actions and the Ctrl+X shortcut must leave the editor's
    // text untouched.
    form->Button3->setFocus();
    QTRY_VERIFY(form->Button3->hasFocus());
    for (QAction* action : {form->ActionList1->EditCut1, form->ActionList1->EditDelete1}) {
        action->trigger();
        QCOMPARE(editor->text(), QStringLiteral("hello world"));
    }
    QTest::keyClick(form->Button3, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(editor->text(), QStringLiteral("hello world"));

    editor->setFocus();
    QTRY_VERIFY(editor->hasFocus());
    editor->setSelection(0, 0, 0, 6);
    form->ActionList1->EditCut1->trigger();
    QCOMPARE(editor->text(), QStringLiteral("world"));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("hello "));
    form->ActionList1->EditUndo1->trigger();
    QCOMPARE(editor->text(), QStringLiteral("hello world"));
    // With the caret at the start and nothing selected, Delete removes the next character, so
    // "hello world" becomes "ello world".
    editor->setCursorPosition(0, 0);
    form->ActionList1->EditDelete1->trigger();
    QCOMPARE(editor->text(), QStringLiteral("ello world"));
    form->ActionList1->EditSelectAll1->trigger();
    QCOMPARE(editor->selectedText(), QStringLiteral("ello world"));
    // Pasting replaces the selected "ello world" with the clipboard's "hello ".
    form->ActionList1->EditPaste1->trigger();
    QCOMPARE(editor->text(), QStringLiteral("hello "));
}

// The enabled state of each edit action must track the editor: undo history, selection, read-only
// mode and clipboard content.
void TestAppForm::editCommandsFollowTheEditorsState()
{
    auto form = makeForm();
    EditActions* actions = form->ActionList1;
    TextEditor* editor = form->SynEdit1;
    QVERIFY(!actions->EditUndo1->isEnabled());
    QVERIFY(!actions->EditCopy1->isEnabled());
    QVERIFY(!actions->EditCut1->isEnabled());
    // Delete and Select All are enabled even on an empty editor.
    QVERIFY(actions->EditDelete1->isEnabled());
    QVERIFY(actions->EditSelectAll1->isEnabled());

    editor->insert(QStringLiteral("text"));
    editor->selectAll();
    QVERIFY(actions->EditUndo1->isEnabled());
    QVERIFY(actions->EditCopy1->isEnabled());
    QVERIFY(actions->EditCut1->isEnabled());

    editor->setReadOnly(true);
    // Called by hand after the read-only switch; the test does not wait for any signal to refresh
    // the states.
    actions->updateStates();
    QVERIFY(actions->EditCopy1->isEnabled());
    QVERIFY(!actions->EditCut1->isEnabled());
    QVERIFY(!actions->EditDelete1->isEnabled());

    QGuiApplication::clipboard()->clear();
    // The clipboard change reaches the actions through the event loop, hence QTRY rather than an
    // immediate check.
    QTRY_VERIFY(!actions->EditPaste1->isEnabled());
    QGuiApplication::clipboard()->setText(QStringLiteral("x"));
    QTRY_VERIFY(actions->EditPaste1->isEnabled());
}

void TestAppForm::tabLeavesTheEditor()
{
    auto form = makeForm();
    form->show();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    TextEditor* editor = form->SynEdit1;
    editor->setText(QStringLiteral("abc"));
    editor->setFocus();
    QTRY_VERIFY(editor->hasFocus());
    // Although tabIndents is on, Tab moves focus out of the editor and inserts nothing.
    QTest::keyClick(editor, Qt::Key_Tab);
    QCOMPARE(editor->text(), QStringLiteral("abc"));
    QVERIFY(!editor->hasFocus());
}

void TestAppForm::editorIsConfigured()
{
    auto form = makeForm();
    TextEditor* editor = form->SynEdit1;
    // Sends a message with only the first parameter, for getters that return their answer
    // directly.
    const auto sci = [&](unsigned int message, unsigned long w = 0) { return editor->SendScintilla(message, w); };

    const QFont text = editor->linkLexer()->font(LinkLexer::Default);
    QCOMPARE(text.family(), QStringLiteral("Courier New"));
    QCOMPARE(text.pointSize(), 10);
    QVERIFY(editor->linkLexer()->font(LinkLexer::Link).underline());
    QCOMPARE(sci(QsciScintillaBase::SCI_STYLEGETSIZE, QsciScintillaBase::STYLE_LINENUMBER), 8L);
    // SCI_STYLEGETFONT writes a NUL-terminated name into the buffer; building a QByteArray from
    // constData stops at that NUL, so the zero padding is not compared.
    QByteArray gutterFont(64, '\0');
    editor->SendScintilla(QsciScintillaBase::SCI_STYLEGETFONT, QsciScintillaBase::STYLE_LINENUMBER, gutterFont.data());
    QCOMPARE(QByteArray(gutterFont.constData()), QByteArray("Courier New"));

    QVERIFY(editor->marginLineNumbers(0));
    QVERIFY(editor->marginWidth(0) > 0);
    // Margin 0 shows line numbers and margin 1 is hidden by a zero width.
    QCOMPARE(editor->marginWidth(1), 0);
    QCOMPARE(editor->edgeMode(), QsciScintilla::EdgeNone);
    QCOMPARE(editor->wrapMode(), QsciScintilla::WrapWord);
    QCOMPARE(sci(QsciScintillaBase::SCI_GETWRAPVISUALFLAGS), 0L);
    QCOMPARE(editor->folding(), QsciScintilla::NoFoldStyle);
    QVERIFY(editor->autoIndent());
    QVERIFY(editor->backspaceUnindents());
    QVERIFY(editor->tabIndents());
    QVERIFY(editor->indentationsUseTabs());
    // 1 means the view cannot be scrolled past the last line.
    QCOMPARE(sci(QsciScintillaBase::SCI_GETENDATLASTLINE), 1L);
    QCOMPARE(sci(QsciScintillaBase::SCI_GETVIRTUALSPACEOPTIONS), 0L);
    QCOMPARE(editor->whitespaceVisibility(), QsciScintilla::WsInvisible);

    // The gutter grows with the number of lines.
    const int narrow = editor->marginWidth(0);
    // 12000 newlines make 12001 lines, so the line-number gutter needs room for five digits.
    editor->setText(QString(12000, QLatin1Char('\n')));
    QVERIFY(editor->marginWidth(0) > narrow);
}

// The Alt row expects a rectangular selection with one selection per line (three lines), the Ctrl
// row a single stream selection.
void TestAppForm::altDragSelectsAColumn_data()
{
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("selections");
    QTest::newRow("alt") << Qt::KeyboardModifiers(Qt::AltModifier) << int(QsciScintillaBase::SC_SEL_RECTANGLE) << 3;
    // Ctrl is the key for links, not for columns.
    QTest::newRow("ctrl") << Qt::KeyboardModifiers(Qt::ControlModifier) << int(QsciScintillaBase::SC_SEL_STREAM) << 1;
}

void TestAppForm::altDragSelectsAColumn()
{
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(int, mode);
    QFETCH(int, selections);
    auto form = makeForm();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    TextEditor* editor = form->SynEdit1;
    editor->setText(QStringLiteral("abcd\nefgh\nijkl"));
    // Position 1 is column 1 of "abcd" and position 13 is column 3 of "ijkl", so the drag spans
    // all three lines.
    QTest::mousePress(editor->viewport(), Qt::LeftButton, modifiers, pointOf(editor, 1));
    QTest::mouseMove(editor->viewport(), pointOf(editor, 13));
    QTest::mouseRelease(editor->viewport(), Qt::LeftButton, modifiers, pointOf(editor, 13));
    QCOMPARE(editor->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONMODE), long(mode));
    QCOMPARE(editor->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONS), long(selections));
}

// End first goes to the last non-blank character of the line and then to the true line end,
// alternating on each press.
void TestAppForm::endKeyStopsAtTheLastNonBlankFirst()
{
    auto form = makeForm();
    TextEditor* editor = form->SynEdit1;
    // "abc   " has its last non-blank character before column 3 and its end at column 6, giving
    // the stops 3, 6, 3.
    editor->setText(QStringLiteral("abc   \nnext"));
    editor->setCursorPosition(0, 0);
    int line = 0;
    int index = 0;
    const QList<int> stops = {3, 6, 3};
    for (int stop : stops) {
        QTest::keyClick(editor, Qt::Key_End);
        editor->getCursorPosition(&line, &index);
        QCOMPARE(line, 0);
        QCOMPARE(index, stop);
    }
    QTest::keyClick(editor, Qt::Key_Home);
    // Shift+End from the line start stops at the first stop too, so the trailing blanks are not
    // selected.
    QTest::keyClick(editor, Qt::Key_End, Qt::ShiftModifier);
    QCOMPARE(editor->selectedText(), QStringLiteral("abc"));
}

// A press and release up to 4 pixels apart on both axes still counts as a click, while 5 pixels on
// one axis does not, so the limit is per axis rather than a distance; a plain click, or a
// Ctrl-click inside a selection, opens nothing.
void TestAppForm::ctrlClickOpensLinks_data()
{
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QPoint>("moveBy");
    QTest::addColumn<bool>("inSelection");
    QTest::addColumn<bool>("opens");
    QTest::newRow("ctrl click") << Qt::KeyboardModifiers(Qt::ControlModifier) << QPoint(0, 0) << false << true;
    QTest::newRow("moved 4 px") << Qt::KeyboardModifiers(Qt::ControlModifier) << QPoint(4, 4) << false << true;
    QTest::newRow("moved 5 px") << Qt::KeyboardModifiers(Qt::ControlModifier) << QPoint(5, 0) << false << false;
    QTest::newRow("plain click") << Qt::KeyboardModifiers(Qt::NoModifier) << QPoint(0, 0) << false << false;
    QTest::newRow("inside a selection") << Qt::KeyboardModifiers(Qt::ControlModifier) << QPoint(0, 0) << true << false;
}

void TestAppForm::ctrlClickOpensLinks()
{
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QPoint, moveBy);
    QFETCH(bool, inSelection);
    QFETCH(bool, opens);

    auto form = makeForm();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    TextEditor* editor = form->SynEdit1;
    editor->setText(QStringLiteral("Visit www.example.com now"));
    // Columns 0 to 20 cover the click point at position 8.
    if (inSelection)
        editor->setSelection(0, 0, 0, 20);
    const QPoint point = pointOf(editor, 8);
    QCOMPARE(editor->linkAt(point), QStringLiteral("www.example.com"));
    QCOMPARE(editor->linkAt(pointOf(editor, 2)), QString());

    QTest::mousePress(editor->viewport(), Qt::LeftButton, modifiers, point);
    QTest::mouseRelease(editor->viewport(), Qt::LeftButton, modifiers, point + moveBy);
    // A link written without a scheme is opened as an http URL.
    QCOMPARE(m_opener.opened, opens ? QList<QUrl>{QUrl("http://www.example.com")} : QList<QUrl>{});
    if (opens) {
        QVERIFY(editor->linkLexer()->isVisited(QUrl("http://www.example.com")));
        // Restyles the whole document at once, so the visited style can be read without waiting
        // for a repaint.
        editor->SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0UL, -1L);
        QCOMPARE(editor->SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, 8UL), long(LinkLexer::VisitedLink));
    }
}

// Styling runs only for text that is painted: after one repaint of 20000 lines, less than a tenth
// of the document may be styled.
void TestAppForm::linksAreStyledLazily()
{
    auto form = makeForm();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    TextEditor* editor = form->SynEdit1;
    QString text;
    for (int i = 0; i < 20000; ++i)
        text += QStringLiteral("line %1 with mail@example.com in it\n").arg(i);
    editor->setText(text);
    QCoreApplication::processEvents();
    editor->viewport()->repaint();
    const long styled = editor->SendScintilla(QsciScintillaBase::SCI_GETENDSTYLED);
    QVERIFY(styled > 0);
    QVERIFY2(styled < editor->length() / 10, "only what is shown gets styled");
    QCOMPARE(editor->SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, 12UL), long(LinkLexer::Link));
    QCOMPARE(editor->SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, 2UL), long(LinkLexer::Default));
}

// While the scroll bar is dragged, a tooltip names the first and last visible lines, counted from
// 1.
void TestAppForm::scrollHintNamesTheVisibleLines()
{
    auto form = makeForm();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    TextEditor* editor = form->SynEdit1;
    QStringList lines;
    for (int i = 1; i <= 300; ++i)
        lines.append(QString::number(i));
    editor->setText(lines.join(QLatin1Char('\n')));
    const long onScreen = editor->SendScintilla(QsciScintillaBase::SCI_LINESONSCREEN);
    QVERIFY(onScreen > 1);

    QScrollBar* bar = editor->verticalScrollBar();
    bar->setSliderDown(true);
    // Slider position 10 is the eleventh line; with 20 lines on screen the hint would be "11 -
    // 30".
    bar->setSliderPosition(10);
    const QString expected = QStringLiteral("11 - %1").arg(10 + onScreen);
    QCOMPARE(editor->scrollHintText(10), expected);
    QTRY_COMPARE(QToolTip::text(), expected);
    bar->setSliderDown(false);
    // Near the end the range stops at the last line, so position 299 of 300 lines gives "300 -
    // 300".
    QCOMPARE(editor->scrollHintText(299), QStringLiteral("300 - 300"));
}

// Word wrap starts on, so the first trigger turns it off and the second back on.
void TestAppForm::wordWrapFollowsItsMenuItem()
{
    auto form = makeForm();
    form->WordWrap1->trigger();
    QVERIFY(!form->WordWrap1->isChecked());
    QCOMPARE(form->SynEdit1->wrapMode(), QsciScintilla::WrapNone);
    form->WordWrap1->trigger();
    QVERIFY(form->WordWrap1->isChecked());
    QCOMPARE(form->SynEdit1->wrapMode(), QsciScintilla::WrapWord);
}

void TestAppForm::onlineHelpOpensTheProductsPage()
{
    auto form = makeForm();
    form->show();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    QTest::keyClick(form.get(), Qt::Key_F1);
    // The help URL is the AppContext host followed by a fixed path.
    QCOMPARE(m_opener.opened, QList<QUrl>{QUrl("http://127.0.0.1:9/help/quillory/")});
}

// A file that only holds a shell line has no identity data, so start-up must fail with a single
// error and leave the title empty.
void TestAppForm::withoutIdentityTheErrorIsShownAndStartFails()
{
    QTemporaryDir dir;
    const QString executable = dir.filePath(QStringLiteral("quillory"));
    QFile file(executable);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\n");
    file.close();

    auto form = makeForm(executable);
    QVERIFY(!form->isStarted());
    // The error text is the operating system's message for ENODATA with a full stop appended.
    QCOMPARE(m_errors, QStringList{osErrorMessage(ENODATA) + QLatin1Char('.')});
    QCOMPARE(form->windowTitle(), QString());
}

// Posts a User event so FailingObject throws while Qt delivers it; the text shows the exception
// was caught and reported through ErrorBox, with a full stop added, instead of ending the process.
void TestAppForm::applicationCatchesErrorsOfEventHandlers()
{
    FailingObject object;
    QCoreApplication::postEvent(&object, new QEvent(QEvent::User));
    QCoreApplication::sendPostedEvents(&object);
    QCOMPARE(m_errors, QStringList{QStringLiteral("Handler failed.")});
}

namespace {

// Builds the path of a test PDF below the fixture folder set at build time.
QString fixture(const char* name)
{
    return QDir(QStringLiteral(FIXTURE_DIR)).filePath(QLatin1String(name));
}

const QString kHello = QStringLiteral("Hello, world!\nGoodbye, world!");

// Returns "(missing)" for a file that cannot be opened, so a comparison fails with readable output
// rather than matching empty content.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

} // namespace

// Two files picked together are joined by a blank line in the order chosen, the caret ends at the
// start and no status text remains.
void TestAppForm::loadedFilesAreAppendedAndSaved()
{
    auto form = makeForm();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    FileDialogs::setNextOpenAnswer({fixture("corpus/pdfium/hello_world.pdf"), fixture("made/scan-then-text.pdf")});
    QTest::mouseClick(form->Button3, Qt::LeftButton);
    QCOMPARE(form->SynEdit1->text(), kHello + QStringLiteral("\n\nText after a scan"));
    QCOMPARE(form->statusText(), QString());
    int line = -1;
    int index = -1;
    form->SynEdit1->getCursorPosition(&line, &index);
    QCOMPARE(line, 0);
    QCOMPARE(index, 0);
    QVERIFY(m_errors.isEmpty());

    QTemporaryDir dir;
    const QString saved = dir.filePath(QStringLiteral("text.txt"));
    FileDialogs::setNextSaveAnswer(saved);
    QTest::mouseClick(form->Button4, Qt::LeftButton);
    // The saved file starts with the UTF-8 byte-order mark and uses CRLF line ends with no
    // trailing line break, while the editor keeps its LF text.
    QCOMPARE(readAll(saved), QByteArray("\xEF\xBB\xBFHello, world!\r\nGoodbye, world!\r\n\r\nText after a scan"));
    QCOMPARE(form->SynEdit1->text(), kHello + QStringLiteral("\n\nText after a scan"));
}

// An empty open answer and an empty save path both mean a cancelled dialog: the text stays and no
// file appears.
void TestAppForm::cancelledDialogsChangeNothing()
{
    auto form = makeForm();
    form->SynEdit1->appendText(QStringLiteral("kept"));
    FileDialogs::setNextOpenAnswer({});
    form->LoadPDF1->trigger();
    QCOMPARE(form->SynEdit1->text(), QStringLiteral("kept"));
    QTemporaryDir dir;
    FileDialogs::setNextSaveAnswer(QString());
    form->SaveasTXT1->trigger();
    QVERIFY(QDir(dir.path()).isEmpty());
    QVERIFY(m_errors.isEmpty());
}

void TestAppForm::droppedFilesAreConvertedInTheirOrder()
{
    auto form = makeForm();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(fixture("made/scan-then-text.pdf")),
                  QUrl::fromLocalFile(fixture("corpus/pdfium/hello_world.pdf")),
                  QUrl::fromLocalFile(fixture("corpus/qpdf/page-no-content.pdf"))});
    // The enter event goes to the editor's viewport, while the drop is sent to the window itself.
    QDragEnterEvent enter(QPoint(300, 200), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(form->SynEdit1->viewport(), &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(300, 200), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(form.get(), &drop);
    // Conversion results are waited for with QTRY; the text follows the order of the dropped URLs,
    // not their file names.
    QTRY_COMPARE(form->SynEdit1->text(),
                 QStringLiteral("Text after a scan\n\n") + kHello + QStringLiteral("\n\nPotato\n\n\n\nPotato"));
    QCOMPARE(form->statusText(), QString());
}

// An error in the second of three files reports it once, keeps the first file's text, skips the
// third and leaves the failing file's loading message in the status bar.
void TestAppForm::anErrorEndsTheBatchAndIsShown()
{
    auto form = makeForm();
    const QString encrypted = fixture("corpus/pdfium/encrypted.pdf");
    FileDialogs::setNextOpenAnswer({fixture("corpus/pdfium/hello_world.pdf"), encrypted, fixture("made/scan-then-text.pdf")});
    form->LoadPDF1->trigger();
    QCOMPARE(m_errors, QStringList{QStringLiteral("Password required oder invalid password.")});
    QCOMPARE(form->SynEdit1->text(), kHello);
    QCOMPARE(form->statusText(), QStringLiteral("Loading ") + encrypted + QStringLiteral("..."));
}

void TestAppForm::closingDuringABatchWaitsForItsEnd()
{
    auto form = makeForm();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    // The close request arrives while the first file's pending events are delivered.
    QTimer::singleShot(0, form.get(), &QWidget::close);
    form->convertFiles({fixture("corpus/pdfium/hello_world.pdf"), fixture("made/scan-then-text.pdf")});
    // The close request is held until the batch ends, so both files' text is present and only then
    // is the window hidden.
    QCOMPARE(form->SynEdit1->text(), kHello + QStringLiteral("\n\nText after a scan"));
    QVERIFY(!form->isVisible());
}

void TestAppForm::progressShowsDuringABatch()
{
    auto form = makeForm();
    // Uses the PDF library engine, whose progress this test observes.
    form->PDFium1->trigger();
    QList<int> seen;
    // Looked at while the first file's pending events are delivered, and again at the second file's.
    QTimer::singleShot(0, [&] {
        seen << !form->ProgressBar1->isHidden() << form->ProgressBar1->maximum() << form->ProgressBar1->value();
        QTimer::singleShot(0, [&] { seen << form->ProgressBar1->value(); });
    });
    form->convertFiles({fixture("corpus/pdfminer/font-size-test.pdf"), fixture("corpus/pdfium/hello_world.pdf")});
    // Bar visible, maximum 200 and value 0 during the first of two files, then value 100 at the
    // second, i.e. 100 units per file; the bar is hidden once the batch ends.
    QCOMPARE(seen, QList<int>({1, 200, 0, 100}));
    QVERIFY(form->ProgressBar1->isHidden());
}

void TestAppForm::clearEmptiesTheEditorAndItsHistory()
{
    auto form = makeForm();
    // Text with a bare CR sets the editor's line break to CR, which Clear keeps while dropping
    // text, undo history and the modified flag.
    form->SynEdit1->appendText(QStringLiteral("a\rb"));
    form->SynEdit1->insert(QStringLiteral("typed"));
    form->Clear1->trigger();
    QCOMPARE(form->SynEdit1->text(), QString());
    QVERIFY(!form->SynEdit1->isUndoAvailable());
    QVERIFY(!form->SynEdit1->isModified());
    QCOMPARE(form->SynEdit1->lineBreak(), LineBreak::CR);
}

// The engine items act as a radio group: triggering the checked one leaves it checked, and
// choosing the other unchecks it.
void TestAppForm::engineItemsExcludeEachOther()
{
    auto form = makeForm();
    form->PDFium1->trigger();
    QVERIFY(form->PDFium1->isChecked());
    QVERIFY(!form->Xpdf1->isChecked());
    form->PDFium1->trigger();
    QVERIFY(form->PDFium1->isChecked());
    form->Xpdf1->trigger();
    QVERIFY(form->Xpdf1->isChecked());
    QVERIFY(!form->PDFium1->isChecked());
}

// The target's folder does not exist, so creating the file fails and the error names the path and
// the operating system's reason.
void TestAppForm::savingWhereNoFileCanBeCreatedIsReported()
{
    auto form = makeForm();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("missing/out.txt"));
    FileDialogs::setNextSaveAnswer(path);
    form->SaveasTXT1->trigger();
    QCOMPARE(m_errors, QStringList{QStringLiteral("Cannot create file \"%1\". No such file or directory.").arg(path)});
}

void TestAppForm::writeSettings(const QByteArray& content)
{
    QFile file(settingsPath());
    // Truncate replaces any content left by an earlier write in the same test.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

// The data folder is the program folder with a trailing slash; no settings file is written on
// start or show, only when the window is moved or resized.
void TestAppForm::firstStartWritesNothingUntilTheWindowMoves()
{
    auto form = makeForm();
    QCOMPARE(form->dataFolder(), m_programFolder.path() + QLatin1Char('/'));
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    QCoreApplication::processEvents();
    QVERIFY(!QFile::exists(settingsPath()));

    form->move(100, 120);
    // A move writes only Left and Top; the later resize adds Height, Width and WindowState, each
    // as a CRLF line after a byte-order mark.
    QCOMPARE(readAll(settingsPath()), QByteArray("\xEF\xBB\xBF[Settings]\r\nLeft=100\r\nTop=120\r\n\r\n"));
    form->resize(700, 450);
    QCOMPARE(readAll(settingsPath()), QByteArray("\xEF\xBB\xBF[Settings]\r\nLeft=100\r\nTop=120\r\nHeight=450\r\n"
                                                 "Width=700\r\nWindowState=Normal\r\n\r\n"));
}

// Each row gives a settings file and the window it should produce: centred or at a saved spot, its
// size, maximised state, engine and word wrap.
void TestAppForm::settingsAreRestored_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<bool>("centred");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<bool>("maximized");
    QTest::addColumn<bool>("pdfium");
    QTest::addColumn<bool>("wordWrap");
    // Width=0x2A0 is read as hexadecimal, 672, and the saved position is used as is.
    QTest::newRow("all saved") << QByteArray("[Settings]\nLeft=10\nTop=20\nWidth=0x2A0\nHeight=500\n") << false
                               << QRect(10, 20, 672, 500) << false << false << true;
    // Left without Top centres the window; an oversized width falls back to the default 684 while
    // the valid height 400 is kept.
    QTest::newRow("left without top, width too large")
        << QByteArray("[Settings]\nLeft=10\nWidth=99999\nHeight=400\n") << true << QRect(0, 0, 684, 400) << false
        << false << true;
    // Values are matched only in their exact letter case, so these three are ignored and the
    // defaults stay.
    QTest::newRow("other letter case") << QByteArray("[Settings]\nWindowState=maximized\nEngine=pdfium\nWordWrap=off\n")
                                       << true << QRect(0, 0, 684, 441) << false << false << true;
    QTest::newRow("exact words") << QByteArray("[Settings]\nWindowState=Maximized\nEngine=PDFium\nWordWrap=OFF\n") << true
                                 << QRect(0, 0, 684, 441) << true << true << false;
    // A file that is not valid UTF-8 is ignored as a whole, so Engine=PDFium is not applied
    // either, and no error is shown.
    QTest::newRow("not UTF-8") << QByteArray("[Settings]\nEngine=PDFium\nName=caf\xE9\n") << true << QRect(0, 0, 684, 441)
                               << false << false << true;
}

void TestAppForm::settingsAreRestored()
{
    QFETCH(QByteArray, settings);
    QFETCH(bool, centred);
    QFETCH(QRect, geometry);
    QFETCH(bool, maximized);
    QFETCH(bool, pdfium);
    QFETCH(bool, wordWrap);
    writeSettings(settings);
    auto form = makeForm();
    QVERIFY(m_errors.isEmpty());
    QCOMPARE(form->size(), geometry.size());
    if (centred) {
        const QPoint centre = QGuiApplication::primaryScreen()->availableGeometry().center();
        // Allows two pixels of rounding when centring an odd size on the screen's available area.
        QVERIFY((form->geometry().center() - centre).manhattanLength() <= 2);
    } else {
        QCOMPARE(form->pos(), geometry.topLeft());
    }
    QCOMPARE(form->PDFium1->isChecked(), pdfium);
    QCOMPARE(form->Xpdf1->isChecked(), !pdfium);
    QCOMPARE(form->WordWrap1->isChecked(), wordWrap);
    QCOMPARE(form->SynEdit1->wrapMode(), wordWrap ? QsciScintilla::WrapWord : QsciScintilla::WrapNone);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    // The maximised state is checked after showing, since it only takes effect on a shown window.
    QCOMPARE(form->isMaximized(), maximized);
}

// Maximising must keep the last normal size and position in the file next to
// WindowState=Maximized.
void TestAppForm::maximisingKeepsTheNormalSize()
{
    auto form = makeForm();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    form->resize(700, 450);
    form->showMaximized();
    // The state change arrives asynchronously, so the file is polled until it has been rewritten.
    QTRY_VERIFY(readAll(settingsPath()).contains("WindowState=Maximized"));
    const QByteArray saved = readAll(settingsPath());
    QVERIFY(saved.contains("Width=700\r\n"));
    QVERIFY(saved.contains("Height=450\r\n"));
    QVERIFY(saved.contains("Left="));
}

void TestAppForm::choicesAreWritten()
{
    auto form = makeForm();
    form->PDFium1->trigger();
    // The first choice writes a file holding only the engine, with no window geometry.
    QCOMPARE(readAll(settingsPath()), QByteArray("\xEF\xBB\xBF[Settings]\r\nEngine=PDFium\r\n\r\n"));
    form->WordWrap1->trigger();
    form->Xpdf1->trigger();
    QCOMPARE(readAll(settingsPath()),
             QByteArray("\xEF\xBB\xBF[Settings]\r\nEngine=Xpdf\r\nWordWrap=OFF\r\n\r\n"));
}

// Start-up reports exactly one error and still starts; each later write reports one more, while
// the choice still takes effect in the window.
void TestAppForm::aSettingsFileThatCannotBeWrittenIsReported()
{
    // A folder in the settings file's place can be neither read, deleted nor replaced, whoever runs the test.
    QVERIFY(QDir().mkdir(settingsPath()));
    auto form = makeForm();
    QVERIFY(form->isStarted());
    QCOMPARE(m_errors.size(), 1);
    m_errors.clear();
    form->PDFium1->trigger();
    QCOMPARE(m_errors.size(), 1);
    QVERIFY2(m_errors[0].startsWith(QStringLiteral("Cannot create file \"%1\". ").arg(settingsPath())), qPrintable(m_errors[0]));
    QVERIFY(form->PDFium1->isChecked());
    // init only removes a settings file, not a folder, so the folder is removed here for the tests
    // that follow.
    QVERIFY(QDir().rmdir(settingsPath()));
}

void TestAppForm::resetToDefaultsAsksThenRestarts()
{
    writeSettings("[Settings]\nEngine=PDFium\n");
    auto form = makeForm();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));

    // Answering No keeps the settings file and the window and starts nothing.
    MessageDialogs::setNextAnswer(QMessageBox::No);
    form->ResettoDefaults1->trigger();
    QVERIFY(QFile::exists(settingsPath()));
    QVERIFY(m_started.isEmpty());
    QVERIFY(form->isVisible());

    // Answering Yes deletes the file, asks for the same executable to be started and hides the
    // window; later moves must not write the file back.
    MessageDialogs::setNextAnswer(QMessageBox::Yes);
    form->ResettoDefaults1->trigger();
    QVERIFY(!QFile::exists(settingsPath()));
    QCOMPARE(m_started, QStringList{m_programFolder.filePath(QStringLiteral("quillory"))});
    QVERIFY(!form->isVisible());
    form->move(50, 60);
    QVERIFY(!QFile::exists(settingsPath()));
}

void TestAppForm::xpdfIsTheDefaultEngine()
{
    // With the tool folder in place, pdftotext (found on PATH) converts; without it, the PDF library does.
    QVERIFY(QDir(m_programFolder.path()).mkdir(QStringLiteral("xpdf")));
    // Xpdf is checked by default even without a settings file.
    auto form = makeForm();
    QVERIFY(form->Xpdf1->isChecked());
    const QString hello = fixture("corpus/pdfium/hello_world.pdf");
    form->convertFiles({hello});
    // pdftotext gives a different text from the PDF library for the same file; the text is
    // compared whole.
    QCOMPARE(form->SynEdit1->text(), QStringLiteral("Goodbye, world!\nHello, world!\n\n\f\n"));
    const QString log = form->MemoCMD->toPlainText();
    // The console log starts with the command line, whose output file temp.txt lies in the data
    // folder, and ends with a line of asterisks and a blank line.
    QVERIFY2(log.startsWith(QStringLiteral("pdftotext.exe -enc UTF-8 \"%1\" \"%2temp.txt\"\nCommencing processing...\n")
                                .arg(hello, form->dataFolder())),
             qPrintable(log));
    QVERIFY(log.endsWith(QStringLiteral("Processing completed successfully.\n**********************************\n\n")));
    // The temporary output file is deleted after its text was read.
    QVERIFY(!QFile::exists(form->dataFolder() + QStringLiteral("temp.txt")));

    QVERIFY(QDir(m_programFolder.filePath(QStringLiteral("xpdf"))).removeRecursively());
    form->Clear1->trigger();
    // With the tool folder gone, the same file is converted by the PDF library and gives kHello.
    form->convertFiles({hello});
    QCOMPARE(form->SynEdit1->text(), kHello);
}

// Each row names a menu action and the title of the modal window it opens.
void TestAppForm::secondaryWindowsOpen_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("title");
    QTest::newRow("about") << "About1" << "About Quillory";
    QTest::newRow("feedback") << "SendFeedback1" << "Quillory feedback";
    QTest::newRow("language") << "Language1" << "Language";
}

void TestAppForm::secondaryWindowsOpen()
{
    QFETCH(QString, item);
    QFETCH(QString, title);
    auto form = makeForm();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    QString shown;
    // The timer fires inside the modal window's own event loop; closing it lets trigger() return,
    // and if no modal window appears, shown stays empty and the comparison fails.
    QTimer::singleShot(0, [&] {
        if (QWidget* window = QApplication::activeModalWidget()) {
            shown = window->windowTitle();
            window->close();
        }
    });
    form->findChild<QAction*>(item)->trigger();
    QCOMPARE(shown, title);
}

// The language is picked from the user's language while the window is built; the dialog opened
// afterwards must use the translated title.
void TestAppForm::secondaryWindowsSpeakTheUsersLanguage()
{
    // A program folder with the shipped languages, and a German user.
    QTemporaryDir program;
    QVERIFY(QFile::link(QStringLiteral(QUILLORY_EXECUTABLE), program.filePath(QStringLiteral("quillory"))));
    QVERIFY(QFile::link(QStringLiteral(PDFIUM_LIBRARY), program.filePath(QStringLiteral("libpdfium.so"))));
    QVERIFY(QFile::link(QStringLiteral(LANGUAGES_DIR), program.filePath(QStringLiteral("Languages"))));
    // The source is overridden only while the window is built and reset right after, so later code
    // reads the real source again.
    setUserInterfaceLanguageSource([] { return quint16(1031); });
    auto form = makeForm(program.filePath(QStringLiteral("quillory")));
    setUserInterfaceLanguageSource({});
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    // The main window title is the same in both languages.
    QCOMPARE(form->windowTitle(), QStringLiteral("KALVARO - Quillory"));
    QString shown;
    QTimer::singleShot(0, [&] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            shown = box->windowTitle();
            box->close();
        }
    });
    form->About1->trigger();
    QCOMPARE(shown, QStringLiteral("Über Quillory"));
    // Back to English for whatever runs next.
    loadLanguageFile(QStringLiteral("English.lang.txt"), ProgramFolder(program.filePath(QStringLiteral("quillory"))));
}

int main(int argc, char** argv)
{
    // The application object must exist before any widget; it is also what catches exceptions from
    // event handlers.
    QuilloryApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Quillory"));
    // The update check keeps its per-user store under the test folders, not the user's own.
    QStandardPaths::setTestModeEnabled(true);
    TestAppForm test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_mainwindow.moc"
