#pragma once

#include "gui/editor/EditorSearch.h"

#include <QTimer>
#include <QWidget>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class TextEditor;

// The find and replace bar below the editor. It searches as the user types, marks every match, shows which
// match is selected ("3 of 17") and moves through them with F3 and Shift+F3, wrapping around at either end.
// Esc in the bar or in the editor closes it and gives the keyboard back to the editor. Its four commands are the Edit
// menu's Find items; their shortcuts work wherever the window's shortcuts do.
class FindBar : public QWidget
{
    Q_OBJECT
public:
    FindBar(TextEditor* editor, QWidget* parent);

    // The Edit menu's Find, Replace, Find Next and Find Previous.
    QList<QAction*> commands() const { return {m_findAction, m_replaceAction, m_findNextAction, m_findPreviousAction}; }

    // The bar's line: "3 of 17", "No matches" and the like.
    QString statusText() const;
    const EditorSearch& search() const { return m_search; }

public slots:
    void openFind();
    void openReplace();
    void findNext();
    void findPrevious();
    // Replaces the selected match and selects the next one; selects the next match when none is selected.
    void replaceCurrent();
    // Replaces every match in one step that one Undo takes back.
    void replaceAll();
    void closeBar();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The texts the user sees, in the interface language.
    void setCaptions();
    void open(bool withReplace);
    // Searches again with the bar's text and choices and selects the first match from `position` on.
    void searchFrom(long position);
    // Searches the editor's text again after it changed, keeping the selection where it is.
    void refresh();
    void select(int index);
    void updateStatus();
    void setReplaceVisible(bool visible);

    QAction* m_findAction;
    QAction* m_replaceAction;
    QAction* m_findNextAction;
    QAction* m_findPreviousAction;
    TextEditor* m_editor;
    EditorSearch m_search;
    QLineEdit* m_findField;
    QLineEdit* m_replaceField;
    QLabel* m_findLabel;
    QLabel* m_replaceLabel;
    QToolButton* m_previousButton;
    QToolButton* m_nextButton;
    QCheckBox* m_matchCaseBox;
    QCheckBox* m_wholeWordsBox;
    QCheckBox* m_regularExpressionBox;
    QLabel* m_statusLabel;
    QToolButton* m_closeButton;
    QPushButton* m_replaceButton;
    QPushButton* m_replaceAllButton;
    // Changes to the text are searched again once the editor has taken them all in.
    QTimer m_refreshTimer;
    // Set while the bar changes the text itself, which it searches again right away.
    bool m_replacing = false;
    // The search's results no longer match the editor's text.
    bool m_stale = true;
};
