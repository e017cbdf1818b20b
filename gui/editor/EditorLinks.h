#pragma once

#include <QPoint>
#include <QString>

class LinkLexer;
class QKeyEvent;
class QMouseEvent;
class TextEditor;
class UrlOpener;

// The links of the editor's text: finds the web or mail address under a point or at the caret, opens it on a
// Ctrl+click or Ctrl+Enter and draws it as visited from then on, and shows the pointing hand over a link while
// Ctrl is held. The editor hands it its key and mouse events first; an event it takes is the link's alone.
class EditorLinks
{
public:
    EditorLinks(TextEditor& editor, LinkLexer& lexer);

    void setUrlOpener(UrlOpener* opener) { m_urlOpener = opener; }

    // The link under a point of the viewport; empty when there is none.
    QString linkAt(const QPoint& viewportPoint) const;
    // The link the caret is in or at the end of; empty when there is none.
    QString linkAtCaret() const;
    // Opens a link the way a Ctrl+click does and remembers it as visited.
    void openLink(const QString& link);

    // Each returns true when the event opened a link or belongs to a link's click, and the editor must leave it.
    bool takeKeyPress(QKeyEvent* event);
    void keyReleased(QKeyEvent* event);
    bool takeMousePress(QMouseEvent* event);
    bool takeMouseRelease(QMouseEvent* event);
    // After the editor has handled a move: the cursor it set gives way to the hand over a link.
    void mouseMoved(QMouseEvent* event);

private:
    long sci(unsigned int message, unsigned long wParam = 0, long lParam = 0) const;
    QString linkAtPosition(long position) const;
    void updateCursor(const QPoint& viewportPoint, Qt::KeyboardModifiers modifiers);
    void restyleVisibleText();

    TextEditor& m_editor;
    LinkLexer& m_lexer;
    UrlOpener* m_urlOpener = nullptr;
    bool m_clickPending = false;
    QPoint m_clickPoint;
};
