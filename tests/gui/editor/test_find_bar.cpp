/*
 * Drives a FindBar over a TextEditor with keys, mouse clicks and its check boxes, inside a
 * FindHost window that carries the bar's shortcut actions. The tests check the bar's status text,
 * the editor's selection and text, and the matches marked with the container indicator. They cover
 * the match-case, whole-words and regular-expression choices, F3 wrapping, Esc, single and
 * whole-text replacement with their undo steps, and a text of 70,000 lines. Widgets and actions
 * are found by the object names FindBar gives them.
 */
#include "EditorHost.h"
#include "gui/editor/EditActions.h"
#include "gui/editor/FindBar.h"
#include "gui/editor/TextEditor.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

// The Scintilla indicator the bar marks matches with.
constexpr int kMatchIndicator = QsciScintillaBase::INDIC_CONTAINER;

// An editor in a window with the find bar below it and the bar's shortcuts on the window, as the main
// window has them.
struct FindHost : EditorHost
{
    // Putting the bar's commands on the window lets the key presses in these tests reach Ctrl+F,
    // Ctrl+H, F3 and Shift+F3 from the editor and the bar's fields.
    FindHost()
    {
        bar = new FindBar(editor, &window);
        window.layout()->addWidget(bar);
        window.addActions(bar->commands());
    }

    // Returns false if the window is not activated or the editor does not take the focus in time,
    // so callers wrap it in QVERIFY.
    bool showAndFocus()
    {
        window.show();
        if (!QTest::qWaitForWindowActive(&window))
            return false;
        editor->setFocus();
        return QTest::qWaitFor([this] { return editor->hasFocus(); });
    }

    // These look children up by object name and give null when no child has that name.
    QLineEdit* findField() const { return bar->findChild<QLineEdit*>(QStringLiteral("findField")); }
    QLineEdit* replaceField() const { return bar->findChild<QLineEdit*>(QStringLiteral("replaceField")); }
    QCheckBox* box(const char* name) const { return bar->findChild<QCheckBox*>(QLatin1String(name)); }
    QPushButton* barButton(const char* name) const { return bar->findChild<QPushButton*>(QLatin1String(name)); }
    QAction* command(const char* name) const { return bar->findChild<QAction*>(QLatin1String(name)); }

    // Position is a Scintilla byte position. A nonzero indicator value there means that byte lies
    // inside a marked match.
    bool isMarked(long position) const
    {
        return editor->SendScintilla(QsciScintillaBase::SCI_INDICATORVALUEAT, kMatchIndicator, position) != 0;
    }
    // Walks the text run by run: SCI_INDICATOREND gives the end of the run, marked or not, that
    // holds the position, and each run whose start is marked counts once. For "a cat, a Cat" with
    // both marked, the runs start at 0, 2, 5 and 9, and the count is 2. The break stops the loop
    // if a run end fails to move forward.
    int markedCount() const
    {
        int count = 0;
        const long length = editor->length();
        for (long position = 0; position < length;) {
            const long end = editor->SendScintilla(QsciScintillaBase::SCI_INDICATOREND, kMatchIndicator, position);
            if (isMarked(position))
                ++count;
            if (end <= position)
                break;
            position = end;
        }
        return count;
    }

    FindBar* bar;
};

} // namespace

// The find and replace bar over a real editor, driven by keys as the user drives it.
class TestFindBar : public QObject
{
    Q_OBJECT

private slots:
    void searchesCountAndSelectTheirMatches_data();
    void searchesCountAndSelectTheirMatches();
    void everyMatchIsMarkedUntilTheBarCloses();
    void escapeClosesTheBarAndNothingElse();
    void replaceChangesTheSelectedMatchAndMovesOn();
    void replaceAllIsOneUndoStep_data();
    void replaceAllIsOneUndoStep();
    void aLargeTextIsCountedWholeAndMarkedAroundTheCurrentMatch();
    void commandsShowTheirPictures();
};

