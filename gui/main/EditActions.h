#pragma once

#include <QObject>

class QAction;
class TextEditor;

// The editor commands of the Edit menu and the editor's context menu. Both menus show the same actions;
// a command acts on the editor only while the editor has the keyboard focus.
class EditActions : public QObject
{
    Q_OBJECT
public:
    EditActions(TextEditor* editor, QObject* parent);

    QAction* EditUndo1;
    QAction* EditCut1;
    QAction* EditCopy1;
    QAction* EditPaste1;
    QAction* EditDelete1;
    QAction* EditSelectAll1;

public slots:
    // Recomputes the enabled states that follow the editor, and the one that follows the clipboard.
    void updateStates();
    void updatePasteState();

private:
    QAction* makeAction(const char* name, const QString& caption, const QKeySequence& key, const QString& icon);
    template <typename Command> void bind(QAction* action, Command command);

    TextEditor* m_editor;
};
