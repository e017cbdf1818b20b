/*
 * Checks the Edit menu's actions over a TextEditor in an EditorHost window, looking each action up
 * among the EditActions children by object name. One test triggers cut, delete, undo, select all
 * and paste, with and without the editor's focus. A second reads the enabled states as the
 * editor's text, selection, read-only flag and the clipboard change. A third checks the icons, so
 * the object names are what ties these tests to EditActions.
 */
#include "EditorHost.h"
#include "gui/editor/EditActions.h"
#include "gui/editor/TextEditor.h"

#include <QAction>
#include <QClipboard>
#include <QtTest>

namespace {

// Gives null when no child action has that name, so every name used here has to match one
// EditActions gives its actions.
QAction* command(const EditActions& actions, const char* name)
{
    return actions.findChild<QAction*>(QLatin1String(name));
}

} // namespace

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
    host.window.addActions({command(actions, "undoAction"), command(actions, "cutAction"),
                            command(actions, "copyAction"), command(actions, "pasteAction"),
                            command(actions, "deleteAction"), command(actions, "selectAllAction")});
    host.window.show();
    QVERIFY(QTest::qWaitForWindowActive(&host.window));
    TextEditor* editor = host.editor;
    editor->setText(QStringLiteral("hello world"));
    editor->selectAll();

    // With the focus on the button, cut, delete and Ctrl+X must all leave the text whole, even
    // with the whole text selected.
    host.button->setFocus();
    QTRY_VERIFY(host.button->hasFocus());
    for (QAction* action : {command(actions, "cutAction"), command(actions, "deleteAction")}) {
        action->trigger();
        QCOMPARE(editor->text(), QStringLiteral("hello world"));
    }
    // The window carries the cut action's shortcut, so this checks that the shortcut also does
    // nothing while the editor lacks the focus.
    QTest::keyClick(host.button, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(editor->text(), QStringLiteral("hello world"));

    editor->setFocus();
    QTRY_VERIFY(editor->hasFocus());
    editor->setSelection(0, 0, 0, 6);
    command(actions, "cutAction")->trigger();
    QCOMPARE(editor->text(), QStringLiteral("world"));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("hello "));
    command(actions, "undoAction")->trigger();
    QCOMPARE(editor->text(), QStringLiteral("hello world"));
    editor->setCursorPosition(0, 0);
    // With the cursor at the start and nothing selected, delete removes the one character after
    // it: "hello world" becomes "ello world".
    command(actions, "deleteAction")->trigger();
    QCOMPARE(editor->text(), QStringLiteral("ello world"));
    command(actions, "selectAllAction")->trigger();
    QCOMPARE(editor->selectedText(), QStringLiteral("ello world"));
    // Paste replaces the selected "ello world" with the "hello " cut above, leaving "hello ".
    command(actions, "pasteAction")->trigger();
    QCOMPARE(editor->text(), QStringLiteral("hello "));
}

void TestEditActions::editCommandsFollowTheEditorsState()
{
    EditorHost host;
    TextEditor* editor = host.editor;
    auto* actions = new EditActions(editor, &host.window);
    // In an empty editor there is nothing to undo or copy, yet delete and select all start
    // enabled.
    QVERIFY(!command(*actions, "undoAction")->isEnabled());
    QVERIFY(!command(*actions, "copyAction")->isEnabled());
    QVERIFY(!command(*actions, "cutAction")->isEnabled());
    QVERIFY(command(*actions, "deleteAction")->isEnabled());
    QVERIFY(command(*actions, "selectAllAction")->isEnabled());

    editor->insert(QStringLiteral("text"));
    editor->selectAll();
    QVERIFY(command(*actions, "undoAction")->isEnabled());
    QVERIFY(command(*actions, "copyAction")->isEnabled());
    QVERIFY(command(*actions, "cutAction")->isEnabled());

    // A change of the read-only flag is followed by an explicit updateStates call. Copy stays on
    // while cut and delete go off.
    editor->setReadOnly(true);
    actions->updateStates();
    QVERIFY(command(*actions, "copyAction")->isEnabled());
    QVERIFY(!command(*actions, "cutAction")->isEnabled());
    QVERIFY(!command(*actions, "deleteAction")->isEnabled());

    // The paste action follows clipboard changes, which may arrive later, so the checks retry.
    QGuiApplication::clipboard()->clear();
    QTRY_VERIFY(!command(*actions, "pasteAction")->isEnabled());
    QGuiApplication::clipboard()->setText(QStringLiteral("x"));
    QTRY_VERIFY(command(*actions, "pasteAction")->isEnabled());
}

void TestEditActions::editCommandsShowTheirPictures()
{
    EditorHost host;
    EditActions actions(host.editor, &host.window);
    for (QAction* action :
         {command(actions, "undoAction"), command(actions, "cutAction"), command(actions, "copyAction"),
          command(actions, "pasteAction"), command(actions, "deleteAction")})
        QVERIFY2(!action->icon().pixmap(16).isNull(), qPrintable(action->objectName()));
    // Select All is the one action here with no icon.
    QVERIFY(command(actions, "selectAllAction")->icon().isNull());
}

QTEST_MAIN(TestEditActions)
#include "test_edit_actions.moc"