// In the text, "Grüße " takes units 0 to 5 and the emoji takes two UTF-16 units, 6 and 7. The
// first "one" therefore starts at 9, "One" at 17, "onetwo" at 29, "one." at 36, "TWO" at 41 and
// "straße" at 45.
void TestFindBar::searchesCountAndSelectTheirMatches_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("choices"); // c: match case, w: whole words, r: regular expression
    QTest::addColumn<int>("presses");     // F3 when positive, Shift+F3 when negative
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<int>("selectionStart"); // In UTF-16 code units of the text.

    // The text: "Grüße 😀 one two One twofold\nonetwo one. TWO straße"
    QTest::newRow("any case") << "one"
                              << "" << 0 << "1 of 4"
                              << "one" << 9;
    QTest::newRow("any case, next") << "one"
                                    << "" << 1 << "2 of 4"
                                    << "One" << 17;
    // Four F3 presses from the first of four matches go to the second, third and fourth, then wrap
    // back to the first.
    QTest::newRow("wraps at the end") << "one"
                                      << "" << 4 << "1 of 4"
                                      << "one" << 9;
    // One Shift+F3 from the first match wraps to the last one, at 36.
    QTest::newRow("wraps at the start") << "one"
                                        << "" << -1 << "4 of 4"
                                        << "one" << 36;
    // Matching case drops "One", which leaves 9, 29 and 36. One press reaches 29.
    QTest::newRow("match case") << "one"
                                << "c" << 1 << "2 of 3"
                                << "one" << 29;
    QTest::newRow("whole words") << "one"
                                 << "w" << 2 << "3 of 3"
                                 << "one" << 36;
    // As whole words, "twofold" and "onetwo" drop out, which leaves "two" at 13 and "TWO" at 41.
    // Shift+F3 wraps to 41.
    QTest::newRow("whole words, any case") << "two"
                                           << "w" << -1 << "2 of 2"
                                           << "TWO" << 41;
    QTest::newRow("whole words, match case") << "two"
                                             << "cw" << 0 << "1 of 1"
                                             << "two" << 13;
    QTest::newRow("whole word of letters beyond ASCII") << "grüße"
                                                        << "w" << 0 << "1 of 1"
                                                        << "Grüße" << 0;
    QTest::newRow("after an emoji") << "straße"
                                    << "" << 0 << "1 of 1"
                                    << "straße" << 45;
    QTest::newRow("whole word ending in punctuation") << "one."
                                                      << "w" << 0 << "1 of 1"
                                                      << "one." << 36;
    // Typed letter by letter, "t[wW]o\\w" finds "twofold" before the pattern is whole; the search goes on from there.
    QTest::newRow("regular expression") << "t[wW]o\\w*"
                                        << "cr" << 1 << "3 of 3"
                                        << "two" << 32;
    // The only match is at the second line's start, so ^ matches just after the line break and not
    // only at the start of the text.
    QTest::newRow("regular expression, line start") << "^\\w+two"
                                                    << "r" << 0 << "1 of 1"
                                                    << "onetwo" << 29;
    // Without the regular expression choice the dot is literal, so "one " at 9 is not found and
    // only "one." at 36 is.
    QTest::newRow("regular expression taken literally") << "one."
                                                        << "" << 0 << "1 of 1"
                                                        << "one." << 36;
    // A pattern that does not compile selects nothing and shows its own status instead of a count,
    // even after F3.
    QTest::newRow("invalid regular expression") << "(one"
                                                << "r" << 1 << "Invalid regular expression"
                                                << "" << 0;
    QTest::newRow("no match") << "three"
                              << "" << 1 << "No matches"
                              << "" << 0;
}

