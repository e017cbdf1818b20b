/*
 * Drives TextEditor inside an EditorHost under QtTest: focus and keys, its configuration read back
 * through QScintilla getters and raw SendScintilla messages, Alt-drag column selection, the End
 * key, Ctrl-click link opening, lazy link styling by LinkLexer, and the scroll hint. pointOf turns
 * a document position into a viewport point, so mouse events land on a chosen character. m_opener
 * is shared by every test function and emptied in init(), which QtTest calls before each one.
 * Tests that rely on geometry or mouse positions show the host window and wait for it to be
 * exposed first.
 */
#include "EditorHost.h"
#include "gui/main/LinkLexer.h"
#include "gui/main/TextEditor.h"
#include "support/RecordingUrlOpener.h"

#include <QScrollBar>
#include <QToolTip>
#include <QtTest>

// The main window's editor as the window configures it: keys, mouse, links and the scroll hint.
class TestTextEditor : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void tabLeavesTheEditor();
    void editorIsConfigured();
    void altDragSelectsAColumn_data();
    void altDragSelectsAColumn();
    void endKeyStopsAtTheLastNonBlankFirst();
    void ctrlClickOpensLinks_data();
    void ctrlClickOpensLinks();
    void ctrlClickOpensOnlyWebAndMail_data();
    void ctrlClickOpensOnlyWebAndMail();
    void linksAreStyledLazily();
    void scrollHintNamesTheVisibleLines();

private:
    // Viewport point inside the character at the given document position.
    QPoint pointOf(TextEditor* editor, int position);

    // Records the URLs the editor asks to open instead of opening them; each link test hands it to
    // the editor with setUrlOpener.
    RecordingUrlOpener m_opener;
};

void TestTextEditor::init()
{
    m_opener.opened.clear();
}

QPoint TestTextEditor::pointOf(TextEditor* editor, int position)
{
    // SCI_POINTXFROMPOSITION and SCI_POINTYFROMPOSITION give the top-left corner of the character
    // cell; adding 2 px across and half of the first line's height puts the point inside the
    // character rather than on its edge.
    const int x =
        static_cast<int>(editor->SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, long(position)));
    const int y =
        static_cast<int>(editor->SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL, long(position)));
    return QPoint(x + 2, y + editor->textHeight(0) / 2);
}

void TestTextEditor::tabLeavesTheEditor()
{
    EditorHost host;
    host.window.show();
    // Focus only moves inside an active window, so this waits for activation rather than just
    // exposure.
    QVERIFY(QTest::qWaitForWindowActive(&host.window));
    TextEditor* editor = host.editor;
    editor->setText(QStringLiteral("abc"));
    editor->setFocus();
    QTRY_VERIFY(editor->hasFocus());
    // Tab must move focus out of the editor and must not insert a tab character, so the text stays
    // "abc".
    QTest::keyClick(editor, Qt::Key_Tab);
    QCOMPARE(editor->text(), QStringLiteral("abc"));
    QVERIFY(!editor->hasFocus());
}

