#pragma once

#include <QPoint>
#include <Qsci/qsciscintilla.h>

class LinkLexer;
class QMenu;
class UrlOpener;

// The main window's text editor: a code editor that leaves the Tab key to focus navigation, shows web and
// mail addresses as links that open on Ctrl+click, and passes dropped files on to its window.
class TextEditor : public QsciScintilla
{
    Q_OBJECT
public:
    explicit TextEditor(QWidget* parent = nullptr);

    // The configuration of the window's creation: gutter, right edge, behaviours, scroll hint, Tab key.
    void configure();

    void setUrlOpener(UrlOpener* opener) { m_urlOpener = opener; }
    void setContextMenu(QMenu* menu) { m_contextMenu = menu; }
    LinkLexer* linkLexer() const { return m_lexer; }

    // The link under a point of the viewport; empty when there is none.
    QString linkAt(const QPoint& viewportPoint) const;
    // Opens a link the way a Ctrl+click does and remembers it as visited.
    void openLink(const QString& link);
    // The text of the hint shown while the vertical scroll thumb is dragged: "first - last" visible line.
    QString scrollHintText(int firstDisplayLine) const;
    // The width of the gutter and the other margins in pixels.
    int marginsWidth() const;

protected:
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    long sci(unsigned int message, unsigned long wParam = 0, long lParam = 0) const
    {
        return SendScintilla(message, wParam, lParam);
    }
    void moveToEnhancedEnd(bool extendSelection);
    void updateLinkCursor(const QPoint& viewportPoint, Qt::KeyboardModifiers modifiers);
    void updateGutterWidth();
    void showScrollHint(int firstDisplayLine);
    void restyleVisibleText();

    LinkLexer* m_lexer;
    UrlOpener* m_urlOpener = nullptr;
    QMenu* m_contextMenu = nullptr;
    int m_gutterDigits = 0;
    bool m_linkClickPending = false;
    QPoint m_linkClickPoint;
};
