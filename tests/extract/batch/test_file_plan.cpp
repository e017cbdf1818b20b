#include "extract/batch/FilePlan.h"

#include <gtest/gtest.h>

namespace {

using FilePlan::PageSpan;

TEST(FilePlanTest, OnlyLargeFilesOfThePdfLibraryAreCountedWithSeveralWorkers)
{
    const struct
    {
        PdfEngine engine;
        qint64 size;
        FilePlan::Limits limits;
        bool counted;
    } cases[] = {
        {PdfEngine::Pdfium, 2000, {4, 1000, 64}, true},  {PdfEngine::Pdfium, 1000, {4, 1000, 64}, true},
        {PdfEngine::Pdfium, 999, {4, 1000, 64}, false},  {PdfEngine::Xpdf, 2000, {4, 1000, 64}, false},
        {PdfEngine::Pdfium, 2000, {1, 1000, 64}, false}, {PdfEngine::Pdfium, 2000, {4, 0, 64}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FilePlan::countsPagesFirst(c.engine, c.size, c.limits), c.counted)
            << c.size << ' ' << c.limits.workers;
}

TEST(FilePlanTest, RangesCoverEveryPageOnceAndEvenOutTheWorkers)
{
    const struct
    {
        int pages;
        FilePlan::Limits limits;
        std::vector<PageSpan> ranges;
    } cases[] = {
        // Too short for two ranges of the fewest pages: whole.
        {127, {2, 1, 64}, {}},
        {128, {2, 1, 64}, {{0, 63}, {64, 127}}},
        {130, {2, 1, 64}, {{0, 63}, {64, 127}, {128, 129}}},
        // Eight ranges a worker when the pages allow it.
        {5, {1, 1, 1}, {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}}},
        {20, {2, 1, 1}, {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {8, 9}, {10, 11}, {12, 13}, {14, 15}, {16, 17}, {18, 19}}},
        {1, {3, 1, 1}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FilePlan::pageRanges(c.pages, c.limits), c.ranges) << c.pages;
}

TEST(FilePlanTest, TheCoresAreSharedAmongTheWorkersBusyAtOnce)
{
    const struct
    {
        int cores, busy, waiting, limit, threads;
    } cases[] = {
        {8, 0, 1, 4, 8}, // a file alone gets every core
        {8, 1, 1, 4, 4}, {8, 3, 5, 4, 2}, {8, 0, 0, 4, 8}, {2, 3, 9, 4, 1}, {3, 1, 1, 2, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FilePlan::ocrThreadsPerWorker(c.cores, c.busy, c.waiting, c.limit), c.threads)
            << c.cores << ' ' << c.busy << ' ' << c.waiting;
}

} // namespace
