#include "extract/batch/FilePlan.h"

#include <algorithm>

namespace FilePlan {

namespace {

// Each range takes this share of the pages left per worker, so that the ranges shrink towards the end of the file:
// the first ones cost few requests, and the last ones are short, so that a worker that finishes early waits at most
// for a short range of the other.
constexpr int kRangesPerWorkerOfThePagesLeft = 2;

} // namespace

bool countsPagesFirst(PdfEngine engine, qint64 fileSize, const Limits& limits)
{
    return engine == PdfEngine::Pdfium && limits.splitFileSize > 0 && limits.workers > 1
        && fileSize >= limits.splitFileSize;
}

std::vector<PageSpan> pageRanges(int pages, const Limits& limits)
{
    const int fewest = std::max(1, limits.fewestRangePages);
    const int share = std::max(1, limits.workers) * kRangesPerWorkerOfThePagesLeft;
    std::vector<PageSpan> ranges;
    if (pages < 2 * fewest)
        return ranges;
    for (int first = 0; first < pages;) {
        const int left = pages - first;
        const int rangePages = std::min(left, std::max(fewest, (left + share - 1) / share));
        ranges.push_back({first, first + rangePages - 1});
        first += rangePages;
    }
    return ranges;
}

int ocrThreadsPerWorker(int cores, int busyWorkers, int waitingRequests, int workerLimit)
{
    const int sharing = std::clamp(busyWorkers + waitingRequests, 1, std::max(1, workerLimit));
    return std::max(1, cores / sharing);
}

} // namespace FilePlan
