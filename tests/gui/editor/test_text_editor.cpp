/*
 * Drives the main window's TextEditor, held by an EditorHost, through real key presses, mouse
 * clicks, window resizes and palette changes, and reads back what Scintilla reports through
 * SendScintilla. The cases cover focus leaving on Tab, the fixed font, margin and wrap settings,
 * Alt column selection, the End key, the undo keys, wrapped text staying left of the scroll bar,
 * which links Ctrl+click and Ctrl+Enter open, lazy styling, the scroll hint and colours taken from
 * the palette. Links open through a RecordingUrlOpener whose list init empties before each test,
 * so each test sees only its own openings.
 */
#include "EditorHost.h"
#include "gui/editor/LinkLexer.h"
#include "gui/editor/TextEditor.h"
#include "support/RecordingUrlOpener.h"

#include <QApplication>
#include <QImage>
#include <QPalette>
#include <QScopeGuard>
#include <QScrollBar>
#include <QToolTip>
#include <QtTest>

#include <cmath>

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
    void undoKeysKeepTheWrapping();
    void wrappedLinesStayClearOfTheScrollBar();
    void ctrlClickOpensLinks_data();
    void ctrlClickOpensLinks();
    void ctrlEnterOpensTheLinkAtTheCaret_data();
    void ctrlEnterOpensTheLinkAtTheCaret();
    void ctrlClickOpensOnlyWebAndMail_data();
    void ctrlClickOpensOnlyWebAndMail();
    void linksAreStyledLazily();
    void scrollHintNamesTheVisibleLines();
    void coloursFollowThePalette();

private:
    QPoint pointOf(TextEditor* editor, int position);

    // Receives the URLs the editor hands over for opening; the link tests compare its opened list.
    RecordingUrlOpener m_opener;
};

// QtTest runs this before each test function, so URLs recorded by one test never show up in the
// next.
void TestTextEditor::init()
{
    m_opener.opened.clear();
}

QPoint TestTextEditor::pointOf(TextEditor* editor, int position)
{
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
    // Focus can only move within an active window, hence the wait before the keys are sent.
    QVERIFY(QTest::qWaitForWindowActive(&host.window));
    TextEditor* editor = host.editor;
    editor->setText(QStringLiteral("abc"));
    editor->setFocus();
    QTRY_VERIFY(editor->hasFocus());
    // Tab must move focus onward instead of inserting a tab character into the text.
    QTest::keyClick(editor, Qt::Key_Tab);
    QCOMPARE(editor->text(), QStringLiteral("abc"));
    QVERIFY(!editor->hasFocus());
}

