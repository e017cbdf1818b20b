/*
 * Builds each test's editor inside an EditorHost window and checks the EditActions made over it:
 * triggers and shortcuts reach the editor only while it has the focus, enabled states follow undo
 * history, selection, read-only mode and the clipboard, and five commands carry pictures. Each
 * test makes its own host.
 */
#include "EditorHost.h"
#include "gui/main/EditActions.h"
#include "gui/main/TextEditor.h"

#include <QAction>
#include <QClipboard>
#include <QtTest>

// The Edit menu's commands over an editor: what they do, when they act and when they are enabled.
class TestEditActions : public QObject
{
    Q_OBJECT

private slots:
    void editCommandsActOnlyWhileTheEditorHasFocus();
    void editCommandsFollowTheEditorsState();
    void editCommandsShowTheirPictures();
};

void TestEditActions::editCommandsActOnlyWhileTheEditorHasFocus()
{
    EditorHost host;
    EditActions actions(host.editor, &host.window);
    // The window's shortcuts reach the actions, as the main window's do.
    host.window.addActions({actions.m_undoAction, actions.m_cutAction, actions.m_copyAction, actions.m_pasteAction,
                            actions.m_deleteAction, actions.m_selectAllAction});
    host.window.show();
    QVERIFY(QTest::qWaitForWindowActive(&host.window));
    TextEditor* editor = host.editor;
    editor->setText(QStringLiteral("hello world"));
    editor->selectAll();

    // With the button focused, cut and delete, whether triggered or by Ctrl+X, must leave the text
    // whole.
    host.button->setFocus();
    QTRY_VERIFY(host.button->hasFocus());
    for (QAction* action : {actions.m_cutAction, actions.m_deleteAction}) {
        action->trigger();
        QCOMPARE(editor->text(), QStringLiteral("hello world"));
    }
    QTest::keyClick(host.button, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(editor->text(), QStringLiteral("hello world"));

    editor->setFocus();
    QTRY_VERIFY(editor->hasFocus());
    editor->setSelection(0, 0, 0, 6);
    actions.m_cutAction->trigger();
    QCOMPARE(editor->text(), QStringLiteral("world"));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("hello "));
    actions.m_undoAction->trigger();
    QCOMPARE(editor->text(), QStringLiteral("hello world"));
    // With no selection, delete removes the character after the cursor.
    editor->setCursorPosition(0, 0);
    actions.m_deleteAction->trigger();
    QCOMPARE(editor->text(), QStringLiteral("ello world"));
    actions.m_selectAllAction->trigger();
    QCOMPARE(editor->selectedText(), QStringLiteral("ello world"));
    // Pasting over the whole selection replaces "ello world" with the "hello " that cut put on the
    // clipboard.
    actions.m_pasteAction->trigger();
    QCOMPARE(editor->text(), QStringLiteral("hello "));
}

void TestEditActions::editCommandsFollowTheEditorsState()
{
    EditorHost host;
    TextEditor* editor = host.editor;
    auto* actions = new EditActions(editor, &host.window);
    // A fresh, empty editor: nothing to undo, copy or cut, while delete and select all stay
    // enabled.
    QVERIFY(!actions->m_undoAction->isEnabled());
    QVERIFY(!actions->m_copyAction->isEnabled());
    QVERIFY(!actions->m_cutAction->isEnabled());
    QVERIFY(actions->m_deleteAction->isEnabled());
    QVERIFY(actions->m_selectAllAction->isEnabled());

    editor->insert(QStringLiteral("text"));
    editor->selectAll();
    QVERIFY(actions->m_undoAction->isEnabled());
    QVERIFY(actions->m_copyAction->isEnabled());
    QVERIFY(actions->m_cutAction->isEnabled());

    editor->setReadOnly(true);
    // Refreshes the states after the read-only switch: copy stays enabled, cut and delete do not.
    actions->updateStates();
    QVERIFY(actions->m_copyAction->isEnabled());
    QVERIFY(!actions->m_cutAction->isEnabled());
    QVERIFY(!actions->m_deleteAction->isEnabled());

    QGuiApplication::clipboard()->clear();
    // QTRY polls while events are processed, giving the paste state time to follow the clipboard's
    // change.
    QTRY_VERIFY(!actions->m_pasteAction->isEnabled());
    QGuiApplication::clipboard()->setText(QStringLiteral("x"));
    QTRY_VERIFY(actions->m_pasteAction->isEnabled());
}

void TestEditActions::editCommandsShowTheirPictures()
{
    EditorHost host;
    EditActions actions(host.editor, &host.window);
    for (QAction* action : {actions.m_undoAction, actions.m_cutAction, actions.m_copyAction, actions.m_pasteAction,
                            actions.m_deleteAction})
        QVERIFY2(!action->icon().pixmap(16).isNull(), qPrintable(action->objectName()));
    // Select all is the one command without a picture.
    QVERIFY(actions.m_selectAllAction->icon().isNull());
}

QTEST_MAIN(TestEditActions)
#include "test_editactions.moc"
