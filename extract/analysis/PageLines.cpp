#include "extract/analysis/PageLines.h"

#include <utility>

namespace PageLines {

std::vector<int> pageOfEachLine(QStringView fileText, RunningHeads::PageBreak pageBreak, int firstPage)
{
    std::vector<int> pages;
    int page = firstPage;
    // Set at the first of the two carriage returns between pages: the next page starts after the second.
    bool pageEnding = false;
    // Form feeds not yet followed by text: pdftotext ends its text with one, which starts no page.
    int feeds = 0;
    const qsizetype size = fileText.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = fileText[i].unicode();
        if (c == u'\f' && pageBreak == RunningHeads::PageBreak::FormFeed) {
            // pdftotext starts each page after the first with a form feed, at the start of the page's first line.
            ++feeds;
            continue;
        }
        if (c != u'\r' && c != u'\n' && c != u'\u2028') {
            page += std::exchange(feeds, 0);
            continue;
        }
        pages.push_back(page);
        const bool crlf = c == u'\r' && i + 1 < size && fileText[i + 1] == u'\n';
        if (pageEnding) {
            pageEnding = false;
            ++page;
        } else if (c == u'\r' && !crlf && pageBreak == RunningHeads::PageBreak::DoubleCarriageReturn && i + 1 < size
                   && fileText[i + 1] == u'\r') {
            pageEnding = true;
        }
        if (crlf)
            ++i;
    }
    pages.push_back(page);
    return pages;
}

std::vector<int> pageOfEachLineOfFile(QStringView fileText, RunningHeads::PageBreak enginePageBreak,
                                      int leadingEmptyPages)
{
    if (RunningHeads::pageBreakIn(fileText, enginePageBreak) == RunningHeads::PageBreak::FormFeed)
        return pageOfEachLine(fileText, RunningHeads::PageBreak::FormFeed);
    return pageOfEachLine(fileText, RunningHeads::PageBreak::DoubleCarriageReturn, leadingEmptyPages + 1);
}

} // namespace PageLines
