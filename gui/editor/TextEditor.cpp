#include "gui/editor/TextEditor.h"

#include "core/FileSaving.h"
#include "gui/editor/LinkLexer.h"
#include "i18n/Translation.h"

#include <QContextMenuEvent>
#include <QCursor>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QToolTip>

namespace {

QFont courierNew(int pointSize)
{
    QFont font(QStringLiteral("Courier New"), pointSize);
    font.setStyleHint(QFont::TypeWriter);
    return font;
}

// Scintilla on Qt selects a column while Ctrl is held. In this editor Alt selects a column and Ctrl is the
// key for links, so the mouse events Scintilla sees carry Alt as Ctrl and no Ctrl of their own.
QMouseEvent forScintilla(const QMouseEvent& event)
{
    Qt::KeyboardModifiers modifiers = event.modifiers() & ~(Qt::AltModifier | Qt::ControlModifier);
    if (event.modifiers() & Qt::AltModifier)
        modifiers |= Qt::ControlModifier;
    return QMouseEvent(event.type(), event.position(), event.scenePosition(), event.globalPosition(), event.button(),
                       event.buttons(), modifiers, event.pointingDevice());
}

} // namespace

TextEditor::TextEditor(QWidget* parent)
    : QsciScintilla(parent)
    , m_lexer(new LinkLexer(this))
    , m_links(*this, *m_lexer)
    , m_pageMarks(*this)
{
    setUtf8(true);
    // Lines end in LF inside the editor; the line-break style decides what a saved file gets.
    setEolMode(EolUnix);
    m_lexer->setTextFont(courierNew(10));
    setLexer(m_lexer);
    applyPalette();
    setMarginsFont(courierNew(8));
    setWordWrap(true);
    setFolding(NoFoldStyle);
    // No caption stands beside the editor; its name tells a screen reader's user what it holds.
    setAccessibleName(translate(QStringLiteral("Extracted text")));

    connect(this, &QsciScintilla::linesChanged, this, &TextEditor::updateGutterWidth);
    connect(verticalScrollBar(), &QScrollBar::sliderMoved, this, &TextEditor::showScrollHint);
    connect(verticalScrollBar(), &QScrollBar::sliderReleased, this, [] { QToolTip::hideText(); });
}

void TextEditor::setWordWrap(bool on)
{
    setWrapMode(on ? WrapWord : WrapNone);
    // Layouts are kept for the lines on screen only: keeping one for every line of a large text, as
    // QScintilla chooses for wrapped text, costs many times the text's own size.
    sci(SCI_SETLAYOUTCACHE, SC_CACHE_PAGE);
}

void TextEditor::configure()
{
    // Gutter with line numbers; the other margins stay closed.
    setMarginType(0, NumberMargin);
    setMarginLineNumbers(0, true);
    setMarginWidth(1, 0);
    setMarginWidth(2, 0);
    m_gutterDigits = 0;
    updateGutterWidth();

    // A little room between the gutter and the text, and a character's room before the scroll bar, so that
    // the last character of a wrapped line never sits at the edge, whatever the rounding of the font's widths.
    sci(SCI_SETMARGINLEFT, 0, 3);
    sci(SCI_SETMARGINRIGHT, 0, QFontMetrics(courierNew(10)).horizontalAdvance(QLatin1Char('m')));
    setEdgeMode(EdgeNone);
    setEdgeColumn(0);
    setWrapVisualFlags(WrapFlagNone);

    // The editor's behaviours: column selection with Alt and moving a selection by dragging (both Scintilla's
    // own on Qt), grouped undo (Scintilla groups typing by itself), auto-indent, backspace that unindents,
    // Tab that indents a block.
    setAutoIndent(true);
    setBackspaceUnindents(true);
    setTabIndents(true);
    // And none of the others: no scrolling past the end, tabs stay tabs, nothing invisible is drawn.
    sci(SCI_SETENDATLASTLINE, 1);
    setIndentationsUseTabs(true);
    setWhitespaceVisibility(WsInvisible);
    setEolVisibility(false);
    // pdftotext starts each page with a form feed, which Scintilla would draw as a boxed "FF" at the start of every
    // page: it takes a space's room, in the paper's colour (LinkLexer::FormFeed), and the page marks show the break.
    // The character stays in the text.
    SendScintilla(SCI_SETREPRESENTATION, "\f", " ");
}

