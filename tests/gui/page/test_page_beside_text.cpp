/*
 * Drives a shown main window, built from programs linked into a temporary folder, to check the
 * panel that shows beside the editor the page a line of converted text came from. Each test opens
 * a window with makeWindow, turns the panel on, converts copies of made fixtures and waits with
 * waitForBatch. It then moves the caret to a line found by lineWith and polls the panel until its
 * page and marked boxes arrive. init turns every message box into an entry in m_errors, and
 * cleanup removes both test hooks.
 */
#include "gui/common/AppContext.h"
#include "gui/common/MessageBox.h"
#include "gui/editor/TextEditor.h"
#include "gui/main/MainWindow.h"
#include "gui/main/PasswordDialog.h"
#include "gui/page/PagePanel.h"
#include "support/Fixtures.h"
#include "support/NamedChild.h"
#include "support/RecordingUrlOpener.h"

#include <QAction>
#include <QLabel>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <QtTest>

// View > Show Page: the page a line of the text came from, beside the text, in a whole window.
class TestPageBesideText : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void theCaretsPageIsShownAndAClickedWordIsSelected();
    void aScannedPagesLineIsMarkedWhereOcrFindsItsWords();
    void aFileGoneSinceItsConversionIsToldInThePanel();
    void aProtectedFileIsShownWithThePasswordOfItsBatch();
    void thePanelWorksWhileABatchConverts();

private:
    std::unique_ptr<MainWindow> makeWindow();
    // A copy of a made fixture in a folder of the test's own.
    QString copyOf(const char* fixture);
    static int lineWith(const TextEditor& editor, const QString& text);
    static bool waitForBatch(MainWindow& window);

    QTemporaryDir m_programFolder;
    QTemporaryDir m_userData;
    QTemporaryDir m_files;
    RecordingUrlOpener m_opener;
    QStringList m_errors;
};

void TestPageBesideText::initTestCase()
{
    // Each built file is linked into m_programFolder under the name beside it, so the window's
    // ProgramFolder finds all four together; any failed link fails the whole test case.
    for (const auto& [built, name] : {std::pair{QUILLORY_EXECUTABLE, "quillory"},
                                      {PDFIUM_LIBRARY, "libpdfium.so"},
                                      {OCR_MODULE, "libquillory-ocr.so"},
                                      {QUILLORY_EXTRACT, "quillory-extract"}})
        QVERIFY(QFile::link(QString::fromUtf8(built), m_programFolder.filePath(QLatin1String(name))));
}

void TestPageBesideText::init()
{
    m_errors.clear();
    // Each test starts with no stored choices, so the ShowPage setting kept by the first test does
    // not leave the panel visible in the others.
    QFile::remove(m_programFolder.filePath(QStringLiteral("settings.ini")));
    // No box waits for a user: each is recorded and answered with Discard, so a test can check
    // that nothing was said in a box.
    MessageBox::setTestHook([this](const MessageBox::Shown& box) {
        m_errors.append(box.text);
        return QMessageBox::Discard;
    });
}

void TestPageBesideText::cleanup()
{
    MessageBox::setTestHook({});
    PasswordDialog::setTestHook({});
}

std::unique_ptr<MainWindow> TestPageBesideText::makeWindow()
{
    // The opener records URLs instead of opening them, and the last callback drops whatever it is
    // given.
    auto window = MainWindow::open(AppContext{ProgramFolder(m_programFolder.filePath(QStringLiteral("quillory"))),
                                              m_userData.path(), QStringLiteral("127.0.0.1:9"), &m_opener,
                                              [](const QString&) {}});
    if (window) {
        window->resize(1000, 600);
        window->show();
        // The window's shortcuts reach only the active window.
        window->activateWindow();
        // A window that never becomes active is given back as null, and QVERIFY(window) then fails
        // the test.
        if (!QTest::qWaitForWindowActive(window.get()))
            return nullptr;
    }
    return window;
}

QString TestPageBesideText::copyOf(const char* fixture)
{
    // Only the fixture's file name is kept, for example "made/running-heads.pdf" becomes
    // running-heads.pdf in m_files. An earlier copy is removed first because QFile::copy does not
    // overwrite, and an empty string means the copy failed.
    const QString copy = m_files.filePath(QFileInfo(QString::fromUtf8(fixture)).fileName());
    QFile::remove(copy);
    return QFile::copy(fixturePath(fixture), copy) ? copy : QString();
}

int TestPageBesideText::lineWith(const TextEditor& editor, const QString& text)
{
    // Returns the first line that contains the text anywhere in it, or -1 when no line does.
    for (int line = 0; line < editor.lines(); ++line)
        if (editor.text(line).contains(text))
            return line;
    return -1;
}

bool TestPageBesideText::waitForBatch(MainWindow& window)
{
    // The spy exists before isConverting is asked, so a batch that ends right after the check is
    // still caught. With no batch running it returns true at once, otherwise it waits up to 120 s.
    QSignalSpy ended(&window, &MainWindow::conversionFinished);
    return window.isConverting() ? ended.wait(120000) : true;
}

