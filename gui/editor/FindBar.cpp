/*
 * Builds the find and replace bar for one TextEditor and keeps an EditorSearch in step with the
 * editor's text and selection. Typing in the find field or toggling an option box runs a new query
 * through searchFrom. The four actions and the two fields' Return keys step through or replace
 * matches, and each path ends in select or updateStatus so the status label fits the selection.
 * Edits made elsewhere only mark the results stale; a zero-interval timer, or the next Find Next,
 * Find Previous or Replace, searches again. m_replacing keeps the bar's own replacements from
 * marking the results stale, and event, eventFilter and keyPressEvent share the handling of Esc.
 */
#include "gui/editor/FindBar.h"

#include "gui/editor/TextEditor.h"
#include "i18n/Translation.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace {

// Creates an action that is a child of parent, so parent frees it; the icon comes from the
// resource path ":/icons/" followed by icon, for example ":/icons/find".
QAction* makeAction(QObject* parent, const char* name, const QKeySequence& key, const char* icon)
{
    auto* action = new QAction(parent);
    action->setObjectName(QLatin1String(name));
    action->setShortcut(key);
    action->setIcon(QIcon(QStringLiteral(":/icons/") + QLatin1String(icon)));
    return action;
}

} // namespace

FindBar::FindBar(TextEditor* editor, QWidget* parent)
    : QWidget(parent)
    , m_editor(editor)
    , m_search(editor)
{
    setObjectName(QStringLiteral("findBar"));
    // The bar owns the four actions; commands() hands the same objects out, so a menu entry and
    // the bar trigger the same slots.
    m_findAction = makeAction(this, "findAction", QKeySequence(Qt::CTRL | Qt::Key_F), "find");
    m_replaceAction = makeAction(this, "replaceAction", QKeySequence(Qt::CTRL | Qt::Key_H), "replace");
    m_findNextAction = makeAction(this, "findNextAction", QKeySequence(Qt::Key_F3), "find_next");
    m_findPreviousAction =
        makeAction(this, "findPreviousAction", QKeySequence(Qt::SHIFT | Qt::Key_F3), "find_previous");

    m_findLabel = new QLabel(this);
    m_findField = new QLineEdit(this);
    m_findField->setObjectName(QStringLiteral("findField"));
    m_findField->setClearButtonEnabled(true);
    m_findLabel->setBuddy(m_findField);
    m_previousButton = new QToolButton(this);
    m_previousButton->setObjectName(QStringLiteral("previousButton"));
    // With a default action, the button shows that action's icon and triggers it, so a click and
    // F3 or Shift+F3 go through the same slot.
    m_previousButton->setDefaultAction(m_findPreviousAction);
    m_previousButton->setAutoRaise(true);
    m_nextButton = new QToolButton(this);
    m_nextButton->setObjectName(QStringLiteral("nextButton"));
    m_nextButton->setDefaultAction(m_findNextAction);
    m_nextButton->setAutoRaise(true);
    m_matchCaseBox = new QCheckBox(this);
    m_matchCaseBox->setObjectName(QStringLiteral("matchCaseBox"));
    m_wholeWordsBox = new QCheckBox(this);
    m_wholeWordsBox->setObjectName(QStringLiteral("wholeWordsBox"));
    m_regularExpressionBox = new QCheckBox(this);
    m_regularExpressionBox->setObjectName(QStringLiteral("regularExpressionBox"));
    m_statusLabel = new QLabel(this);
    m_statusLabel->setObjectName(QStringLiteral("findStatus"));
    // The status comes from translations and numbers; plain text shows any '<' or '&' as it is
    // instead of reading it as markup.
    m_statusLabel->setTextFormat(Qt::PlainText);
    m_closeButton = new QToolButton(this);
    m_closeButton->setObjectName(QStringLiteral("closeFindButton"));
    m_closeButton->setIcon(QIcon(QStringLiteral(":/icons/close")));
    m_closeButton->setAutoRaise(true);

    m_replaceLabel = new QLabel(this);
    m_replaceField = new QLineEdit(this);
    m_replaceField->setObjectName(QStringLiteral("replaceField"));
    m_replaceLabel->setBuddy(m_replaceField);
    m_replaceButton = new QPushButton(this);
    m_replaceButton->setObjectName(QStringLiteral("replaceButton"));
    m_replaceAllButton = new QPushButton(this);
    m_replaceAllButton->setObjectName(QStringLiteral("replaceAllButton"));

    // Row 0 holds the find label, field and controls, and row 1 the replace widgets that
    // setReplaceVisible shows or hides together; column 0 is labels, 1 fields, 2 button rows.
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(3, 2, 3, 2);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(2);
    grid->addWidget(m_findLabel, 0, 0);
    grid->addWidget(m_findField, 0, 1);
    auto* findRow = new QHBoxLayout;
    findRow->setSpacing(4);
    for (QWidget* widget : std::initializer_list<QWidget*>{m_previousButton, m_nextButton, m_matchCaseBox,
                                                           m_wholeWordsBox, m_regularExpressionBox})
        findRow->addWidget(widget);
    findRow->addWidget(m_statusLabel, 1);
    findRow->addWidget(m_closeButton);
    grid->addLayout(findRow, 0, 2);
    grid->addWidget(m_replaceLabel, 1, 0);
    grid->addWidget(m_replaceField, 1, 1);
    auto* replaceRow = new QHBoxLayout;
    replaceRow->setSpacing(4);
    replaceRow->addWidget(m_replaceButton);
    replaceRow->addWidget(m_replaceAllButton);
    replaceRow->addStretch();
    grid->addLayout(replaceRow, 1, 2);
    // Extra width is shared between the fields and the button rows in the ratio 2 to 3.
    grid->setColumnStretch(1, 2);
    grid->setColumnStretch(2, 3);
    m_findField->setMinimumWidth(160);
    m_replaceField->setMinimumWidth(160);

    // The filters let eventFilter turn Return and Enter in either field into find or replace
    // commands.
    m_findField->installEventFilter(this);
    m_replaceField->installEventFilter(this);
    // Esc in the editor closes the bar too, before it could reach a shortcut of the window.
    m_editor->installEventFilter(this);
    // Searching from the selection's start keeps an already selected match selected as the query
    // grows: with "ab" selected at 40, typing "abc" searches from 40 and can match the same spot
    // again.
    connect(m_findField, &QLineEdit::textChanged, this,
            [this] { searchFrom(m_editor->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART)); });
    for (QCheckBox* box : {m_matchCaseBox, m_wholeWordsBox, m_regularExpressionBox})
        connect(box, &QCheckBox::toggled, this,
                [this] { searchFrom(m_editor->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART)); });
    connect(m_findAction, &QAction::triggered, this, &FindBar::openFind);
    connect(m_replaceAction, &QAction::triggered, this, &FindBar::openReplace);
    connect(m_findNextAction, &QAction::triggered, this, &FindBar::findNext);
    connect(m_findPreviousAction, &QAction::triggered, this, &FindBar::findPrevious);
    connect(m_closeButton, &QToolButton::clicked, this, &FindBar::closeBar);
    connect(m_replaceButton, &QPushButton::clicked, this, &FindBar::replaceCurrent);
    connect(m_replaceAllButton, &QPushButton::clicked, this, &FindBar::replaceAll);

    // Single-shot with no delay: a burst of editor changes in one pass of the event loop keeps
    // restarting the timer, so refresh runs once after all of them.
    m_refreshTimer.setSingleShot(true);
    m_refreshTimer.setInterval(0);
    connect(&m_refreshTimer, &QTimer::timeout, this, &FindBar::refresh);
    connect(m_editor, &QsciScintilla::textChanged, this, [this] {
        // The replace paths search again themselves; marking the results stale here would only
        // cost a second search.
        if (m_replacing)
            return;
        m_stale = true;
        // While the bar is hidden the flag alone is kept, and findNext, findPrevious and
        // replaceCurrent refresh when they find it set.
        if (isVisible())
            m_refreshTimer.start();
    });
    // Moving the selection switches the status between "3 of 17" and "Matches: 17" without
    // searching again.
    connect(m_editor, &QsciScintilla::selectionChanged, this, [this] {
        if (isVisible())
            updateStatus();
    });

    setCaptions();
    // The bar stays hidden until openFind or openReplace.
    setVisible(false);
}

