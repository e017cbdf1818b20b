#pragma once

#include "extract/analysis/PageRange.h"
#include "extract/analysis/RunningHeads.h"

#include <QString>

#include <vector>

// The text of one file as the batch gives it, the one place where the texts of a file's page ranges are joined,
// where page headers and footers are left out (extract/analysis/RunningHeads.h) and where words split at line ends are
// joined (core/HyphenJoining.h), in that order, on the whole text once it is there.
namespace FileTextAssembly {

struct Rules
{
    bool joinSplitWords = false;
    bool skipHeadersFooters = false;
    // How the engine's text parts its pages.
    RunningHeads::PageBreak pageBreak = RunningHeads::PageBreak::DoubleCarriageReturn;
};

// A file converted whole by one worker.
QString fromWholeFile(const QString& text, const Rules& rules);

// A file converted in page ranges, given in page order.
QString fromPageRanges(const std::vector<PageRange>& ranges, const Rules& rules);

// The pages without text before the first page with text of a file converted in page ranges: the text starts
// with the page after them.
int leadingEmptyPages(const std::vector<PageRange>& ranges);

} // namespace FileTextAssembly