void TestFindBar::searchesCountAndSelectTheirMatches()
{
    QFETCH(QString, pattern);
    QFETCH(QString, choices);
    QFETCH(int, presses);
    QFETCH(QString, status);
    QFETCH(QString, selected);
    QFETCH(int, selectionStart);

    FindHost host;
    const QString text = QStringLiteral("Grüße 😀 one two One twofold\nonetwo one. TWO straße");
    host.editor->setText(text);
    QVERIFY(host.showAndFocus());
    QTest::keyClick(host.editor, Qt::Key_F, Qt::ControlModifier);
    QVERIFY(host.bar->isVisible());
    QTRY_VERIFY(host.findField()->hasFocus());
    host.box("matchCaseBox")->setChecked(choices.contains('c'));
    host.box("wholeWordsBox")->setChecked(choices.contains('w'));
    host.box("regularExpressionBox")->setChecked(choices.contains('r'));
    // Typed letter by letter where Qt Test can type it, else pasted.
    if (QRegularExpression(QStringLiteral("^[ -~]*$")).match(pattern).hasMatch())
        QTest::keyClicks(host.findField(), pattern);
    else
        host.findField()->insert(pattern);
    // The sign of presses picks F3 or Shift+F3, and its size gives how many presses are made. Zero
    // keeps the match found while typing.
    for (int i = 0; i < qAbs(presses); ++i)
        QTest::keyClick(host.findField(), Qt::Key_F3, presses > 0 ? Qt::NoModifier : Qt::ShiftModifier);

    QCOMPARE(host.bar->statusText(), status);
    QCOMPARE(host.editor->selectedText(), selected);
    // Scintilla counts positions in UTF-8 bytes, so the expected start is the byte length of the
    // text before the match. For "straße" at 45 units, ü and ß add a byte each and the emoji two
    // more, giving 49.
    if (!selected.isEmpty())
        QCOMPARE(host.editor->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART),
                 text.left(selectionStart).toUtf8().size());
    // The text itself is never touched by searching.
    QCOMPARE(host.editor->text(), text);
}

void TestFindBar::everyMatchIsMarkedUntilTheBarCloses()
{
    FindHost host;
    host.editor->setText(QStringLiteral("a cat, a Cat\nand a catalogue"));
    QVERIFY(host.showAndFocus());
    QTest::keyClick(host.editor, Qt::Key_F, Qt::ControlModifier);
    QTest::keyClicks(host.findField(), QStringLiteral("cat"));
    // Any case marks "cat" at 2, "Cat" at 9 and "catalogue" at 19. Byte 0, the "a", stays
    // unmarked.
    QCOMPARE(host.markedCount(), 3);
    for (long position : {2, 9, 19})
        QVERIFY(host.isMarked(position));
    QVERIFY(!host.isMarked(0));

    // Ticking a choice searches again; typing in the editor too, once the editor has taken the change in.
    host.box("wholeWordsBox")->setChecked(true);
    // Whole words drops "catalogue", so two marks remain and the first match is the current one.
    QCOMPARE(host.markedCount(), 2);
    QCOMPARE(host.bar->statusText(), QStringLiteral("1 of 2"));
    host.editor->SendScintilla(QsciScintillaBase::SCI_SETSEL, 0UL, 0L);
    // With "cat " put in at the start there are three whole-word matches again. The status then
    // gives only the count, with no match as the current one.
    host.editor->insert(QStringLiteral("cat "));
    QTRY_COMPARE(host.markedCount(), 3);
    QCOMPARE(host.bar->statusText(), QStringLiteral("Matches: 3"));

    // Esc in the find field closes the bar and takes every mark away.
    QTest::keyClick(host.findField(), Qt::Key_Escape);
    QCOMPARE(host.markedCount(), 0);
    // F3 goes on with the last search while the bar is closed, and marks nothing.
    QTest::keyClick(host.editor, Qt::Key_F3);
    QCOMPARE(host.editor->selectedText(), QStringLiteral("cat"));
    QVERIFY(!host.bar->isVisible());
    QCOMPARE(host.markedCount(), 0);
}

