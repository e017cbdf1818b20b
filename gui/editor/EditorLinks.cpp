/*
 * Finds the links of the editor's text by rescanning one line with LinkScanner, mapping the
 * editor's byte positions to that line's characters. Ctrl+click is split over two events: a press
 * on a link sets a pending click and swallows the event, and the matching release opens the link
 * only if the mouse stayed within kClickSlop pixels. Opening a link marks it visited in the lexer
 * and restyles the visible text so the new colour shows. Key events for Ctrl switch the pointing
 * hand on and off without a mouse move.
 */
#include "gui/editor/EditorLinks.h"

#include "core/LinkScanner.h"
#include "gui/editor/LinkLexer.h"
#include "gui/editor/TextEditor.h"
#include "platform/UrlOpener.h"

#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>

namespace {

// A Ctrl+click opens a link only when the button comes up close to where it went down.
constexpr int kClickSlop = 4;

} // namespace

EditorLinks::EditorLinks(TextEditor& editor, LinkLexer& lexer)
    : m_editor(editor)
    , m_lexer(lexer)
{
}

long EditorLinks::sci(unsigned int message, unsigned long wParam, long lParam) const
{
    return m_editor.SendScintilla(message, wParam, lParam);
}

QString EditorLinks::linkAt(const QPoint& viewportPoint) const
{
    // A point over the margins never lands on a link.
    if (viewportPoint.x() < m_editor.marginsWidth())
        return {};
    const long position = sci(QsciScintillaBase::SCI_CHARPOSITIONFROMPOINTCLOSE,
                              static_cast<unsigned long>(viewportPoint.x()), viewportPoint.y());
    // Scintilla gives a negative position when the point is not close to a character, for example
    // past the end of a line.
    if (position < 0)
        return {};
    return linkAtPosition(position);
}

QString EditorLinks::linkAtCaret() const
{
    // The caret stands between two characters: the link may be the one after it or the one it has just passed.
    const long caret = sci(QsciScintillaBase::SCI_GETCURRENTPOS);
    const QString after = linkAtPosition(caret);
    // At position 0 there is no character before the caret to try.
    if (!after.isEmpty() || caret == 0)
        return after;
    return linkAtPosition(sci(QsciScintillaBase::SCI_POSITIONBEFORE, static_cast<unsigned long>(caret)));
}

QString EditorLinks::linkAtPosition(long position) const
{
    const long line = sci(QsciScintillaBase::SCI_LINEFROMPOSITION, static_cast<unsigned long>(position));
    const long lineStart = sci(QsciScintillaBase::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    const QString lineText = m_editor.text(static_cast<int>(line));
    // Scintilla positions count UTF-8 bytes, but the scanner's spans count UTF-16 units, so the
    // column is the length of the line's text up to the position: in "é http" a position 3 bytes
    // into the line gives column 2.
    const qsizetype column = m_editor.text(static_cast<int>(lineStart), static_cast<int>(position)).size();
    for (const LinkScanner::Span& span : LinkScanner::findLinks(lineText)) {
        // Spans are half-open, so the character just after a link is not part of it.
        if (column >= span.start && column < span.start + span.length)
            return lineText.mid(span.start, span.length);
    }
    return {};
}

void EditorLinks::openLink(const QString& link)
{
    const QUrl url = LinkScanner::target(link);
    // A link the scanner gives no target for opens nothing and is not marked visited.
    if (url.isEmpty())
        return;
    // Without an opener the link is still marked visited and restyled.
    if (m_urlOpener)
        m_urlOpener->open(url);
    m_lexer.markVisited(url);
    restyleVisibleText();
}

void EditorLinks::restyleVisibleText()
{
    // Styling is redone from the top of the screen down, the next time Scintilla draws.
    const long firstLine =
        sci(QsciScintillaBase::SCI_DOCLINEFROMVISIBLE, static_cast<unsigned long>(m_editor.firstVisibleLine()));
    sci(QsciScintillaBase::SCI_STARTSTYLING,
        static_cast<unsigned long>(
            sci(QsciScintillaBase::SCI_POSITIONFROMLINE, static_cast<unsigned long>(firstLine))));
    m_editor.viewport()->update();
}

void EditorLinks::updateCursor(const QPoint& viewportPoint, Qt::KeyboardModifiers modifiers)
{
    QWidget* viewport = m_editor.viewport();
    // The hand needs both Ctrl and a link under the point.
    if ((modifiers & Qt::ControlModifier) && !linkAt(viewportPoint).isEmpty())
        viewport->setCursor(Qt::PointingHandCursor);
    else if (viewport->cursor().shape() == Qt::PointingHandCursor)
        viewport->setCursor(viewportPoint.x() < m_editor.marginsWidth() ? Qt::ArrowCursor : Qt::IBeamCursor);
}

bool EditorLinks::takeKeyPress(QKeyEvent* event)
{
    // Keypad Enter carries the keypad flag; removing it lets Ctrl plus either Enter key compare
    // equal to Ctrl alone.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    // Ctrl+Enter opens the link at the caret, as a Ctrl+click opens the one under the mouse.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && modifiers == Qt::ControlModifier) {
        const QString link = linkAtCaret();
        // Ctrl+Enter with no link at the caret is not taken, so the editor handles it as usual.
        if (!link.isEmpty()) {
            openLink(link);
            event->accept();
            return true;
        }
    }
    // The Ctrl press may not yet carry its own modifier, so Ctrl is added; the mouse's position
    // comes from the screen since no mouse event is at hand.
    if (event->key() == Qt::Key_Control)
        updateCursor(m_editor.viewport()->mapFromGlobal(QCursor::pos()), modifiers | Qt::ControlModifier);
    return false;
}

