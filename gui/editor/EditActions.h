#pragma once

#include <QObject>

class QAction;
class QMenu;
class TextEditor;

// The editor commands of the Edit menu and the editor's context menu. Both menus show the same actions.
// Undo and Redo take back and redo changes of the text wherever the keyboard is, since the find bar's commands
// change it too; the others act on the editor only while it has the keyboard focus (a text field of the find
// bar keeps its own Ctrl+Z and clipboard keys).
class EditActions : public QObject
{
    Q_OBJECT
public:
    EditActions(TextEditor* editor, QObject* parent);

    enum class Menu
    {
        Edit,
        Context
    };
    // Adds the commands to the menu, with the separators of the Edit menu or of the context menu.
    void addTo(QMenu* menu, Menu kind) const;

public slots:
    // Recomputes the enabled states that follow the editor, and the one that follows the clipboard.
    void updateStates();
    void updatePasteState();

private:
    QAction* makeAction(const char* name, const QString& caption, const QKeySequence& key, const QString& icon);
    template <typename Command> void bind(QAction* action, Command command);

    TextEditor* m_editor;
    QAction* m_undoAction;
    QAction* m_redoAction;
    QAction* m_cutAction;
    QAction* m_copyAction;
    QAction* m_pasteAction;
    QAction* m_deleteAction;
    QAction* m_selectAllAction;
};
