#pragma once

#include "core/PdfEngine.h"

#include <QtGlobal>

#include <vector>

// How the batch spreads its files over its workers: which files are split into page ranges, and how many
// recognition threads each worker gets.
namespace FilePlan {

struct Limits
{
    int workers = 1;
    // Files of at least this many bytes are split when there is more than one worker; 0 never splits.
    qint64 splitFileSize = 0;
    // The fewest pages of a range, so that each range pays for opening the file once more.
    int fewestRangePages = 64;
};

// Pages from 0, both ends included.
struct PageSpan
{
    int first = 0;
    int last = 0;
    bool operator==(const PageSpan& other) const { return first == other.first && last == other.last; }
};

// Whether the file's pages are counted first, to split it: only the PDF library's engine converts page ranges.
bool countsPagesFirst(PdfEngine engine, qint64 fileSize, const Limits& limits);

// The page ranges of a counted file, in page order, each shorter than the one before it down to the fewest pages
// (the last one may have fewer): long ones first, which cost few requests, and short ones at the end, so that the
// workers finish close together however unequal the pages' cost. Empty when the file is too short for two ranges
// of the fewest pages and converts whole.
std::vector<PageSpan> pageRanges(int pages, const Limits& limits);

// The recognition threads of one worker's request. The cores are shared among the workers that will be busy at
// once, those at work and as many more as there is work waiting, up to the workers' limit: a scanned file alone
// gets every core, and in a batch the workers' threads (and the language data each holds) never outnumber them.
int ocrThreadsPerWorker(int cores, int busyWorkers, int waitingRequests, int workerLimit);

} // namespace FilePlan
