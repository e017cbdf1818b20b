/*
 * Turns the pages and pictures picked for OCR into one page-ordered list, the list of pages the
 * recogniser takes, and the log lines of their readings.
 */
#include "extract/engines/OcrJobs.h"

#include "extract/tools/ConsoleLog.h"

#include <algorithm>

std::vector<OcrJob> ocrJobsInPageOrder(const QList<int>& blankPages, const QList<int>& unreadablePages,
                                       const std::vector<PagePictureOfText>& pictures)
{
    std::vector<OcrJob> jobs;
    for (const int page : pagesInOrder(blankPages, unreadablePages))
        jobs.push_back({page, blankPages.contains(page) ? OcrReason::NoText : OcrReason::UnreadableTextLayer, nullptr});
    for (const PagePictureOfText& picture : pictures)
        jobs.push_back({picture.page, OcrReason::PictureOfText, &picture});
    // Stable, so a page's pictures keep their found order: blank [2], unreadable [5] and two
    // pictures on page 3 give pages 2, 3, 3, 5.
    std::stable_sort(jobs.begin(), jobs.end(), [](const OcrJob& a, const OcrJob& b) { return a.page < b.page; });
    return jobs;
}

QList<int> pagesOf(const std::vector<OcrJob>& jobs)
{
    QList<int> pages;
    pages.reserve(qsizetype(jobs.size()));
    for (const OcrJob& job : jobs)
        pages.append(job.page);
    return pages;
}

void logOcrReasons(ConsoleLog& log, const std::vector<OcrJob>& jobs, const QList<PageRecognizer::PageNotes>& notes)
{
    for (size_t i = 0; i < jobs.size() && qsizetype(i) < notes.size(); ++i)
        log.appendLine(ocrLogLine(jobs[i].page, jobs[i].reason, notes[qsizetype(i)]));
}