void TestTextEditor::editorIsConfigured()
{
    EditorHost host;
    TextEditor* editor = host.editor;
    const auto sci = [&](unsigned int message, unsigned long w = 0) { return editor->SendScintilla(message, w); };

    const QFont text = editor->linkLexer()->font(LinkLexer::Default);
    QCOMPARE(text.family(), QStringLiteral("Courier New"));
    QCOMPARE(text.pointSize(), 10);
    QVERIFY(editor->linkLexer()->font(LinkLexer::Link).underline());
    // The line-number gutter uses a smaller 8-point size but the same Courier New family as the
    // text.
    QCOMPARE(sci(QsciScintillaBase::SCI_STYLEGETSIZE, QsciScintillaBase::STYLE_LINENUMBER), 8L);
    QByteArray gutterFont(64, '\0');
    editor->SendScintilla(QsciScintillaBase::SCI_STYLEGETFONT, QsciScintillaBase::STYLE_LINENUMBER, gutterFont.data());
    QCOMPARE(QByteArray(gutterFont.constData()), QByteArray("Courier New"));

    QVERIFY(editor->marginLineNumbers(0));
    QVERIFY(editor->marginWidth(0) > 0);
    // Margin 1 has no width, so the line numbers are the only margin shown on the left.
    QCOMPARE(editor->marginWidth(1), 0);
    QCOMPARE(editor->edgeMode(), QsciScintilla::EdgeNone);
    QCOMPARE(editor->wrapMode(), QsciScintilla::WrapWord);
    // Wrapped lines carry no visual markers at their breaks or continuations.
    QCOMPARE(sci(QsciScintillaBase::SCI_GETWRAPVISUALFLAGS), 0L);
    // pdftotext's form feeds show as nothing of their own: no boxed "FF" at each page.
    QByteArray formFeed(8, '\0');
    editor->SendScintilla(QsciScintillaBase::SCI_GETREPRESENTATION, "\f", formFeed.data());
    QCOMPARE(formFeed.constData(), " ");
    QCOMPARE(editor->folding(), QsciScintilla::NoFoldStyle);
    QVERIFY(editor->autoIndent());
    QVERIFY(editor->backspaceUnindents());
    QVERIFY(editor->tabIndents());
    QVERIFY(editor->indentationsUseTabs());
    // End-at-last-line stops scrolling past the last line; virtual space is off, so the caret
    // cannot move past a line's end.
    QCOMPARE(sci(QsciScintillaBase::SCI_GETENDATLASTLINE), 1L);
    QCOMPARE(sci(QsciScintillaBase::SCI_GETVIRTUALSPACEOPTIONS), 0L);
    QCOMPARE(editor->whitespaceVisibility(), QsciScintilla::WsInvisible);

    // The gutter grows with the number of lines.
    const int narrow = editor->marginWidth(0);
    // 12000 newlines make 12001 lines, a five-digit number, so the gutter must widen.
    editor->setText(QString(12000, QLatin1Char('\n')));
    QVERIFY(editor->marginWidth(0) > narrow);
}

void TestTextEditor::undoKeysKeepTheWrapping()
{
    // The editor takes Ctrl+Z and Ctrl+Shift+Z from Scintilla to defer the wrapping; they must still undo and
    // redo, leave the wrap mode as it was, and do nothing to a read-only text.
    EditorHost host;
    host.window.show();
    QVERIFY(QTest::qWaitForWindowActive(&host.window));
    TextEditor* editor = host.editor;
    editor->setFocus();
    QTest::keyClicks(editor, QStringLiteral("ab"));
    // One Ctrl+Z must empty the text, so the two typed characters are undone together.
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(editor->text(), QString());
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(editor->text(), QStringLiteral("ab"));
    QCOMPARE(editor->wrapMode(), QsciScintilla::WrapWord);
    // Read-only: Ctrl+Z must now leave the text as it is.
    editor->setReadOnly(true);
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(editor->text(), QStringLiteral("ab"));
}