void TestPageBesideText::theCaretsPageIsShownAndAClickedWordIsSelected()
{
    auto window = makeWindow();
    QVERIFY(window);
    auto* editor = namedChild<TextEditor>(*window, "editor");
    auto* panel = namedChild<PagePanel>(*window, "pagePanel");
    auto* status = namedChild<QLabel>(*window, "pageStatus");
    QVERIFY(panel->isHidden());
    // F9 shows the panel, and the choice is kept.
    QTest::keyClick(editor, Qt::Key_F9);
    QVERIFY(namedChild<QAction>(*window, "showPageAction")->isChecked());
    QVERIFY(panel->isVisible());
    QFile settings(m_programFolder.filePath(QStringLiteral("settings.ini")));
    QVERIFY(settings.open(QIODevice::ReadOnly));
    QVERIFY(settings.readAll().contains("ShowPage=1"));

    const QString file = copyOf("made/running-heads.pdf");
    window->convertFiles({file});
    QVERIFY(waitForBatch(*window));
    const int line = lineWith(*editor, QStringLiteral("page b opens here"));
    // Greater than 0, not just found: the line for page b cannot be the first line of the text.
    QVERIFY(line > 0);

    // The caret's moves reach the window when the editor next updates its view.
    editor->setCursorPosition(line, 3);
    QTRY_COMPARE(status->text(), QStringLiteral("running-heads.pdf - page 2 of 4"));
    // The line is marked on the page: one row.
    QTRY_VERIFY_WITH_TIMEOUT(panel->shownPage() == 2 && panel->markedBoxes().size() == 1, 20000);
    const QRect row = panel->markedBoxes().front();

    // Another line of the page, then a click on "opens" in the first line's row.
    const int other = lineWith(*editor, QStringLiteral("b runs on"));
    editor->setCursorPosition(other, 0);
    // Moving the caret to another line of page 2 shifts the mark off the first row, so the click
    // below is tested on a row that is not marked.
    QTRY_VERIFY(!panel->markedBoxes().empty() && panel->markedBoxes().front() != row);
    const double scale = panel->pictureScale();
    const QString rowText = QStringLiteral("page b opens here");
    // Boxes are in page units. "opens" starts at index 7 of the 17 characters, so x lies 9.5/17 of
    // the way along the row, the middle of the word if characters have equal widths. The point is
    // multiplied by pictureScale to get canvas pixels.
    const double x = row.left() + row.width() * (rowText.indexOf(QStringLiteral("opens")) + 2.5) / rowText.size();
    QTest::mouseClick(panel->canvas(), Qt::LeftButton, {}, QPoint(int(x * scale), int(row.center().y() * scale)));
    QCOMPARE(editor->selectedText(), QStringLiteral("opens"));
    int selectedLine = 0, index = 0;
    editor->getCursorPosition(&selectedLine, &index);
    // The click puts the caret back on the clicked row's line, not on the line that was marked.
    QCOMPARE(selectedLine, line);

    // Ctrl+wheel and Ctrl+minus zoom the page.
    const int width = panel->canvas()->width();
    QWidget* viewport = namedChild<QScrollArea>(*window, "pageScroll")->viewport();
    // An angle delta of 120 is one wheel notch; with Ctrl held it raises the zoom by a quarter.
    QWheelEvent wheel(QPointF(10, 10), viewport->mapToGlobal(QPointF(10, 10)), {}, QPoint(0, 120), Qt::NoButton,
                      Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &wheel);
    QCOMPARE(panel->zoom(), 1.25);
    // The picture is drawn again at the new zoom, so the test polls until the canvas is more than
    // 6/5 of its old width.
    QTRY_VERIFY(panel->canvas()->width() > width * 6 / 5);
    panel->canvas()->setFocus();
    // The canvas takes focus first so that Ctrl+minus reaches it; one step brings 1.25 back to
    // 1.0.
    QTest::keyClick(panel->canvas(), Qt::Key_Minus, Qt::ControlModifier);
    QCOMPARE(panel->zoom(), 1.0);

    // A line the user types came from no page.
    editor->setCursorPosition(0, 0);
    editor->insert(QStringLiteral("typed\n"));
    editor->setCursorPosition(0, 2);
    QTRY_COMPARE(status->text(), QString());
    QVERIFY(!panel->isShowingPage());
    QCOMPARE(panel->message(), QStringLiteral("This line did not come from a page."));
    QVERIFY(m_errors.isEmpty());
}