void TestFindBar::escapeClosesTheBarAndNothingElse()
{
    FindHost host;
    // A window command on Esc, such as cancelling a conversion.
    QAction cancel(QStringLiteral("Cancel"));
    cancel.setShortcut(QKeySequence(Qt::Key_Escape));
    host.window.addAction(&cancel);
    QSignalSpy cancelled(&cancel, &QAction::triggered);
    host.editor->setText(QStringLiteral("find me, find me"));
    QVERIFY(host.showAndFocus());

    // From each of the bar's fields.
    for (const bool replace : {false, true}) {
        // Ctrl+H opens the bar with its replace field and Ctrl+F without it, as the visibility
        // check below shows.
        QTest::keyClick(host.editor, replace ? Qt::Key_H : Qt::Key_F, Qt::ControlModifier);
        QVERIFY(host.bar->isVisible());
        QLineEdit* field = replace ? host.replaceField() : host.findField();
        if (!replace)
            QTest::keyClicks(field, QStringLiteral("find"));
        QTRY_VERIFY(field->hasFocus());
        QVERIFY(host.replaceField()->isVisible() == replace);
        // Esc in either field closes the bar, gives the focus back to the editor and must not
        // reach the window's Cancel action. The marks from "find" go with it.
        QTest::keyClick(field, Qt::Key_Escape);
        QVERIFY(!host.bar->isVisible());
        QTRY_VERIFY(host.editor->hasFocus());
        QCOMPARE(cancelled.count(), 0);
        QCOMPARE(host.markedCount(), 0);
    }
    // From the editor while the bar is open.
    QTest::keyClick(host.editor, Qt::Key_F, Qt::ControlModifier);
    host.editor->setFocus();
    QTRY_VERIFY(host.editor->hasFocus());
    // With the bar open, Esc in the editor also closes it, and again the window's action stays
    // untouched.
    QTest::keyClick(host.editor, Qt::Key_Escape);
    QVERIFY(!host.bar->isVisible());
    QCOMPARE(cancelled.count(), 0);
    // Esc outside the bar is the window's.
    host.button->setFocus();
    QTRY_VERIFY(host.button->hasFocus());
    QTest::keyClick(host.button, Qt::Key_Escape);
    QCOMPARE(cancelled.count(), 1);
}

void TestFindBar::replaceChangesTheSelectedMatchAndMovesOn()
{
    FindHost host;
    host.editor->setText(QStringLiteral("cat hat cat"));
    QVERIFY(host.showAndFocus());
    QTest::keyClick(host.editor, Qt::Key_H, Qt::ControlModifier);
    QTest::keyClicks(host.findField(), QStringLiteral("cat"));
    QTest::keyClicks(host.replaceField(), QStringLiteral("a cat"));
    // Both "cat"s match and the first one, at 0, is selected.
    QCOMPARE(host.bar->statusText(), QStringLiteral("1 of 2"));

    // The replacement holds the text found; the search goes on after it.
    QTest::mouseClick(host.barButton("replaceButton"), Qt::LeftButton);
    // The first "cat" becomes "a cat". The search resumes after the inserted text, so the current
    // match is the last "cat", at byte 10 of "a cat hat cat", the second of the two.
    QCOMPARE(host.editor->text(), QStringLiteral("a cat hat cat"));
    QCOMPARE(host.bar->statusText(), QStringLiteral("2 of 2"));
    QCOMPARE(host.editor->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART), 10);
    // Enter in the replace field replaces too; with no match selected it only selects the next one.
    QTest::keyClick(host.replaceField(), Qt::Key_Return);
    // Enter replaces the "cat" at 10, giving "a cat hat a cat". The search then wraps to the "cat"
    // at 2, the first of two.
    QCOMPARE(host.editor->text(), QStringLiteral("a cat hat a cat"));
    QCOMPARE(host.bar->statusText(), QStringLiteral("1 of 2"));
    host.editor->SendScintilla(QsciScintillaBase::SCI_SETSEL, 0UL, 0L);
    // With the selection cleared, Enter only selects the next match, at 2, and the text stays as
    // it was.
    QTest::keyClick(host.replaceField(), Qt::Key_Return);
    QCOMPARE(host.editor->text(), QStringLiteral("a cat hat a cat"));
    QCOMPARE(host.bar->statusText(), QStringLiteral("1 of 2"));

    // Each replacement is a step of its own.
    host.editor->undo();
    // Undo takes back only the second replacement.
    QCOMPARE(host.editor->text(), QStringLiteral("a cat hat cat"));
    host.editor->setReadOnly(true);
    QTest::mouseClick(host.barButton("replaceAllButton"), Qt::LeftButton);
    // In a read-only editor, Replace All leaves the text unchanged.
    QCOMPARE(host.editor->text(), QStringLiteral("a cat hat cat"));
}