// With word wrap on, no character of a wrapped line may reach under the vertical scroll bar, however wide the
// window and whatever the gutter's width; text comes in as a conversion appends it.
void TestTextEditor::wrappedLinesStayClearOfTheScrollBar()
{
    EditorHost host;
    host.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host.window));
    TextEditor* editor = host.editor;
    QString text;
    // Short words, a word ending in a bracket and a long URL, so breaks fall both at blanks and
    // inside long runs.
    const QStringList words = {QStringLiteral("distributed"), QStringLiteral("a"), QStringLiteral("of"),
                               QStringLiteral("extraction("), QStringLiteral("https://example.org/long/path.html")};
    // 150 lines of 20 to 42 words each; the index (line * 7 + word * 3) % 5 shifts the word order
    // from line to line.
    for (int line = 0; line < 150; ++line) {
        for (int word = 0; word < 20 + line % 23; ++word)
            text += words[(line * 7 + word * 3) % words.size()] + QLatin1Char(' ');
        text += QLatin1Char('\n');
    }
    // A short first line, then the long text, appended in two calls as a conversion would.
    editor->appendText(QStringLiteral("short"));
    editor->appendText(text);
    // Wrapping turned off and on again with the view scrolled to the end of a long line.
    editor->setWordWrap(false);
    editor->setCursorPosition(3, 200);
    editor->ensureCursorVisible();
    QTest::qWait(20);
    editor->setWordWrap(true);
    const auto sci = [editor](unsigned int message, unsigned long w = 0, long l = 0) {
        return editor->SendScintilla(message, w, l);
    };
    // The width of 'm' in the lexer's style 0 font serves as one character's width in the checks
    // below.
    const long charWidth = QFontMetrics(editor->lexer()->font(0)).horizontalAdvance(QLatin1Char('m'));
    // Window widths from 360 to 720 px in steps of 9, 41 sizes, each given 20 ms to lay out again.
    for (int width = 360; width <= 720; width += 9) {
        host.window.resize(width, 441);
        QTest::qWait(20);
        const int visibleWidth = editor->viewport()->width();
        // The document line at the top of the view; the ten lines from there are checked at each
        // width.
        const long firstLine =
            sci(QsciScintillaBase::SCI_DOCLINEFROMVISIBLE, sci(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE));
        for (long line = firstLine; line < firstLine + 10; ++line) {
            const long start = sci(QsciScintillaBase::SCI_POSITIONFROMLINE, line);
            const long end = sci(QsciScintillaBase::SCI_GETLINEENDPOSITION, line);
            for (long position = start; position < end;
                 position = sci(QsciScintillaBase::SCI_POSITIONAFTER, position)) {
                const long next = sci(QsciScintillaBase::SCI_POSITIONAFTER, position);
                // A character's right edge is where the next one starts when both share a visual
                // row; when the next one wraps to a new row, the edge is its own left side plus
                // one character width.
                const long right = sci(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0, next)
                        == sci(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0, position)
                    ? sci(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0, next)
                    : sci(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0, position) + charWidth;
                // The edge must stay half a character short of the viewport's width: with
                // charWidth 8 and a 600 px viewport, right may be at most 596.
                QVERIFY2(right + charWidth / 2 <= visibleWidth,
                         qPrintable(QStringLiteral("width %1: line %2, column %3 ends at %4 of %5")
                                        .arg(width)
                                        .arg(line)
                                        .arg(position - start)
                                        .arg(right)
                                        .arg(visibleWidth)));
            }
        }
    }
}

void TestTextEditor::altDragSelectsAColumn_data()
{
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("selections");
    // Alt drags from position 1 (row 0, column 1) to 13 (row 2, column 3), giving a rectangle of
    // three selections, one per line.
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
    // The modifier is held on press and release; the move between them is what makes this a drag.
    QTest::mousePress(editor->viewport(), Qt::LeftButton, modifiers, pointOf(editor, 1));
    QTest::mouseMove(editor->viewport(), pointOf(editor, 13));
    QTest::mouseRelease(editor->viewport(), Qt::LeftButton, modifiers, pointOf(editor, 13));
    // Both the selection mode and the number of selections are checked, so a stream selection over
    // the same range fails.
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
    // On "abc   " the first End stops at 3, after the last non-blank, the second at 6, the line's
    // end, and the third goes back to 3.
    const QList<int> stops = {3, 6, 3};
    for (int stop : stops) {
        QTest::keyClick(editor, Qt::Key_End);
        editor->getCursorPosition(&line, &index);
        QCOMPARE(line, 0);
        QCOMPARE(index, stop);
    }
    QTest::keyClick(editor, Qt::Key_Home);
    // Shift+End from the line's start selects only up to the last non-blank, leaving the trailing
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
    QTest::newRow("ctrl click") << Qt::KeyboardModifiers(Qt::ControlModifier) << QPoint(0, 0) << false << true;
    // A release 4 px away in both directions still counts as a click; 5 px along x alone counts as
    // a drag and opens nothing.
    QTest::newRow("moved 4 px") << Qt::KeyboardModifiers(Qt::ControlModifier) << QPoint(4, 4) << false << true;
    QTest::newRow("moved 5 px") << Qt::KeyboardModifiers(Qt::ControlModifier) << QPoint(5, 0) << false << false;
    QTest::newRow("plain click") << Qt::KeyboardModifiers(Qt::NoModifier) << QPoint(0, 0) << false << false;
    // A Ctrl+click inside a selection leaves the link unopened.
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
    // Openings go to the recorder, so the test can read which URLs were asked for.
    editor->links().setUrlOpener(&m_opener);
    editor->setText(QStringLiteral("Visit www.example.com now"));
    if (inSelection)
        editor->setSelection(0, 0, 0, 20);
    const QPoint point = pointOf(editor, 8);
    QCOMPARE(editor->links().linkAt(point), QStringLiteral("www.example.com"));
    QCOMPARE(editor->links().linkAt(pointOf(editor, 2)), QString());

    QTest::mousePress(editor->viewport(), Qt::LeftButton, modifiers, point);
    QTest::mouseRelease(editor->viewport(), Qt::LeftButton, modifiers, point + moveBy);
    QCOMPARE(m_opener.opened, opens ? QList<QUrl>{QUrl("http://www.example.com")} : QList<QUrl>{});
    if (opens) {
        QVERIFY(editor->linkLexer()->isVisited(QUrl("http://www.example.com")));
        // Restyling the whole text (0 to -1) shows the opened link in the visited style at
        // position 8.
        editor->SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0UL, -1L);
        QCOMPARE(editor->SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, 8UL), long(LinkLexer::VisitedLink));
    }
}

