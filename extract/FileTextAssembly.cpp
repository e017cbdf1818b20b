#include "extract/FileTextAssembly.h"

#include "core/HyphenJoining.h"

namespace FileTextAssembly {

QString fromWholeFile(const QString& text, bool joinSplitWords)
{
    return joinSplitWords ? joinHyphenatedWords(text) : text;
}

QString fromPageRanges(std::vector<PdfiumEngine::PageRange>& ranges, bool joinSplitWords)
{
    QString text;
    for (PdfiumEngine::PageRange& range : ranges) {
        PdfiumEngine::appendPageRange(text, range);
        range = {};
    }
    return fromWholeFile(text, joinSplitWords);
}

} // namespace FileTextAssembly