void FindBar::setCaptions()
{
    m_findAction->setText(translate(QStringLiteral("&Find...")));
    m_replaceAction->setText(translate(QStringLiteral("R&eplace...")));
    m_findNextAction->setText(translate(QStringLiteral("Find &Next")));
    m_findPreviousAction->setText(translate(QStringLiteral("Find Pre&vious")));
    m_findLabel->setText(translate(QStringLiteral("Find:")));
    m_replaceLabel->setText(translate(QStringLiteral("Replace with:")));
    m_matchCaseBox->setText(translate(QStringLiteral("Match case")));
    m_wholeWordsBox->setText(translate(QStringLiteral("Whole words")));
    m_regularExpressionBox->setText(translate(QStringLiteral("Regular expression")));
    m_replaceButton->setText(translate(QStringLiteral("Replace")));
    m_replaceAllButton->setText(translate(QStringLiteral("Replace All")));
    m_closeButton->setToolTip(translate(QStringLiteral("Close")));
    m_closeButton->setAccessibleName(m_closeButton->toolTip());
    // Qt's button that empties the field has neither caption nor tip of its own.
    for (QToolButton* clearButton : m_findField->findChildren<QToolButton*>()) {
        clearButton->setToolTip(translate(QStringLiteral("Clear")));
        clearButton->setAccessibleName(clearButton->toolTip());
    }
    // The status line is translated as well, so it is built again with the new captions.
    updateStatus();
}

