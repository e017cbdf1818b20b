/*
 * Records which page of which source file each converted line came from, and shows it in the
 * editor. addFile appends one m_pages entry per run of lines on the same page, writes a "p. N"
 * label in a text margin at the run's first line, and tags each line with an invisible marker and
 * a line state holding its 1-based place in m_pages. placeOf reads a line's place back, and pageOf
 * and linesOfPage are built on it; clear drops all records and marks.
 */
#include "gui/editor/PageMarks.h"

#include "i18n/Translation.h"

#include <Qsci/qsciscintilla.h>

namespace {

// Markers 0 to 24 are free for the editor's own use; these two are not shown in any margin.
constexpr int kConvertedMarker = 20;
constexpr int kPageRuleMarker = 21;
// The text margin that shows the page labels.
constexpr int kPageNumberMargin = 2;

} // namespace

PageMarks::PageMarks(QsciScintilla& editor)
    : m_editor(editor)
{
    // The converted marker draws nothing and only tags lines; the rule marker draws a grey
    // underline on the last line before a page break.
    m_editor.SendScintilla(QsciScintilla::SCI_MARKERDEFINE, kConvertedMarker, QsciScintilla::SC_MARK_EMPTY);
    m_editor.SendScintilla(QsciScintilla::SCI_MARKERDEFINE, kPageRuleMarker, QsciScintilla::SC_MARK_UNDERLINE);
    m_editor.SendScintilla(QsciScintilla::SCI_MARKERSETBACK, kPageRuleMarker, QColor(Qt::gray));
    // Taking both markers out of the masks of margins 0 to 4 keeps them from drawing symbols in
    // any of those margins.
    for (int margin = 0; margin < 5; ++margin) {
        const long mask = m_editor.SendScintilla(QsciScintilla::SCI_GETMARGINMASKN, margin);
        m_editor.SendScintilla(QsciScintilla::SCI_SETMARGINMASKN, margin,
                               mask & ~((1L << kConvertedMarker) | (1L << kPageRuleMarker)));
    }
}

void PageMarks::addFile(int firstLine, Source source, const std::vector<int>& linePages)
{
    // An empty list records nothing, not even the source.
    if (linePages.empty())
        return;
    const int sourceIndex = int(m_sources.size());
    m_sources.push_back(std::move(source));
    // Markers and line states report each change to the editor's view and its clients; none of it is text.
    const long eventMask = m_editor.SendScintilla(QsciScintilla::SCI_GETMODEVENTMASK);
    m_editor.SendScintilla(QsciScintilla::SCI_SETMODEVENTMASK, 0);
    const QByteArray pageLabel = translate(QStringLiteral("p. %1")).toUtf8();
    int previousPage = -1;
    int widest = 0;
    for (size_t i = 0; i < linePages.size(); ++i) {
        const int line = firstLine + int(i);
        const int page = linePages[i];
        if (page != previousPage) {
            m_pages.push_back({sourceIndex, page});
            previousPage = page;
            QByteArray label = pageLabel;
            label.replace("%1", QByteArray::number(page));
            m_editor.SendScintilla(QsciScintilla::SCI_MARGINSETTEXT, line, label.constData());
            m_editor.SendScintilla(QsciScintilla::SCI_MARGINSETSTYLE, line, QsciScintilla::STYLE_LINENUMBER);
            widest = std::max(widest, int(label.size()));
            // The first line of a file gets no rule above it.
            if (i > 0)
                m_editor.SendScintilla(QsciScintilla::SCI_MARKERADD, line - 1, kPageRuleMarker);
        }
        m_editor.SendScintilla(QsciScintilla::SCI_MARKERADD, line, kConvertedMarker);
        // Line state 0 means no place, so places start at 1.
        m_editor.SendScintilla(QsciScintilla::SCI_SETLINESTATE, line, long(m_pages.size()));
    }
    m_editor.SendScintilla(QsciScintilla::SCI_SETMODEVENTMASK, eventMask);

    m_editor.setMarginType(kPageNumberMargin, QsciScintilla::TextMarginRightJustified);
    // The margin only ever grows: room is measured for the widest label plus one digit, for
    // example "999999" for "p. 12".
    const int width = m_editor.marginWidth(kPageNumberMargin);
    const int wanted = int(m_editor.SendScintilla(QsciScintilla::SCI_TEXTWIDTH, QsciScintilla::STYLE_LINENUMBER,
                                                  QByteArray(widest + 1, '9').constData()));
    if (wanted > width)
        m_editor.setMarginWidth(kPageNumberMargin, wanted);
    // The view is repainted once here, because the markers were added with modification events
    // switched off.
    m_editor.viewport()->update();
}

void PageMarks::clear()
{
    m_sources.clear();
    m_pages.clear();
    m_editor.SendScintilla(QsciScintilla::SCI_MARKERDELETEALL, kConvertedMarker);
    m_editor.SendScintilla(QsciScintilla::SCI_MARKERDELETEALL, kPageRuleMarker);
    m_editor.SendScintilla(QsciScintilla::SCI_MARGINTEXTCLEARALL);
    // A width of 0 hides the page column until addFile shows it again.
    m_editor.setMarginWidth(kPageNumberMargin, 0);
}

int PageMarks::placeOf(int line) const
{
    // Lines outside the text, lines without the converted marker and states outside m_pages all
    // give 0.
    if (line < 0 || line >= m_editor.lines())
        return 0;
    const long markers = m_editor.SendScintilla(QsciScintilla::SCI_MARKERGET, line);
    if (!(markers & (1L << kConvertedMarker)))
        return 0;
    const long place = m_editor.SendScintilla(QsciScintilla::SCI_GETLINESTATE, line);
    return place > 0 && place <= long(m_pages.size()) ? int(place) : 0;
}

std::optional<PageMarks::LinePage> PageMarks::pageOf(int line) const
{
    const int place = placeOf(line);
    if (place == 0)
        return std::nullopt;
    // place is 1-based, so entry place - 1 holds its source index and page.
    const Page& page = m_pages[size_t(place - 1)];
    return LinePage{&m_sources[size_t(page.source)], page.page};
}

std::pair<int, int> PageMarks::linesOfPage(int line) const
{
    const int place = placeOf(line);
    // A line that belongs to no page is its own range.
    if (place == 0)
        return {line, line};
    // Lines the user made inside a page's text stay part of it.
    const auto samePage = [&](int other) {
        const int otherPlace = placeOf(other);
        return otherPlace == place || (otherPlace == 0 && other >= 0 && other < m_editor.lines());
    };
    int first = line, last = line;
    while (samePage(first - 1))
        --first;
    while (samePage(last + 1))
        ++last;
    while (placeOf(first) != place)
        ++first;
    while (placeOf(last) != place)
        --last;
    return {first, last};
}
