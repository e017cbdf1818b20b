#pragma once

#include "core/TextRules.h"
#include "core/TextSink.h"
#include "gui/editor/EditorLinks.h"
#include "gui/editor/PageMarks.h"

#include <Qsci/qsciscintilla.h>

#include <functional>

class LinkLexer;
class QMenu;

// The main window's text editor: a code editor that leaves the Tab key to focus navigation, shows web and
// mail addresses as links that open on Ctrl+click or, at the caret, on Ctrl+Enter, and passes dropped files on to
// its window. Its colours
// come from its palette and follow it when the desktop's theme changes.
class TextEditor : public QsciScintilla, public TextSink
{
    Q_OBJECT
public:
    explicit TextEditor(QWidget* parent = nullptr);

    // Adds a file's text by the append rule, without copying the text already there.
    void appendText(const QString& fileText) override;
    // Which file and page each converted line came from.
    PageMarks& pageMarks() { return m_pageMarks; }
    const PageMarks& pageMarks() const { return m_pageMarks; }
    // The text of a line without its line break.
    QString lineText(int line) const;
    // Empties the editor with its undo history and marks; the line-break style stays.
    void clearAll();
    // The line-break style of the last whole-text assignment; the lines are saved with it.
    LineBreak lineBreak() const { return m_lineBreak; }
    void saveTo(const QString& path) const;
    // True when the editor holds text that changed since it was last saved or cleared: typed, pasted or
    // converted.
    bool hasUnsavedText() const;
    // The text counts as saved from now on.
    void markSaved();
    // The text counts as unsaved again, as after a conversion.
    void markUnsaved() { m_convertedUnsaved = true; }

    void setWordWrap(bool on);
    // Undo and redo with the wrapping put off while the change is made: undoing a change to the whole text (a
    // Replace All) would otherwise wrap every line at once.
    void undo() override;
    void redo() override;
    // Makes a change of any size, however much text it replaces, in one go: wrapping is put off while it is
    // made, so that the lines on screen are wrapped first and the rest while the program is idle, and the
    // change goes in unreported, sparing QScintilla its count of the characters in front of each change it
    // reports (for accessibility clients), which costs the length of the text. The caller then reports it once
    // with announceChange().
    void changeUnreported(const std::function<void()>& change);
    // Sends linesChanged() and textChanged() for a change made unreported.
    void announceChange();
    // The configuration of the window's creation: gutter, right edge, behaviours, scroll hint, Tab key.
    void configure();

    void setContextMenu(QMenu* menu) { m_contextMenu = menu; }
    LinkLexer* linkLexer() const { return m_lexer; }
    // The web and mail addresses of the text, which open on Ctrl+click.
    EditorLinks& links() { return m_links; }
    // The text of the hint shown while the vertical scroll thumb is dragged: "first - last" visible line.
    QString scrollHintText(int firstDisplayLine) const;
    // The width of the gutter and the other margins in pixels.
    int marginsWidth() const;

protected:
    void changeEvent(QEvent* event) override;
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
    void withWrappingDeferred(const std::function<void()>& change);
    long sci(unsigned int message, unsigned long wParam = 0, long lParam = 0) const
    {
        return SendScintilla(message, wParam, lParam);
    }
    void moveToEnhancedEnd(bool extendSelection);
    void updateGutterWidth();
    void showScrollHint(int firstDisplayLine);
    void applyPalette();

    LinkLexer* m_lexer;
    EditorLinks m_links;
    PageMarks m_pageMarks;
    LineBreak m_lineBreak = LineBreak::CRLF;
    QMenu* m_contextMenu = nullptr;
    int m_gutterDigits = 0;
    // A conversion starts a new undo history, which moves Scintilla's save point; the converted text is still
    // unsaved.
    bool m_convertedUnsaved = false;
};