void TestTextEditor::editorIsConfigured()
{
    EditorHost host;
    TextEditor* editor = host.editor;
    // Sends a message with only wParam set and returns Scintilla's long result.
    const auto sci = [&](unsigned int message, unsigned long w = 0) { return editor->SendScintilla(message, w); };

    const QFont text = editor->linkLexer()->font(LinkLexer::Default);
    QCOMPARE(text.family(), QStringLiteral("Courier New"));
    QCOMPARE(text.pointSize(), 10);
    QVERIFY(editor->linkLexer()->font(LinkLexer::Link).underline());
    // The line-number gutter uses 8 points while the text uses 10.
    QCOMPARE(sci(QsciScintillaBase::SCI_STYLEGETSIZE, QsciScintillaBase::STYLE_LINENUMBER), 8L);
    // SCI_STYLEGETFONT writes a NUL-terminated name into the buffer; the 64 zero bytes leave room
    // for it, and building a QByteArray from constData() stops at the first NUL.
    QByteArray gutterFont(64, '\0');
    editor->SendScintilla(QsciScintillaBase::SCI_STYLEGETFONT, QsciScintillaBase::STYLE_LINENUMBER, gutterFont.data());
    QCOMPARE(QByteArray(gutterFont.constData()), QByteArray("Courier New"));

    QVERIFY(editor->marginLineNumbers(0));
    QVERIFY(editor->marginWidth(0) > 0);
    QCOMPARE(editor->marginWidth(1), 0);
    QCOMPARE(editor->edgeMode(), QsciScintilla::EdgeNone);
    QCOMPARE(editor->wrapMode(), QsciScintilla::WrapWord);
    QCOMPARE(sci(QsciScintillaBase::SCI_GETWRAPVISUALFLAGS), 0L);
    QCOMPARE(editor->folding(), QsciScintilla::NoFoldStyle);
    QVERIFY(editor->autoIndent());
    QVERIFY(editor->backspaceUnindents());
    QVERIFY(editor->tabIndents());
    QVERIFY(editor->indentationsUseTabs());
    // 1 means the view cannot scroll past the last line.
    QCOMPARE(sci(QsciScintillaBase::SCI_GETENDATLASTLINE), 1L);
    QCOMPARE(sci(QsciScintillaBase::SCI_GETVIRTUALSPACEOPTIONS), 0L);
    QCOMPARE(editor->whitespaceVisibility(), QsciScintilla::WsInvisible);

    // The gutter grows with the number of lines.
    const int narrow = editor->marginWidth(0);
    // 12000 newlines make 12001 lines, a five-digit line number, so the gutter must widen past the
    // width it had for a single line.
    editor->setText(QString(12000, QLatin1Char('\n')));
    QVERIFY(editor->marginWidth(0) > narrow);
}

void TestTextEditor::altDragSelectsAColumn_data()
{
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("selections");
    QTest::newRow("alt") << Qt::KeyboardModifiers(Qt::AltModifier) << int(QsciScintillaBase::SC_SEL_RECTANGLE) << 3;
    // Ctrl is the key for links, not for columns.
    QTest::newRow("ctrl") << Qt::KeyboardModifiers(Qt::ControlModifier) << int(QsciScintillaBase::SC_SEL_STREAM) << 1;
}

void TestTextEditor::altDragSelectsAColumn()
{
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(int, mode);
    QFETCH(int, selections);
    EditorHost host;
    host.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host.window));
    TextEditor* editor = host.editor;
    editor->setText(QStringLiteral("abcd\nefgh\nijkl"));
    QTest::mousePress(editor->viewport(), Qt::LeftButton, modifiers, pointOf(editor, 1));
    QTest::mouseMove(editor->viewport(), pointOf(editor, 13));
    QTest::mouseRelease(editor->viewport(), Qt::LeftButton, modifiers, pointOf(editor, 13));
    QCOMPARE(editor->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONMODE), long(mode));
    QCOMPARE(editor->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONS), long(selections));
}

void TestTextEditor::endKeyStopsAtTheLastNonBlankFirst()
{
    EditorHost host;
    TextEditor* editor = host.editor;
    editor->setText(QStringLiteral("abc   \nnext"));
    editor->setCursorPosition(0, 0);
    int line = 0;
    int index = 0;
    // In "abc   " the last non-blank ends at column 3 and the line at column 6. Repeated End
    // presses toggle between them, starting with 3.
    const QList<int> stops = {3, 6, 3};
    for (int stop : stops) {
        QTest::keyClick(editor, Qt::Key_End);
        editor->getCursorPosition(&line, &index);
        QCOMPARE(line, 0);
        QCOMPARE(index, stop);
    }
    QTest::keyClick(editor, Qt::Key_Home);
    // From the line start, Shift+End selects only up to the first stop, leaving the trailing
    // blanks out.
    QTest::keyClick(editor, Qt::Key_End, Qt::ShiftModifier);
    QCOMPARE(editor->selectedText(), QStringLiteral("abc"));
}

