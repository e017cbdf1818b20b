/*
 * Ties the editor's caret to the status label and the page panel: each caret move runs update(),
 * which finds the caret line's page in the editor's page marks, names it in the status bar and
 * hands the panel that page's lines. A word clicked in the panel becomes the editor's selection on
 * its line.
 */
#include "gui/editor/CaretPage.h"

#include "gui/editor/TextEditor.h"
#include "gui/page/PagePanel.h"
#include "i18n/Translation.h"

#include <QFileInfo>
#include <QLabel>

CaretPage::CaretPage(TextEditor& editor, PagePanel& panel, QLabel& status, QObject* parent)
    : QObject(parent)
    , m_editor(editor)
    , m_panel(panel)
    , m_status(status)
{
    connect(&m_editor, &QsciScintilla::cursorPositionChanged, this, &CaretPage::update);
    connect(&m_panel, &PagePanel::wordClicked, this, &CaretPage::selectWord);
}

namespace {

// "FILE - page P of N".
QString statusText(const PageMarks::LinePage& page)
{
    // The total never reads lower than the page number: page 5 with a page count of 0 shows as
    // "page 5 of 5".
    return translate(QStringLiteral("%1 - page %2 of %3"))
        .arg(QFileInfo(page.source->fileName).fileName())
        .arg(page.page)
        .arg(std::max(page.page, page.source->pageCount));
}

} // namespace

void CaretPage::update()
{
    int line = 0, index = 0;
    m_editor.getCursorPosition(&line, &index);
    const std::optional<PageMarks::LinePage> page = m_editor.pageMarks().pageOf(line);
    // The status bar is set before the hidden check, so it follows the caret even while the panel
    // is closed.
    m_status.setText(page ? statusText(*page) : QString());
    if (m_panel.isHidden())
        return;
    if (!page) {
        // An empty text gets a hint about the panel; a line of a non-empty text without a page
        // mark gets the other message.
        m_panel.showMessage(m_editor.length() == 0
                                ? translate(QStringLiteral("The page a line of text came from is shown here."))
                                : translate(QStringLiteral("This line did not come from a page.")));
        return;
    }
    auto [first, last] = m_editor.pageMarks().linesOfPage(line);
    first = std::max(first, line - kMostLines / 2);
    last = std::min(last, first + kMostLines - 1);
    PagePanel::Target target;
    target.fileName = page->source->fileName;
    target.password = page->source->password;
    target.page = page->page;
    target.firstLine = first;
    target.markedLine = line;
    for (int l = first; l <= last; ++l)
        target.lines.append(m_editor.lineText(l));
    m_panel.showTarget(target);
}

void CaretPage::selectWord(int line, int from, int to)
{
    // The word's range lies on one line, so the selection starts and ends on it.
    m_editor.setSelection(line, from, line, to);
    m_editor.ensureLineVisible(line);
}