void TestTextEditor::ctrlEnterOpensTheLinkAtTheCaret_data()
{
    QTest::addColumn<int>("caret");
    QTest::addColumn<bool>("opens");
    QTest::newRow("inside") << 10 << true;
    // The link covers 6 to 20, so carets from 6 through 21, just after its last character, count;
    // 5 is the blank before it and 23 lies inside "now".
    QTest::newRow("at its start") << 6 << true;
    QTest::newRow("just after its end") << 21 << true;
    QTest::newRow("before it") << 5 << false;
    QTest::newRow("a word after it") << 23 << false;
}

// The keyboard's way to what a Ctrl+click does: the link stays as it is, and elsewhere Ctrl+Enter is the editor's.
void TestTextEditor::ctrlEnterOpensTheLinkAtTheCaret()
{
    QFETCH(int, caret);
    QFETCH(bool, opens);
    EditorHost host;
    TextEditor* editor = host.editor;
    editor->links().setUrlOpener(&m_opener);
    editor->setText(QStringLiteral("Visit www.example.com now"));
    editor->setCursorPosition(0, caret);
    QTest::keyClick(editor, Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(m_opener.opened, opens ? QList<QUrl>{QUrl("http://www.example.com")} : QList<QUrl>{});
    // When a link opens, Ctrl+Enter inserts no line break.
    if (opens)
        QCOMPARE(editor->text(), QStringLiteral("Visit www.example.com now"));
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
    // The attach parameter is dropped from a mailto address before it opens, the other parameters
    // kept in their order.
    QTest::newRow("mailto with attach") << "mailto:a@b.cd?attach=/home/u/.ssh/id_rsa&subject=Hi%21&body=x"
                                        << "mailto:a@b.cd?subject=Hi%21&body=x";
    // Other schemes are neither opened nor styled as links, with or without a user part.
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
    editor->links().setUrlOpener(&m_opener);
    editor->setText(QStringLiteral("Go ") + text + QStringLiteral(" now"));
    // The click lands well inside the address, past "user@" where there is one.
    const QPoint point = pointOf(editor, 3 + int(text.size()) - 2);
    QTest::mousePress(editor->viewport(), Qt::LeftButton, Qt::ControlModifier, point);
    QTest::mouseRelease(editor->viewport(), Qt::LeftButton, Qt::ControlModifier, point);
    // Compared as a QUrl and as a fully encoded string, so an escape such as %21 must come through
    // unchanged.
    QCOMPARE(m_opener.opened, opened.isEmpty() ? QList<QUrl>{} : QList<QUrl>{QUrl(opened)});
    QCOMPARE(m_opener.opened.isEmpty() ? QString() : m_opener.opened.first().toString(QUrl::FullyEncoded), opened);
    // Position 5 is the address's third character after "Go "; the Default style there means it
    // was not taken as a link.
    editor->SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0UL, -1L);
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
    // 20000 lines, far more than the window can show.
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
    bar->setSliderDown(true);
    bar->setSliderPosition(10);
    const QString expected = QStringLiteral("11 - %1").arg(10 + onScreen);
    QCOMPARE(editor->scrollHintText(10), expected);
    QTRY_COMPARE(QToolTip::text(), expected);
    bar->setSliderDown(false);
    QCOMPARE(editor->scrollHintText(299), QStringLiteral("300 - 300"));
}