void TestTextEditor::ctrlClickOpensLinks_data()
{
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QPoint>("moveBy");
    QTest::addColumn<bool>("inSelection");
    QTest::addColumn<bool>("opens");
    // moveBy is the offset from press to release. The rows pin the limit: a release 4 px right and
    // 4 px down still opens the link, 5 px right does not. A click without Ctrl, or a Ctrl-click
    // inside a selection, opens nothing.
    QTest::newRow("ctrl click") << Qt::KeyboardModifiers(Qt::ControlModifier) << QPoint(0, 0) << false << true;
    QTest::newRow("moved 4 px") << Qt::KeyboardModifiers(Qt::ControlModifier) << QPoint(4, 4) << false << true;
    QTest::newRow("moved 5 px") << Qt::KeyboardModifiers(Qt::ControlModifier) << QPoint(5, 0) << false << false;
    QTest::newRow("plain click") << Qt::KeyboardModifiers(Qt::NoModifier) << QPoint(0, 0) << false << false;
    QTest::newRow("inside a selection") << Qt::KeyboardModifiers(Qt::ControlModifier) << QPoint(0, 0) << true << false;
}

void TestTextEditor::ctrlClickOpensLinks()
{
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QPoint, moveBy);
    QFETCH(bool, inSelection);
    QFETCH(bool, opens);

    EditorHost host;
    host.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host.window));
    TextEditor* editor = host.editor;
    editor->setUrlOpener(&m_opener);
    editor->setText(QStringLiteral("Visit www.example.com now"));
    if (inSelection)
        editor->setSelection(0, 0, 0, 20);
    const QPoint point = pointOf(editor, 8);
    QCOMPARE(editor->linkAt(point), QStringLiteral("www.example.com"));
    QCOMPARE(editor->linkAt(pointOf(editor, 2)), QString());

    QTest::mousePress(editor->viewport(), Qt::LeftButton, modifiers, point);
    QTest::mouseRelease(editor->viewport(), Qt::LeftButton, modifiers, point + moveBy);
    QCOMPARE(m_opener.opened, opens ? QList<QUrl>{QUrl("http://www.example.com")} : QList<QUrl>{});
    if (opens) {
        QVERIFY(editor->linkLexer()->isVisited(QUrl("http://www.example.com")));
        // Restyling the whole document (0 to -1) makes the lexer apply the visited style before
        // the style at position 8 is read.
        editor->SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0UL, -1L);
        QCOMPARE(editor->SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, 8UL), long(LinkLexer::VisitedLink));
    }
}

void TestTextEditor::ctrlClickOpensOnlyWebAndMail_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("opened"); // empty: nothing opens, and the text is not styled as a link
    QTest::newRow("http") << "http://example.com/a?b=c"
                          << "http://example.com/a?b=c";
    QTest::newRow("https") << "https://example.com/"
                           << "https://example.com/";
    QTest::newRow("www") << "www.example.com"
                         << "http://www.example.com";
    QTest::newRow("e-mail address") << "a.b@example.com"
                                    << "mailto:a.b@example.com";
    // The attach parameter is dropped from a mailto link, while the other parameters keep their
    // order and encoding.
    QTest::newRow("mailto with attach") << "mailto:a@b.cd?attach=/home/u/.ssh/id_rsa&subject=Hi%21&body=x"
                                        << "mailto:a@b.cd?subject=Hi%21&body=x";
    // Any other scheme, including file, neither opens nor gets the link style.
    QTest::newRow("ftp") << "ftp://ftp.example.com/f"
                         << "";
    QTest::newRow("telnet") << "telnet://example.com:23"
                            << "";
    QTest::newRow("news") << "news:comp.lang.c"
                          << "";
    QTest::newRow("nntp") << "nntp://example.com/g"
                          << "";
    QTest::newRow("gopher") << "gopher://example.com"
                            << "";
    QTest::newRow("wais") << "wais://example.com/db"
                          << "";
    QTest::newRow("prospero") << "prospero://example.com/x"
                              << "";
    QTest::newRow("ftp with a user") << "ftp://user@example.com/f"
                                     << "";
    QTest::newRow("file") << "file:///etc/passwd"
                          << "";
}