void TestFindBar::replaceAllIsOneUndoStep_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("choices");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<QString>("result");

    QTest::newRow("literal") << "one two one\none"
                             << "one"
                             << ""
                             << "1"
                             << "1 two 1\n1";
    // Without the regular expression choice the replacement goes in as typed, backslashes and all.
    QTest::newRow("backslashes stay in a literal replacement") << "a-b"
                                                               << "-"
                                                               << ""
                                                               << "\\1\\n"
                                                               << "a\\1\\nb";
    QTest::newRow("captures") << "John Smith\nJane Doe"
                              << "(\\w+) (\\w+)"
                              << "r"
                              << "\\2, \\1"
                              << "Smith, John\nDoe, Jane";
    QTest::newRow("whole match, line breaks, tabs and backslashes") << "a1 b22"
                                                                    << "\\d+"
                                                                    << "r"
                                                                    << "[\\0]\\n\\t\\\\"
                                                                    << "a[1]\n\t\\ b[22]\n\t\\";
    // "straßen" is not a whole word and "STRASSE" stays, so ß is not matched as SS.
    QTest::newRow("whole words in letters beyond ASCII") << "Straße straßen STRASSE straße"
                                                         << "straße"
                                                         << "w"
                                                         << "Weg"
                                                         << "Weg straßen STRASSE Weg";
    // Runs of 2, 1 and 3 x's each become "yy", so later positions shift by 0, +1 and -1 across the
    // lines.
    QTest::newRow("longer and shorter across lines") << "xx\nx\nxxx"
                                                     << "x+"
                                                     << "r"
                                                     << "yy"
                                                     << "yy\nyy\nyy";
}

void TestFindBar::replaceAllIsOneUndoStep()
{
    QFETCH(QString, text);
    QFETCH(QString, pattern);
    QFETCH(QString, choices);
    QFETCH(QString, replacement);
    QFETCH(QString, result);

    FindHost host;
    host.editor->setText(text);
    QVERIFY(host.showAndFocus());
    QSignalSpy changed(host.editor, &QsciScintilla::textChanged);
    QTest::keyClick(host.editor, Qt::Key_H, Qt::ControlModifier);
    host.box("wholeWordsBox")->setChecked(choices.contains('w'));
    host.box("regularExpressionBox")->setChecked(choices.contains('r'));
    QTest::keyClicks(host.findField(), pattern);
    QTest::keyClicks(host.replaceField(), replacement);
    QTest::mouseClick(host.barButton("replaceAllButton"), Qt::LeftButton);
    QCOMPARE(host.editor->text(), result);
    // The whole replacement reaches the editor as a single text change.
    QCOMPARE(changed.count(), 1);

    // The Edit menu's Undo and Redo take it back and redo it while the keyboard is still in the bar.
    EditActions actions(host.editor, &host.window);
    // The focus stays in the bar, yet the Edit menu's Undo and Redo still act on the editor.
    QVERIFY(!host.editor->hasFocus());
    QVERIFY(actions.findChild<QAction*>(QStringLiteral("undoAction"))->isEnabled());
    actions.findChild<QAction*>(QStringLiteral("undoAction"))->trigger();
    QCOMPARE(host.editor->text(), text);
    // One undo brings back the original text and leaves nothing more to undo, so Replace All was a
    // single step.
    QVERIFY(!host.editor->isUndoAvailable());
    QVERIFY(actions.findChild<QAction*>(QStringLiteral("redoAction"))->isEnabled());
    actions.findChild<QAction*>(QStringLiteral("redoAction"))->trigger();
    QCOMPARE(host.editor->text(), result);
}