QString FindBar::statusText() const
{
    return m_statusLabel->text();
}

void FindBar::openFind()
{
    open(false);
}

void FindBar::openReplace()
{
    open(true);
}

void FindBar::open(bool withReplace)
{
    // Opening with Find hides the replace row, even if an earlier Replace had shown it.
    setReplaceVisible(withReplace);
    show();
    // A selection within one line is what the user wants to find, as in most editors.
    const QString selected = m_editor->selectedText();
    const long selectionStart = m_editor->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART);
    // A selection is copied only if it is non-empty, has no line break, is at most 200 characters
    // long and differs from the field. Setting the field fires textChanged, which searches; in
    // every other case searchFrom is called here, so each open searches once.
    if (!selected.isEmpty() && !selected.contains(QLatin1Char('\n')) && selected.size() <= 200
        && selected != m_findField->text())
        m_findField->setText(selected);
    else
        searchFrom(selectionStart);
    // Replace with a query already in place puts the keyboard in the replace field; otherwise, or
    // with an empty find field, in the find field. Selecting everything lets typing overwrite the
    // old text.
    QLineEdit* field = withReplace && !m_findField->text().isEmpty() ? m_replaceField : m_findField;
    field->setFocus(Qt::ShortcutFocusReason);
    field->selectAll();
}

void FindBar::setReplaceVisible(bool visible)
{
    for (QWidget* widget :
         std::initializer_list<QWidget*>{m_replaceLabel, m_replaceField, m_replaceButton, m_replaceAllButton})
        widget->setVisible(visible);
}

// This is the only place that hands a new query and option set to m_search; every other path runs
// the existing query again.
void FindBar::searchFrom(long position)
{
    m_search.setQuery(m_findField->text(),
                      {m_matchCaseBox->isChecked(), m_wholeWordsBox->isChecked(), m_regularExpressionBox->isChecked()});
    m_search.run();
    m_stale = false;
    // When the query finds nothing, m_search clears its highlights and the selection collapses to
    // a caret at position, so a later match is not left selected.
    const int index = m_search.nextFrom(position);
    if (index >= 0) {
        select(index);
    } else {
        // Nothing found: the caret goes back to where the search began, with nothing selected.
        m_search.clearHighlights();
        m_editor->SendScintilla(QsciScintillaBase::SCI_SETEMPTYSELECTION, static_cast<unsigned long>(position));
    }
    updateStatus();
}