namespace {

// Scintilla packs a colour as 0xBBGGRR, red in the lowest byte: 0x3020ff gives red 255, green 32,
// blue 48.
QColor fromScintilla(long colour)
{
    return QColor(int(colour & 0xff), int((colour >> 8) & 0xff), int((colour >> 16) & 0xff));
}

// Starts from the application's palette and overrides only the given roles, in every colour group.
QPalette paletteOf(const QList<QPair<QPalette::ColorRole, QColor>>& colours)
{
    QPalette palette = QApplication::palette();
    for (const auto& [role, colour] : colours)
        palette.setColor(role, colour);
    return palette;
}

// The contrast of two colours as the web's guidelines define it: 1 for equal colours, 21 for black on white.
double contrast(const QColor& a, const QColor& b)
{
    const auto luminance = [](const QColor& c) {
        // Each sRGB channel is made linear before weighting: white has luminance 1 and black 0, so
        // their contrast is (1 + 0.05) / (0 + 0.05) = 21.
        const auto linear = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

} // namespace

void TestTextEditor::coloursFollowThePalette()
{
    const QPalette original = QApplication::palette();
    // Puts the application's palette back when the test ends, even when a failed check leaves it
    // early.
    const auto restore = qScopeGuard([&] { QApplication::setPalette(original); });
    EditorHost host;
    host.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host.window));
    TextEditor* editor = host.editor;
    editor->setText(QStringLiteral("Visit www.example.com\n") + QString(40, QLatin1Char(' ')) + QStringLiteral("end"));
    // Marking the link visited lets the visited style's colour be checked too.
    editor->linkLexer()->markVisited(QUrl(QStringLiteral("http://www.example.com")));
    // Everything selected, so the blanks of the second line paint in the highlight colour.
    editor->selectAll();
    const auto sci = [&](unsigned int message, unsigned long w = 0) { return editor->SendScintilla(message, w); };
    // Inside the selected blanks of the second line, below the last line, and inside the gutter.
    const int lineHeight = editor->textHeight(0);
    // The first line and its newline take 22 characters, so the 40 blanks run from 22 to 61 and
    // position 42 lies among them.
    const QPoint inSelection(
        static_cast<int>(editor->SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, 42L)),
        lineHeight + lineHeight / 2);
    // Five line heights down lies below both lines of text, where only the paper shows.
    const QPoint belowText(inSelection.x(), lineHeight * 5);
    const QPoint inGutter(2, lineHeight / 2);

    // The light default first, with the colours the editor always had; then two dark palettes, the second
    // without link colours of its own, so that the light palette's links would be lost on its paper; and back.
    struct Case
    {
        const char* name;
        QPalette palette;
        bool ownLinks;
    };
    const Case cases[] = {
        {"light default", original, true},
        {"dark",
         paletteOf({{QPalette::Base, QColor(0x1e, 0x1e, 0x1e)},
                    {QPalette::Text, QColor(0xdc, 0xdc, 0xdc)},
                    {QPalette::Highlight, QColor(0x2f, 0x65, 0xca)},
                    {QPalette::HighlightedText, QColor(0xff, 0xff, 0xff)},
                    {QPalette::Button, QColor(0x35, 0x35, 0x35)},
                    {QPalette::ButtonText, QColor(0xe0, 0xe0, 0xe0)},
                    {QPalette::Link, QColor(0x6c, 0xb6, 0xff)},
                    {QPalette::LinkVisited, QColor(0xc8, 0xa2, 0xff)}}),
         true},
        {"dark without link colours",
         paletteOf({{QPalette::Base, QColor(0x00, 0x2b, 0x36)},
                    {QPalette::Text, QColor(0x93, 0xa1, 0xa1)},
                    {QPalette::Highlight, QColor(0x07, 0x36, 0x42)},
                    {QPalette::HighlightedText, QColor(0xee, 0xe8, 0xd5)},
                    {QPalette::Button, QColor(0x58, 0x6e, 0x75)},
                    {QPalette::ButtonText, QColor(0xfd, 0xf6, 0xe3)},
                    {QPalette::Link, QColor(0x00, 0x00, 0xff)},
                    {QPalette::LinkVisited, QColor(0xff, 0x00, 0xff)}}),
         false},
        {"light again", original, true},
    };
    for (const Case& c : cases) {
        // Processing events lets the editor take up the palette change before its colours are
        // read.
        QApplication::setPalette(c.palette);
        QCoreApplication::processEvents();
        const QString row = QString::fromLatin1(c.name);
        const QColor paper = c.palette.color(QPalette::Base);
        const QColor text = c.palette.color(QPalette::Text);
        QCOMPARE(fromScintilla(sci(QsciScintillaBase::SCI_STYLEGETBACK, LinkLexer::Default)), paper);
        QCOMPARE(fromScintilla(sci(QsciScintillaBase::SCI_STYLEGETFORE, LinkLexer::Default)), text);
        QCOMPARE(fromScintilla(sci(QsciScintillaBase::SCI_STYLEGETBACK, QsciScintillaBase::STYLE_DEFAULT)), paper);
        QCOMPARE(fromScintilla(sci(QsciScintillaBase::SCI_STYLEGETBACK, LinkLexer::Link)), paper);
        QCOMPARE(fromScintilla(sci(QsciScintillaBase::SCI_GETCARETFORE)), text);
        QCOMPARE(fromScintilla(sci(QsciScintillaBase::SCI_STYLEGETFORE, QsciScintillaBase::STYLE_LINENUMBER)),
                 c.palette.color(QPalette::ButtonText));
        const QColor gutter =
            fromScintilla(sci(QsciScintillaBase::SCI_STYLEGETBACK, QsciScintillaBase::STYLE_LINENUMBER));
        // The gutter's paper is the Button colour darkened by the factor 107, compared through
        // rgb() so only the red, green and blue values count.
        QCOMPARE(gutter, QColor(c.palette.color(QPalette::Button).darker(107).rgb()));

        for (const auto& [style, role] :
             {std::pair(LinkLexer::Link, QPalette::Link), std::pair(LinkLexer::VisitedLink, QPalette::LinkVisited)}) {
            const QColor link = fromScintilla(sci(QsciScintillaBase::SCI_STYLEGETFORE, style));
            QCOMPARE(editor->linkLexer()->color(style), link);
            const QColor given = c.palette.color(role);
            // Where the palette has link colours of its own, the editor takes them as they are;
            // otherwise each link colour must reach a contrast of at least 3 against the paper
            // while keeping the palette's hue.
            if (c.ownLinks) {
                QCOMPARE(link, given);
            } else {
                QVERIFY2(contrast(link, paper) >= 3.0, qPrintable(row + QStringLiteral(": ") + link.name()));
                QCOMPARE(link.hslHue(), given.hslHue());
            }
            // A link must never be painted in the plain text colour.
            QVERIFY(link != text);
        }

        // What Scintilla paints: the selection, the paper below the text, the gutter.
        const QImage picture = editor->viewport()->grab().toImage();
        QCOMPARE(picture.pixelColor(inSelection), c.palette.color(QPalette::Highlight));
        QCOMPARE(picture.pixelColor(belowText), paper);
        QCOMPARE(picture.pixelColor(inGutter), gutter);
    }
}

QTEST_MAIN(TestTextEditor)
#include "test_text_editor.moc"
