/*
 * Builds the seven editing actions once and keeps their enabled states in step with the editor and
 * the clipboard. The same QAction objects go into both menus through addTo(), so one state change
 * shows in both. Undo and Redo are wired directly; the other commands go through bind(), which
 * runs them only while the editor has the keyboard focus. Selection and text changes recompute the
 * editor-bound states, and a clipboard change recomputes Paste alone.
 */
#include "gui/editor/EditActions.h"

#include "gui/editor/TextEditor.h"
#include "i18n/Translation.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QIcon>
#include <QMenu>
#include <QMimeData>

EditActions::EditActions(TextEditor* editor, QObject* parent)
    : QObject(parent)
    , m_editor(editor)
{
    m_undoAction = makeAction("undoAction", translate(QStringLiteral("&Undo")), QKeySequence(Qt::CTRL | Qt::Key_Z),
                              QStringLiteral("undo"));
    m_redoAction = makeAction("redoAction", translate(QStringLiteral("&Redo")), QKeySequence(Qt::CTRL | Qt::Key_Y),
                              QStringLiteral("redo"));
    // Replaces the single Ctrl+Y that makeAction set, so Redo answers both Ctrl+Y and
    // Ctrl+Shift+Z.
    m_redoAction->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    m_cutAction = makeAction("cutAction", translate(QStringLiteral("Cu&t")), QKeySequence(Qt::CTRL | Qt::Key_X),
                             QStringLiteral("cut"));
    m_copyAction = makeAction("copyAction", translate(QStringLiteral("&Copy")), QKeySequence(Qt::CTRL | Qt::Key_C),
                              QStringLiteral("copy"));
    m_pasteAction = makeAction("pasteAction", translate(QStringLiteral("&Paste")), QKeySequence(Qt::CTRL | Qt::Key_V),
                               QStringLiteral("paste"));
    m_deleteAction = makeAction("deleteAction", translate(QStringLiteral("&Delete")), QKeySequence(Qt::Key_Delete),
                                QStringLiteral("delete"));
    m_selectAllAction =
        makeAction("selectAllAction", translate(QStringLiteral("Select &All")), QKeySequence(Qt::CTRL | Qt::Key_A), {});

    for (QAction* action : {m_undoAction, m_redoAction}) {
        connect(action, &QAction::triggered, this, [this, action] {
            // No focus test here, unlike bind(): undo and redo act on the editor from anywhere,
            // but never change a read-only text.
            if (!m_editor->isReadOnly())
                action == m_undoAction ? m_editor->undo() : m_editor->redo();
            // Undo and redo change what is left to undo and redo, so the states are recomputed
            // after each.
            updateStates();
        });
    }
    bind(m_cutAction, [this] { m_editor->cut(); });
    bind(m_copyAction, [this] { m_editor->copy(); });
    bind(m_pasteAction, [this] { m_editor->paste(); });
    // Deletes the selection, or the character after the caret when nothing is selected.
    bind(m_deleteAction, [this] { m_editor->SendScintilla(QsciScintillaBase::SCI_CLEAR); });
    bind(m_selectAllAction, [this] { m_editor->selectAll(); });

    connect(m_editor, &QsciScintilla::selectionChanged, this, &EditActions::updateStates);
    connect(m_editor, &QsciScintilla::textChanged, this, &EditActions::updateStates);
    // Asking the clipboard can mean a round trip to another program: only when its content changed.
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this, &EditActions::updatePasteState);
    // Both run once here, so the actions start with correct states before the first editor or
    // clipboard signal.
    updatePasteState();
    updateStates();
}

QAction* EditActions::makeAction(const char* name, const QString& caption, const QKeySequence& key, const QString& icon)
{
    auto* action = new QAction(caption, this);
    // The object name comes from the given identifier, not from the translated caption, so it does
    // not change with the language.
    action->setObjectName(QLatin1String(name));
    action->setShortcut(key);
    // An empty icon name, as Select All passes, leaves the action without an icon; any other name
    // is looked up among the resources under :/icons/.
    if (!icon.isEmpty())
        action->setIcon(QIcon(QStringLiteral(":/icons/") + icon));
    return action;
}

void EditActions::addTo(QMenu* menu, Menu kind) const
{
    const bool edit = kind == Menu::Edit;
    menu->addActions({m_undoAction, m_redoAction});
    // The separators of the two menus get different object names, so each menu's separators can be
    // found apart.
    menu->addSeparator()->setObjectName(QLatin1String(edit ? "undoSeparator" : "contextUndoSeparator"));
    menu->addActions({m_cutAction, m_copyAction, m_pasteAction, m_deleteAction});
    menu->addSeparator()->setObjectName(QLatin1String(edit ? "deleteSeparator" : "contextDeleteSeparator"));
    menu->addAction(m_selectAllAction);
}

template <typename Command> void EditActions::bind(QAction* action, Command command)
{
    connect(action, &QAction::triggered, this, [this, command] {
        // Without the focus test, Ctrl+C or Ctrl+V typed in a find-bar field would act on the
        // editor; the states are refreshed either way.
        if (m_editor->hasFocus())
            command();
        updateStates();
    });
}

void EditActions::updateStates()
{
    const bool selection = m_editor->hasSelectedText();
    const bool writable = !m_editor->isReadOnly();
    m_undoAction->setEnabled(m_editor->isUndoAvailable());
    m_redoAction->setEnabled(m_editor->isRedoAvailable());
    m_cutAction->setEnabled(selection && writable);
    // Copy needs only a selection; Cut needs it and a writable text as well.
    m_copyAction->setEnabled(selection);
    // Delete stays enabled without a selection, since it then removes the character after the
    // caret.
    m_deleteAction->setEnabled(writable);
    // Paste is left out here; it follows the clipboard in updatePasteState.
    m_selectAllAction->setEnabled(true);
}

void EditActions::updatePasteState()
{
    const QMimeData* clipboard = QApplication::clipboard()->mimeData();
    // A null clipboard content or one without text disables Paste.
    m_pasteAction->setEnabled(clipboard && clipboard->hasText());
}