void TestFindBar::aLargeTextIsCountedWholeAndMarkedAroundTheCurrentMatch()
{
    // Some four megabytes: 70,000 lines, every line with the word twice and every tenth with an accent.
    constexpr int kLines = 70000;
    QString text;
    text.reserve(kLines * 70);
    for (int line = 0; line < kLines; ++line)
        text += QStringLiteral("Line %1: the quick brown fox jumps over the lazy dog%2\n")
                    .arg(line, 5, 10, QLatin1Char('0'))
                    .arg(line % 10 == 0 ? QStringLiteral(", café") : QString());
    FindHost host;
    host.editor->setText(text);
    // Each line takes 56 UTF-16 units, and every tenth line adds 6 for ", café". That gives
    // 3,962,000 units, and 3,969,000 bytes with the 7,000 two-byte é's.
    QVERIFY(host.editor->length() > 3'500'000);
    QVERIFY(host.showAndFocus());
    QTest::keyClick(host.editor, Qt::Key_F, Qt::ControlModifier);
    QTest::keyClicks(host.findField(), QStringLiteral("the"));
    const int total = 2 * kLines;
    // The count covers all 140,000 matches, while the marks stop at kHighlightLimit.
    QCOMPARE(host.bar->search().count(), total);
    QCOMPARE(host.bar->statusText(), QStringLiteral("1 of %1").arg(total));
    QCOMPARE(host.markedCount(), EditorSearch::kHighlightLimit);

    // Back from the first match to the last one, at the end of the text: the marks follow.
    QTest::keyClick(host.findField(), Qt::Key_F3, Qt::ShiftModifier);
    QCOMPARE(host.bar->statusText(), QStringLiteral("%1 of %1").arg(total));
    const long last = host.editor->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART);
    QCOMPARE(last, text.toUtf8().lastIndexOf("the"));
    QVERIFY(host.isMarked(last));
    QVERIFY(!host.isMarked(host.bar->search().matches().front().start));
    QCOMPARE(host.markedCount(), EditorSearch::kHighlightLimit);

    // The byte positions stay right after thousands of two-byte letters.
    host.findField()->setText(QStringLiteral("café"));
    QCOMPARE(host.bar->search().count(), kLines / 10);
    // The last "café" lies after 6,999 two-byte é's, so its selected text is right only if the
    // byte positions are.
    QTest::keyClick(host.findField(), Qt::Key_F3, Qt::ShiftModifier);
    QCOMPARE(host.editor->selectedText(), QStringLiteral("café"));

    // Ctrl+H from the find field opens the replace field.
    QTest::keyClick(host.findField(), Qt::Key_H, Qt::ControlModifier);
    QTest::keyClicks(host.replaceField(), QStringLiteral("tea"));
    QTest::mouseClick(host.barButton("replaceAllButton"), Qt::LeftButton);
    QCOMPARE(host.bar->statusText(), QStringLiteral("No matches"));
    const QString replaced = host.editor->text();
    // Each ", café\n" becomes ", tea\n", one unit shorter, so the text shrinks by 7,000.
    QCOMPARE(replaced.count(QStringLiteral(", tea\n")), kLines / 10);
    QCOMPARE(replaced.size(), text.size() - kLines / 10);
    // One undo brings back all 7,000 replacements.
    host.editor->undo();
    QCOMPARE(host.editor->text(), text);
}

// Each find command must show a 16-pixel icon and carry the shortcut listed next to it.
void TestFindBar::commandsShowTheirPictures()
{
    FindHost host;
    const struct
    {
        QAction* action;
        const char* key;
    } commands[] = {{host.command("findAction"), "Ctrl+F"},
                    {host.command("replaceAction"), "Ctrl+H"},
                    {host.command("findNextAction"), "F3"},
                    {host.command("findPreviousAction"), "Shift+F3"}};
    for (const auto& command : commands) {
        QVERIFY2(!command.action->icon().pixmap(16).isNull(), qPrintable(command.action->objectName()));
        QCOMPARE(command.action->shortcut().toString(), QString::fromUtf8(command.key));
    }
}

QTEST_MAIN(TestFindBar)
#include "test_find_bar.moc"