void TextEditor::appendText(const QString& fileText)
{
    const TextRules::Addition addition = TextRules::appendFileText(length() == 0, lines() > 1, fileText);
    const QByteArray bytes = addition.lines.toUtf8();
    // Inserting into wrapped text makes Scintilla wrap every line at once, and a reported change would cost the
    // length of the whole text for every file.
    if (addition.replacesEditorText)
        m_pageMarks.clear();
    changeUnreported([&] {
        if (addition.replacesEditorText)
            sci(SCI_CLEARALL);
        SendScintilla(SCI_APPENDTEXT, static_cast<unsigned long>(bytes.size()), bytes.constData());
        // Like any whole-text assignment, a conversion starts a new undo history.
        sci(SCI_EMPTYUNDOBUFFER);
    });
    m_lineBreak = addition.style;
    m_convertedUnsaved = true;
    announceChange();
}

QString TextEditor::lineText(int line) const
{
    QString text = this->text(line);
    while (text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r')))
        text.chop(1);
    return text;
}

void TextEditor::clearAll()
{
    clear();
    markerDeleteAll();
    m_pageMarks.clear();
    sci(SCI_EMPTYUNDOBUFFER);
    setModified(false);
    m_convertedUnsaved = false;
}

bool TextEditor::hasUnsavedText() const
{
    return length() > 0 && (isModified() || m_convertedUnsaved);
}

void TextEditor::markSaved()
{
    setModified(false);
    m_convertedUnsaved = false;
}

void TextEditor::saveTo(const QString& path) const
{
    // Scintilla hands out its buffer in one piece without a copy.
    const char* bytes = static_cast<const char*>(SendScintillaPtrResult(SCI_GETCHARACTERPOINTER));
    saveLinesAsUtf8(path, QByteArrayView(bytes, sci(SCI_GETLENGTH)), m_lineBreak);
}

int TextEditor::marginsWidth() const
{
    int width = 0;
    for (unsigned long margin = 0; margin < 5; ++margin)
        width += static_cast<int>(sci(SCI_GETMARGINWIDTHN, margin));
    return width;
}

void TextEditor::updateGutterWidth()
{
    if (!marginLineNumbers(0))
        return;
    const int digits = static_cast<int>(QString::number(qMax(1, lines())).size());
    if (digits == m_gutterDigits)
        return;
    m_gutterDigits = digits;
    setMarginWidth(0, QString(digits + 1, QLatin1Char('9')));
}

void TextEditor::changeEvent(QEvent* event)
{
    QsciScintilla::changeEvent(event);
    // A new application palette (the desktop's theme changed) arrives here as a change of the editor's own.
    if (event->type() == QEvent::PaletteChange)
        applyPalette();
}

void TextEditor::applyPalette()
{
    const QPalette& colours = palette();
    m_lexer->setColours(colours);
    setCaretForegroundColor(colours.color(QPalette::Active, QPalette::Text));
    setSelectionBackgroundColor(colours.color(QPalette::Active, QPalette::Highlight));
    setSelectionForegroundColor(colours.color(QPalette::Active, QPalette::HighlightedText));
    // The gutter is a shade darker than a button: under the light default palette, within a step of the grey
    // it always had.
    setMarginsBackgroundColor(colours.color(QPalette::Active, QPalette::Button).darker(107));
    setMarginsForegroundColor(colours.color(QPalette::Active, QPalette::ButtonText));
}

bool TextEditor::focusNextPrevChild(bool next)
{
    // The Tab key belongs to focus navigation, not to the text.
    return QWidget::focusNextPrevChild(next);
}

void TextEditor::keyPressEvent(QKeyEvent* event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (event->key() == Qt::Key_End && (modifiers == Qt::NoModifier || modifiers == Qt::ShiftModifier)) {
        moveToEnhancedEnd(modifiers == Qt::ShiftModifier);
        event->accept();
        return;
    }
    // Scintilla would undo and redo these keys itself, without deferring the wrapping.
    if (event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo)) {
        if (!isReadOnly())
            event->matches(QKeySequence::Undo) ? undo() : redo();
        event->accept();
        return;
    }
    if (m_links.takeKeyPress(event))
        return;
    QsciScintilla::keyPressEvent(event);
}

void TextEditor::undo()
{
    withWrappingDeferred([this] { QsciScintilla::undo(); });
}

void TextEditor::redo()
{
    withWrappingDeferred([this] { QsciScintilla::redo(); });
}

