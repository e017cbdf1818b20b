/*
 * Builds the six editor commands as actions owned by this object, ties each to a TextEditor call,
 * and keeps their enabled states current. Every action runs through one handler that acts only
 * while the editor has focus and then recomputes the states. Selection and text changes also
 * recompute them, while Paste follows the clipboard's own change signal instead.
 */
#include "gui/main/EditActions.h"

#include "gui/main/TextEditor.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QIcon>
#include <QMimeData>

EditActions::EditActions(TextEditor* editor, QObject* parent)
    : QObject(parent)
    , m_editor(editor)
{
    // Icons name files under the :/icons/ resource folder; Select All passes an empty name and so
    // gets no icon.
    EditUndo1 = makeAction("EditUndo1", QStringLiteral("&Undo"), QKeySequence(Qt::CTRL | Qt::Key_Z), QStringLiteral("Item4"));
    EditCut1 = makeAction("EditCut1", QStringLiteral("Cu&t"), QKeySequence(Qt::CTRL | Qt::Key_X), QStringLiteral("Item1"));
    EditCopy1 = makeAction("EditCopy1", QStringLiteral("&Copy"), QKeySequence(Qt::CTRL | Qt::Key_C), QStringLiteral("Item2"));
    EditPaste1 =
        makeAction("EditPaste1", QStringLiteral("&Paste"), QKeySequence(Qt::CTRL | Qt::Key_V), QStringLiteral("Item3"));
    EditDelete1 = makeAction("EditDelete1", QStringLiteral("&Delete"), QKeySequence(Qt::Key_Delete), QStringLiteral("Item5"));
    EditSelectAll1 = makeAction("EditSelectAll1", QStringLiteral("Select &All"), QKeySequence(Qt::CTRL | Qt::Key_A), {});

    bind(EditUndo1, [this] { m_editor->undo(); });
    bind(EditCut1, [this] { m_editor->cut(); });
    bind(EditCopy1, [this] { m_editor->copy(); });
    bind(EditPaste1, [this] { m_editor->paste(); });
    // Deletes the selection, or the character after the caret when nothing is selected.
    bind(EditDelete1, [this] { m_editor->SendScintilla(QsciScintillaBase::SCI_CLEAR); });
    bind(EditSelectAll1, [this] { m_editor->selectAll(); });

    connect(m_editor, &QsciScintilla::selectionChanged, this, &EditActions::updateStates);
    connect(m_editor, &QsciScintilla::textChanged, this, &EditActions::updateStates);
    // Asking the clipboard can mean a round trip to another program: only when its content changed.
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this, &EditActions::updatePasteState);
    // Both states are set once here, so the actions are right before the first signal arrives.
    updatePasteState();
    updateStates();
}

QAction* EditActions::makeAction(const char* name, const QString& caption, const QKeySequence& key, const QString& icon)
{
    auto* action = new QAction(caption, this);
    action->setObjectName(QLatin1String(name));
    action->setShortcut(key);
    if (!icon.isEmpty())
        action->setIcon(QIcon(QStringLiteral(":/icons/") + icon));
    return action;
}

template <typename Command> void EditActions::bind(QAction* action, Command command)
{
    // The states are refreshed even when the editor lacked focus and the command was skipped.
    connect(action, &QAction::triggered, this, [this, command] {
        if (m_editor->hasFocus())
            command();
        updateStates();
    });
}

void EditActions::updateStates()
{
    const bool selection = m_editor->hasSelectedText();
    // Cut and Delete need a writable editor, which is read-only during a batch; Copy needs only a
    // selection, and Select All is always on.
    const bool writable = !m_editor->isReadOnly();
    EditUndo1->setEnabled(m_editor->isUndoAvailable());
    EditCut1->setEnabled(selection && writable);
    EditCopy1->setEnabled(selection);
    EditDelete1->setEnabled(writable);
    EditSelectAll1->setEnabled(true);
}

void EditActions::updatePasteState()
{
    const QMimeData* clipboard = QApplication::clipboard()->mimeData();
    // A null mime-data pointer counts as an empty clipboard.
    EditPaste1->setEnabled(clipboard && clipboard->hasText());
}
