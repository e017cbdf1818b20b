/*
 * Joins the range texts in page order, then leaves out running heads before joining split words,
 * both on the whole text.
 */
#include "extract/batch/FileTextAssembly.h"

#include "core/HyphenJoining.h"

namespace FileTextAssembly {

QString fromWholeFile(const QString& text, const Rules& rules)
{
    const QString kept = rules.skipHeadersFooters
        ? RunningHeads::leaveOut(text, RunningHeads::pageBreakIn(text, rules.pageBreak))
        : text;
    return rules.joinSplitWords ? joinHyphenatedWords(kept) : kept;
}

QString fromPageRanges(const std::vector<PageRange>& ranges, const Rules& rules)
{
    QString text;
    for (const PageRange& range : ranges)
        appendPageRange(text, range);
    return fromWholeFile(text, rules);
}

int leadingEmptyPages(const std::vector<PageRange>& ranges)
{
    // Sums leading empty pages up to and including the first range with text: 3, 2 and 1 where the
    // second has text gives 5.
    int pages = 0;
    for (const PageRange& range : ranges) {
        pages += range.leadingEmptyPages;
        if (!range.text.isEmpty())
            break;
    }
    return pages;
}

} // namespace FileTextAssembly