void TextEditor::changeUnreported(const std::function<void()>& change)
{
    const long eventMask = sci(SCI_GETMODEVENTMASK);
    sci(SCI_SETMODEVENTMASK, 0);
    withWrappingDeferred(change);
    sci(SCI_SETMODEVENTMASK, static_cast<unsigned long>(eventMask));
}

void TextEditor::announceChange()
{
    emit linesChanged();
    emit textChanged();
}

void TextEditor::withWrappingDeferred(const std::function<void()>& change)
{
    // With wrapping off during the change, Scintilla wraps the lines on screen first and the rest while the
    // program is idle.
    const long wrapMode = sci(SCI_GETWRAPMODE);
    sci(SCI_SETWRAPMODE, SC_WRAP_NONE);
    change();
    sci(SCI_SETWRAPMODE, static_cast<unsigned long>(wrapMode));
}

void TextEditor::keyReleaseEvent(QKeyEvent* event)
{
    m_links.keyReleased(event);
    QsciScintilla::keyReleaseEvent(event);
}

void TextEditor::moveToEnhancedEnd(bool extendSelection)
{
    // End goes to the last non-blank character of the line first, and from there to the line's very end.
    const long caret = sci(SCI_GETCURRENTPOS);
    const long line = sci(SCI_LINEFROMPOSITION, static_cast<unsigned long>(caret));
    const long lineStart = sci(SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    const long lineEnd = sci(SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line));
    long lastNonBlank = lineEnd;
    while (lastNonBlank > lineStart) {
        const long ch = sci(SCI_GETCHARAT, static_cast<unsigned long>(lastNonBlank - 1));
        if (ch != ' ' && ch != '\t')
            break;
        --lastNonBlank;
    }
    const long target = caret == lastNonBlank ? lineEnd : lastNonBlank;
    if (extendSelection)
        sci(SCI_SETCURRENTPOS, static_cast<unsigned long>(target));
    else
        sci(SCI_GOTOPOS, static_cast<unsigned long>(target));
    sci(SCI_CHOOSECARETX);
}

void TextEditor::mousePressEvent(QMouseEvent* event)
{
    if (m_links.takeMousePress(event))
        return;
    QMouseEvent mapped = forScintilla(*event);
    QsciScintilla::mousePressEvent(&mapped);
}

void TextEditor::mouseDoubleClickEvent(QMouseEvent* event)
{
    QMouseEvent mapped = forScintilla(*event);
    QsciScintilla::mouseDoubleClickEvent(&mapped);
}

void TextEditor::mouseMoveEvent(QMouseEvent* event)
{
    QMouseEvent mapped = forScintilla(*event);
    QsciScintilla::mouseMoveEvent(&mapped);
    m_links.mouseMoved(event);
}

void TextEditor::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_links.takeMouseRelease(event))
        return;
    QMouseEvent mapped = forScintilla(*event);
    QsciScintilla::mouseReleaseEvent(&mapped);
}

QString TextEditor::scrollHintText(int firstDisplayLine) const
{
    const long count = sci(SCI_GETLINECOUNT);
    const long onScreen = qMax<long>(1, sci(SCI_LINESONSCREEN));
    const long first = sci(SCI_DOCLINEFROMVISIBLE, static_cast<unsigned long>(qMax(0, firstDisplayLine)));
    const long last = sci(SCI_DOCLINEFROMVISIBLE, static_cast<unsigned long>(qMax(0, firstDisplayLine) + onScreen - 1));
    return QStringLiteral("%1 - %2").arg(qMin(first + 1, count)).arg(qMin(last + 1, count));
}

void TextEditor::showScrollHint(int firstDisplayLine)
{
    QToolTip::showText(QCursor::pos(), scrollHintText(firstDisplayLine), verticalScrollBar());
}

void TextEditor::contextMenuEvent(QContextMenuEvent* event)
{
    if (m_contextMenu)
        m_contextMenu->exec(event->globalPos());
    event->accept();
}

// Dropped files are the window's business (they are converted); the editor takes dropped text only.
void TextEditor::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls()) {
        event->ignore();
        return;
    }
    QsciScintilla::dragEnterEvent(event);
}

void TextEditor::dragMoveEvent(QDragMoveEvent* event)
{
    if (event->mimeData()->hasUrls()) {
        event->ignore();
        return;
    }
    QsciScintilla::dragMoveEvent(event);
}

void TextEditor::dropEvent(QDropEvent* event)
{
    if (event->mimeData()->hasUrls()) {
        event->ignore();
        return;
    }
    QsciScintilla::dropEvent(event);
}