void EditorLinks::keyReleased(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Control)
        updateCursor(m_editor.viewport()->mapFromGlobal(QCursor::pos()), event->modifiers() & ~Qt::ControlModifier);
}

bool EditorLinks::takeMousePress(QMouseEvent* event)
{
    // Each press starts fresh, so a pending click whose release never came here cannot open a link
    // on a later release.
    m_clickPending = false;
    const QPoint point = event->position().toPoint();
    // Only a left press with Ctrl held over a link is the link's; any other press goes to the
    // editor.
    if (event->button() != Qt::LeftButton || !(event->modifiers() & Qt::ControlModifier) || linkAt(point).isEmpty())
        return false;
    const long position =
        sci(QsciScintillaBase::SCI_CHARPOSITIONFROMPOINTCLOSE, static_cast<unsigned long>(point.x()), point.y());
    const long selectionStart = sci(QsciScintillaBase::SCI_GETSELECTIONSTART);
    const long selectionEnd = sci(QsciScintillaBase::SCI_GETSELECTIONEND);
    // A Ctrl+click inside a selection is the editor's: it may start dragging the selection.
    if (selectionStart < selectionEnd && position >= selectionStart && position < selectionEnd)
        return false;
    // The click belongs to the link: the editor neither moves the caret nor selects a word for it.
    m_clickPending = true;
    m_clickPoint = point;
    event->accept();
    return true;
}

bool EditorLinks::takeMouseRelease(QMouseEvent* event)
{
    if (!m_clickPending || event->button() != Qt::LeftButton)
        return false;
    // The pending click ends with this release whatever follows.
    m_clickPending = false;
    const QPoint moved = event->position().toPoint() - m_clickPoint;
    // The link opens only if Ctrl is still held and the mouse moved at most kClickSlop pixels each
    // way; it is looked up again at the press point.
    if ((event->modifiers() & Qt::ControlModifier) && qAbs(moved.x()) <= kClickSlop && qAbs(moved.y()) <= kClickSlop) {
        const QString link = linkAt(m_clickPoint);
        if (!link.isEmpty())
            openLink(link);
    }
    // A release whose press was the link's is swallowed even when no link opens, so the editor
    // never sees a release without its press.
    event->accept();
    return true;
}

void EditorLinks::mouseMoved(QMouseEvent* event)
{
    // Runs after the editor's own move handling, so the hand overrides the cursor the editor just
    // set.
    updateCursor(event->position().toPoint(), event->modifiers());
}