// Unlike searchFrom, this keeps the query and the selection and only updates the matches and their
// highlight.
void FindBar::refresh()
{
    m_search.run();
    m_stale = false;
    if (isVisible()) {
        const long start = m_editor->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART);
        // The highlight goes to the first match from the selection's start on; when nextFrom gives
        // -1, std::max falls back to match 0.
        m_search.highlight(std::max(0, m_search.nextFrom(start)));
    }
    updateStatus();
}

// index must be a valid position in m_search.matches(); the match's start and end become the
// editor's selection.
void FindBar::select(int index)
{
    const EditorSearch::Match& match = m_search.matches()[index];
    m_editor->SendScintilla(QsciScintillaBase::SCI_SETSEL, match.start, match.end);
    // While the bar is hidden, the selection moves but no highlight is drawn.
    if (isVisible() && !m_search.isHighlighted(index))
        m_search.highlight(index);
    updateStatus();
}

void FindBar::findNext()
{
    // Without a query, F3 opens the bar instead of searching.
    if (!m_search.hasQuery()) {
        openFind();
        return;
    }
    // Refreshing first makes the match indices fit the current text before nextFrom uses them.
    if (m_stale)
        refresh();
    // Starting at the selection's end skips the match that is already selected; with no result the
    // selection stays as it is.
    const int index = m_search.nextFrom(m_editor->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEND));
    if (index >= 0)
        select(index);
}

void FindBar::findPrevious()
{
    if (!m_search.hasQuery()) {
        openFind();
        return;
    }
    if (m_stale)
        refresh();
    // findPrevious mirrors findNext but starts at the selection's start, so the selected match
    // itself is skipped backwards.
    const int index = m_search.previousBefore(m_editor->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART));
    if (index >= 0)
        select(index);
}

void FindBar::replaceCurrent()
{
    // A read-only editor, an empty query or an invalid regular expression leaves the text
    // untouched.
    if (m_editor->isReadOnly() || !m_search.hasQuery() || !m_search.isValid())
        return;
    if (m_stale)
        refresh();
    const long start = m_editor->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART);
    // indexOf gives the match whose bounds are the selection's; if the selection is not exactly a
    // match, the first press only moves to the next match and a second press replaces it.
    const int index = m_search.indexOf(start, m_editor->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEND));
    if (index < 0) {
        findNext();
        return;
    }
    // Scintilla counts in UTF-8 bytes, so the replacement is encoded first and its byte length is
    // used for the new positions.
    const QByteArray replacement = m_search.replacementFor(index, m_replaceField->text()).toUtf8();
    // The flag covers only the edit itself, so the textChanged handler ignores it while the search
    // below runs again at once.
    m_replacing = true;
    m_editor->SendScintilla(QsciScintillaBase::SCI_TARGETFROMSELECTION);
    m_editor->SendScintilla(QsciScintillaBase::SCI_REPLACETARGET, static_cast<unsigned long>(replacement.size()),
                            replacement.constData());
    m_replacing = false;
    // The search goes on after the replacement, so that a replacement that contains the text is not found.
    const long end = start + replacement.size();
    m_editor->SendScintilla(QsciScintillaBase::SCI_SETSEL, end, end);
    // The edit moved every later match, so the old positions are no longer valid.
    m_search.run();
    m_stale = false;
    const int next = m_search.nextFrom(end);
    if (next >= 0) {
        m_search.highlight(next);
        select(next);
    } else {
        m_search.clearHighlights();
        updateStatus();
    }
}

