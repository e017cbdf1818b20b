#pragma once

#include "extract/PdfiumEngine.h"

#include <QString>

#include <vector>

// The text of one file as the batch gives it, the one place where the texts of a file's page ranges are joined
// and where words split at line ends are joined (core/HyphenJoining.h), on the whole text once it is there.
namespace FileTextAssembly {

// A file converted whole by one worker.
QString fromWholeFile(const QString& text, bool joinSplitWords);

// A file converted in page ranges, given in page order.
QString fromPageRanges(const std::vector<PdfiumEngine::PageRange>& ranges, bool joinSplitWords);

} // namespace FileTextAssembly