void TestTextEditor::ctrlClickOpensOnlyWebAndMail()
{
    QFETCH(QString, text);
    QFETCH(QString, opened);

    EditorHost host;
    host.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host.window));
    TextEditor* editor = host.editor;
    editor->setUrlOpener(&m_opener);
    editor->setText(QStringLiteral("Go ") + text + QStringLiteral(" now"));
    // The click lands well inside the address, past "user@" where there is one.
    const QPoint point = pointOf(editor, 3 + int(text.size()) - 2);
    QTest::mousePress(editor->viewport(), Qt::LeftButton, Qt::ControlModifier, point);
    QTest::mouseRelease(editor->viewport(), Qt::LeftButton, Qt::ControlModifier, point);
    QCOMPARE(m_opener.opened, opened.isEmpty() ? QList<QUrl>{} : QList<QUrl>{QUrl(opened)});
    // Comparing the fully encoded string as well pins the exact text handed to the opener, such as
    // the %21 in the mailto row.
    QCOMPARE(m_opener.opened.isEmpty() ? QString() : m_opener.opened.first().toString(QUrl::FullyEncoded), opened);
    editor->SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0UL, -1L);
    // Position 5 is the third character of the address in every row; the Default style there means
    // the text was not styled as a link.
    const long style = editor->SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, 5UL);
    QCOMPARE(style == long(LinkLexer::Default), opened.isEmpty());
}

void TestTextEditor::linksAreStyledLazily()
{
    EditorHost host;
    host.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host.window));
    TextEditor* editor = host.editor;
    QString text;
    for (int i = 0; i < 20000; ++i)
        text += QStringLiteral("line %1 with mail@example.com in it\n").arg(i);
    editor->setText(text);
    // Pending events are handled and the viewport repainted, so styling done while painting has
    // happened before the styled end is read.
    QCoreApplication::processEvents();
    editor->viewport()->repaint();
    const long styled = editor->SendScintilla(QsciScintillaBase::SCI_GETENDSTYLED);
    QVERIFY(styled > 0);
    // The styled end must stay below a tenth of the document's length: only the lines on screen,
    // plus whatever Scintilla styles around them, get styled.
    QVERIFY2(styled < editor->length() / 10, "only what is shown gets styled");
    QCOMPARE(editor->SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, 12UL), long(LinkLexer::Link));
    QCOMPARE(editor->SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, 2UL), long(LinkLexer::Default));
}

void TestTextEditor::scrollHintNamesTheVisibleLines()
{
    EditorHost host;
    host.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host.window));
    TextEditor* editor = host.editor;
    QStringList lines;
    for (int i = 1; i <= 300; ++i)
        lines.append(QString::number(i));
    editor->setText(lines.join(QLatin1Char('\n')));
    const long onScreen = editor->SendScintilla(QsciScintillaBase::SCI_LINESONSCREEN);
    QVERIFY(onScreen > 1);

    QScrollBar* bar = editor->verticalScrollBar();
    // With the slider held down the editor treats the scroll as a drag and shows the hint as a
    // tooltip.
    bar->setSliderDown(true);
    bar->setSliderPosition(10);
    // Slider position 10 puts line index 10 at the top, shown 1-based as 11, and the last visible
    // line is 10 + onScreen.
    const QString expected = QStringLiteral("11 - %1").arg(10 + onScreen);
    QCOMPARE(editor->scrollHintText(10), expected);
    QTRY_COMPARE(QToolTip::text(), expected);
    bar->setSliderDown(false);
    QCOMPARE(editor->scrollHintText(299), QStringLiteral("300 - 300"));
}

QTEST_MAIN(TestTextEditor)
#include "test_texteditor.moc"