void FindBar::replaceAll()
{
    // replaceAll has the same guards as replaceCurrent, but it always runs the search again
    // instead of checking m_stale.
    if (m_editor->isReadOnly() || !m_search.hasQuery() || !m_search.isValid())
        return;
    m_search.run();
    if (m_search.count() == 0) {
        updateStatus();
        return;
    }
    const QString replacement = m_replaceField->text();
    // The replaced text covers only the bytes from the first match's start to the last match's
    // end, with the text between matches kept as it is.
    const QByteArray range = m_search.replacedRange(replacement);
    const long first = m_search.matches().front().start;
    const long last = m_search.matches().back().end;
    const long caret = m_editor->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
    // The caret and the first visible line are read before the edit, so that both can be put back
    // afterwards; caretShift is added to the caret's old position.
    const long caretShift = m_search.shiftBefore(caret, replacement);
    const long topLine = m_editor->SendScintilla(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE);

    // The whole stretch from the first match to the last is one change, which one Undo takes back and which
    // costs the editor one update however many matches there are.
    m_replacing = true;
    m_editor->changeUnreported([&] {
        m_editor->SendScintilla(QsciScintillaBase::SCI_SETTARGETRANGE, static_cast<unsigned long>(first), last);
        m_editor->SendScintilla(QsciScintillaBase::SCI_REPLACETARGET, static_cast<unsigned long>(range.size()),
                                range.constData());
    });
    // The caret stays by the text it was at, and the view where it was.
    m_editor->SendScintilla(QsciScintillaBase::SCI_SETEMPTYSELECTION, static_cast<unsigned long>(caret + caretShift));
    m_editor->SendScintilla(QsciScintillaBase::SCI_SETFIRSTVISIBLELINE, static_cast<unsigned long>(topLine));
    m_editor->announceChange();
    // The flag is cleared before refresh, which searches the new text and sets the status.
    m_replacing = false;
    refresh();
}

void FindBar::closeBar()
{
    // Stopping the timer keeps a queued refresh from searching again after the bar is hidden.
    m_refreshTimer.stop();
    hide();
    // The query stays set, so F3 still finds the next match after the bar is closed.
    m_search.clearHighlights();
    // The keyboard goes back to the editor.
    m_editor->setFocus(Qt::OtherFocusReason);
}

void FindBar::updateStatus()
{
    // An empty query leaves the label empty. Otherwise the order is: invalid regular expression,
    // no matches, the selected match's place, then the total.
    QString text;
    if (m_search.hasQuery() && !m_search.isValid()) {
        text = translate(QStringLiteral("Invalid regular expression"));
    } else if (m_search.hasQuery() && m_search.count() == 0) {
        text = translate(QStringLiteral("No matches"));
    } else if (m_search.hasQuery()) {
        // If the selection covers the third of 17 matches, indexOf gives 2 and the label reads "3
        // of 17"; a selection on no match gives "Matches: 17".
        const int index = m_search.indexOf(m_editor->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART),
                                           m_editor->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEND));
        text = index >= 0 ? fillPlaceholders(translate(QStringLiteral("%d of %d")), QLatin1String("%d"),
                                             {QString::number(index + 1), QString::number(m_search.count())})
                          : fillPlaceholders(translate(QStringLiteral("Matches: %d")), QLatin1String("%d"),
                                             {QString::number(m_search.count())});
    }
    m_statusLabel->setText(text);
}

bool FindBar::event(QEvent* event)
{
    // Esc in the bar is the bar's own: it closes the bar and never reaches a shortcut of the window.
    if (event->type() == QEvent::ShortcutOverride) {
        // Accepting the override makes Qt deliver Esc as an ordinary key press, which
        // keyPressEvent turns into closeBar.
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
            event->accept();
            return true;
        }
    }
    return QWidget::event(event);
}

bool FindBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_editor) {
        // The override and the key press are both caught for the editor: the first keeps a window
        // shortcut from taking Esc, the second closes the bar.
        const bool escape = (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)
            && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape
            && static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier;
        // While the bar is hidden, Esc passes through to the editor as usual.
        if (!escape || isHidden())
            return QWidget::eventFilter(watched, event);
        event->accept();
        if (event->type() == QEvent::KeyPress)
            closeBar();
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Return in the replace field replaces the current match; in the find field it finds the
        // next match, or the previous one with Shift. Either way the field does not see the key.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (watched == m_replaceField)
                replaceCurrent();
            else if (key->modifiers() & Qt::ShiftModifier)
                findPrevious();
            else
                findNext();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FindBar::keyPressEvent(QKeyEvent* event)
{
    // Esc typed in one of the bar's children that the child does not handle also ends up here.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        closeBar();
        return;
    }
    QWidget::keyPressEvent(event);
}
