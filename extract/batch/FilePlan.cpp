#include "extract/batch/FilePlan.h"

#include <algorithm>

namespace FilePlan {

namespace {

// Ranges per worker: enough for the workers to even out ranges of unequal cost.
constexpr int kRangesPerWorker = 8;

} // namespace

bool countsPagesFirst(PdfEngine engine, qint64 fileSize, const Limits& limits)
{
    return engine == PdfEngine::Pdfium && limits.splitFileSize > 0 && limits.workers > 1
        && fileSize >= limits.splitFileSize;
}

std::vector<PageSpan> pageRanges(int pages, const Limits& limits)
{
    const int wanted = std::max(1, limits.workers) * kRangesPerWorker;
    const int rangePages = std::max(std::max(1, limits.fewestRangePages), (pages + wanted - 1) / wanted);
    std::vector<PageSpan> ranges;
    if (pages < 2 * rangePages)
        return ranges;
    for (int first = 0; first < pages; first += rangePages)
        ranges.push_back({first, std::min(pages, first + rangePages) - 1});
    return ranges;
}

int ocrThreadsPerWorker(int cores, int busyWorkers, int waitingRequests, int workerLimit)
{
    const int sharing = std::clamp(busyWorkers + waitingRequests, 1, std::max(1, workerLimit));
    return std::max(1, cores / sharing);
}

} // namespace FilePlan