void TestPageBesideText::aScannedPagesLineIsMarkedWhereOcrFindsItsWords()
{
    auto window = makeWindow();
    auto* editor = namedChild<TextEditor>(*window, "editor");
    auto* panel = namedChild<PagePanel>(*window, "pagePanel");
    namedChild<QAction>(*window, "showPageAction")->trigger();
    window->convertFiles({copyOf("made/scanned-pages.pdf")});
    QVERIFY(waitForBatch(*window));
    const int line = lineWith(*editor, QStringLiteral("lazy dog"));
    QVERIFY(line >= 0);
    editor->setCursorPosition(line, 0);
    // The picture comes first, the words that place the line on it after.
    QTRY_VERIFY_WITH_TIMEOUT(panel->shownPage() == 1 && panel->markedBoxes().size() == 1, 30000);
    const QRect row = panel->markedBoxes().front();

    // A click on the line's first word selects it in the text.
    editor->setCursorPosition(0, 0);
    // The caret leaves the line; the mark either empties or moves to another row.
    QTRY_VERIFY(panel->markedBoxes().empty() || panel->markedBoxes().front() != row);
    const double scale = panel->pictureScale();
    QTest::mouseClick(panel->canvas(), Qt::LeftButton, {},
                      QPoint(int((row.left() + 4) * scale), int(row.center().y() * scale)));
    QCOMPARE(editor->selectedText(), QStringLiteral("the"));
    int selectedLine = 0, index = 0;
    editor->getCursorPosition(&selectedLine, &index);
    QCOMPARE(selectedLine, line);
}

void TestPageBesideText::aFileGoneSinceItsConversionIsToldInThePanel()
{
    auto window = makeWindow();
    auto* editor = namedChild<TextEditor>(*window, "editor");
    auto* panel = namedChild<PagePanel>(*window, "pagePanel");
    namedChild<QAction>(*window, "showPageAction")->trigger();
    const QString file = copyOf("made/running-heads.pdf");
    window->convertFiles({file});
    QVERIFY(waitForBatch(*window));
    // The file is deleted after the conversion, so the panel has to reopen it only when the caret
    // moves.
    QVERIFY(QFile::remove(file));

    editor->setCursorPosition(lineWith(*editor, QStringLiteral("c runs on")), 0);
    QTRY_VERIFY_WITH_TIMEOUT(panel->message().contains(QStringLiteral("was moved or deleted")), 20000);
    QVERIFY(!panel->isShowingPage());
    // The message names the file's full path.
    QVERIFY(panel->message().contains(file));
    // Said in the panel, not in a box.
    QVERIFY(m_errors.isEmpty());
}

void TestPageBesideText::aProtectedFileIsShownWithThePasswordOfItsBatch()
{
    auto window = makeWindow();
    auto* editor = namedChild<TextEditor>(*window, "editor");
    auto* panel = namedChild<PagePanel>(*window, "pagePanel");
    namedChild<QAction>(*window, "showPageAction")->trigger();
    // Every password question gets the same answer, and the panel must open the protected file
    // again to show its page.
    PasswordDialog::setTestHook([](const QString&, bool) -> std::optional<QString> { return QStringLiteral("1234"); });
    window->convertFiles({fixturePath("corpus/pdfium/encrypted.pdf")});
    QVERIFY(waitForBatch(*window));
    QVERIFY(editor->lines() > 0);
    // The last line of the text, which must exist because of the check above.
    editor->setCursorPosition(editor->lines() - 1, 0);
    QTRY_VERIFY_WITH_TIMEOUT(panel->shownPage() == 1, 20000);
    QVERIFY(m_errors.isEmpty());
}

void TestPageBesideText::thePanelWorksWhileABatchConverts()
{
    auto window = makeWindow();
    auto* editor = namedChild<TextEditor>(*window, "editor");
    auto* panel = namedChild<PagePanel>(*window, "pagePanel");
    namedChild<QAction>(*window, "showPageAction")->trigger();
    // A text file first, then sixty scanned pages that OCR reads for a while.
    window->convertFiles({copyOf("made/running-heads.pdf"), copyOf("made/many-scanned-pages.pdf")});
    // This waits only for the text from the first file while the scanned file is still being read.
    QTRY_VERIFY_WITH_TIMEOUT(lineWith(*editor, QStringLiteral("page d opens here")) >= 0, 60000);

    bool convertingWhenShown = false;
    // Records, at the moment page 4 is shown, whether the batch was still running.
    connect(panel, &PagePanel::pageShown, this, [&] {
        if (panel->shownPage() == 4)
            convertingWhenShown = window->isConverting();
    });
    editor->setCursorPosition(lineWith(*editor, QStringLiteral("page d opens here")), 0);
    QTRY_VERIFY_WITH_TIMEOUT(panel->shownPage() == 4 && !panel->markedBoxes().empty(), 20000);
    QVERIFY(convertingWhenShown);
    // Cancelling saves the test from waiting for sixty pages of OCR, and waitForBatch confirms
    // that the batch ends.
    window->cancelConversion();
    QVERIFY(waitForBatch(*window));
}

QTEST_MAIN(TestPageBesideText)
#include "test_page_beside_text.moc"
