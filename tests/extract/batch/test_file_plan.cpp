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
        // Each range a quarter of the pages left for two workers, half of them for one, down to the fewest pages.
        {5, {1, 1, 1}, {{0, 2}, {3, 3}, {4, 4}}},
        {20, {2, 1, 1}, {{0, 4}, {5, 8}, {9, 11}, {12, 13}, {14, 15}, {16, 16}, {17, 17}, {18, 18}, {19, 19}}},
        {1, {3, 1, 1}, {}},
        // A long file: long ranges first, the last ones of the fewest pages, the rest after them.
        {1000,
         {2, 1, 64},
         {{0, 249}, {250, 437}, {438, 578}, {579, 684}, {685, 763}, {764, 827}, {828, 891}, {892, 955}, {956, 999}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FilePlan::pageRanges(c.pages, c.limits), c.ranges) << c.pages;
}

// Whatever the pages and workers: every page once, in order, no range longer than the one before it, none but the
// last shorter than the fewest pages, and the last range no longer than a share of the file that a worker waits for.
TEST(FilePlanTest, RangesShrinkTowardsTheEndOfAnyFile)
{
    for (const int workers : {2, 3, 8})
        for (const int fewest : {1, 64})
            for (int pages = 1; pages <= 3000; ++pages) {
                const std::vector<PageSpan> ranges = FilePlan::pageRanges(pages, {workers, 1, fewest});
                if (pages < 2 * fewest) {
                    EXPECT_TRUE(ranges.empty()) << pages;
                    continue;
                }
                ASSERT_GE(ranges.size(), 2u) << pages;
                int next = 0;
                for (size_t i = 0; i < ranges.size(); ++i) {
                    const int length = ranges[i].last - ranges[i].first + 1;
                    ASSERT_EQ(ranges[i].first, next) << pages << ' ' << i;
                    ASSERT_GE(length, i + 1 < ranges.size() ? fewest : 1) << pages << ' ' << i;
                    if (i > 0) {
                        ASSERT_LE(length, ranges[i - 1].last - ranges[i - 1].first + 1) << pages << ' ' << i;
                    }
                    next = ranges[i].last + 1;
                }
                EXPECT_EQ(next, pages);
                const PageSpan& last = ranges.back();
                EXPECT_LE(last.last - last.first + 1, std::max(fewest, pages / (2 * workers) + 1)) << pages;
            }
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
