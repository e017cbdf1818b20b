/*
 * Builds one file's final text, from a single conversion or from its page ranges joined in order,
 * and joins hyphenated words once on the whole text.
 */
#include "extract/FileTextAssembly.h"

#include "core/HyphenJoining.h"

namespace FileTextAssembly {

QString fromWholeFile(const QString& text, bool joinSplitWords)
{
    return joinSplitWords ? joinHyphenatedWords(text) : text;
}

QString fromPageRanges(const std::vector<PdfiumEngine::PageRange>& ranges, bool joinSplitWords)
{
    QString text;
    // appendPageRange picks separators from the text built so far, so the ranges must come in page
    // order.
    for (const PdfiumEngine::PageRange& range : ranges)
        PdfiumEngine::appendPageRange(text, range);
    return fromWholeFile(text, joinSplitWords);
}

} // namespace FileTextAssembly
