#pragma once

#include "extract/analysis/PageRange.h"
#include "extract/batch/FilePlan.h"
#include "extract/protocol/WorkerProtocol.h"

#include <QElapsedTimer>
#include <QString>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

// One file of a batch, as the batch follows it from its first request to its text.
struct BatchFile
{
    enum class Stage
    {
        // To be counted first or converted whole, as its plan says.
        Waiting,
        CountingPages,
        ConvertingWhole,
        ConvertingRanges,
        // Protected, and every password given so far was wrong: it waits to be the next file to give its text,
        // and for the user's password.
        AwaitingPassword,
        Done,
        Failed
    };

    // One page range of a file split for the workers.
    struct Range
    {
        enum class Stage
        {
            Waiting,
            Converting,
            Done
        };

        FilePlan::PageSpan pages;
        Stage stage = Stage::Waiting;
        int pagesDone = 0;
        PageRange text;
        // Its part of the file's log, which goes in in page order whatever order the ranges finish in.
        QString log;
    };

    QString name;
    Stage stage = Stage::Waiting;
    // Known once counted; a file counted and found too short for ranges converts whole.
    std::optional<int> countedPages;
    std::vector<Range> ranges;
    // The progress of a file converted whole, and of the page OCR reads.
    int page = 0;
    int pages = 0;
    int ocrPage = 0;
    int ocrPages = 0;
    int skippedPages = 0;
    QString passwordMessage;
    QString text;
    // The pages without text before the text's first page, which the text does not mark.
    int leadingEmptyPages = 0;
    QString log;
    // Why it failed.
    QString errorMessage;
    WorkerProtocol::ErrorKind errorKind = WorkerProtocol::ErrorKind::Failure;
    // Runs while a worker is at the file, for the batch's time limit; stopped at the file's text.
    QElapsedTimer clock;
    qint64 milliseconds = 0;

    bool isConverting() const
    {
        return stage == Stage::CountingPages || stage == Stage::ConvertingWhole || stage == Stage::ConvertingRanges;
    }
    // The pages done, over all its ranges when it is split.
    int pagesDone() const
    {
        if (ranges.empty())
            return page;
        int done = 0;
        for (const Range& range : ranges)
            done += range.pagesDone;
        return done;
    }
    // The range's text has come; true when every range's has.
    bool finishRange(int index, PageRange rangeText)
    {
        Range& range = ranges[size_t(index)];
        range.stage = Range::Stage::Done;
        range.pagesDone = range.pages.last - range.pages.first + 1;
        range.text = std::move(rangeText);
        return std::all_of(ranges.begin(), ranges.end(), [](const Range& r) { return r.stage == Range::Stage::Done; });
    }
    // The ranges' texts in page order, taken out of the ranges.
    std::vector<PageRange> takeRangeTexts()
    {
        std::vector<PageRange> texts;
        for (Range& range : ranges)
            texts.push_back(std::exchange(range.text, {}));
        return texts;
    }
    // The requests it waits to hand out: itself, or its ranges not begun.
    int waitingRequests() const
    {
        if (stage == Stage::Waiting)
            return 1;
        if (stage != Stage::ConvertingRanges)
            return 0;
        return int(std::count_if(ranges.begin(), ranges.end(),
                                 [](const Range& r) { return r.stage == Range::Stage::Waiting; }));
    }
};
