#pragma once

#include "extract/analysis/PageRange.h"
#include "extract/analysis/RunningHeads.h"
#include "extract/batch/FilePlan.h"
#include "extract/batch/FileTextAssembly.h"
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
    // How its engine's text parts its pages.
    RunningHeads::PageBreak pageBreak = RunningHeads::PageBreak::DoubleCarriageReturn;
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
    // Counted, and split into the ranges given; with none, it converts whole.
    void split(int pageCount, const std::vector<FilePlan::PageSpan>& spans)
    {
        countedPages = pages = pageCount;
        for (const FilePlan::PageSpan& span : spans)
            ranges.push_back(Range{span, Range::Stage::Waiting, 0, {}, {}});
        stage = ranges.empty() ? Stage::Waiting : Stage::ConvertingRanges;
    }
    // The page (from 1 in the file) done by the conversion of the whole file (range -1) or of one of its ranges.
    void notePagesDone(int range, int lastDone, int pageCount)
    {
        if (range < 0)
            page = lastDone;
        else
            ranges[size_t(range)].pagesDone = lastDone - ranges[size_t(range)].pages.first;
        pages = pageCount;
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
    // The text of the whole file (range -1) or of one of its ranges has come. Once the whole file's is there, it
    // is put together by the rules, with the ranges' logs in page order, and the file is done.
    void takeText(int range, PageRange rangeText, const FileTextAssembly::Rules& rules)
    {
        pageBreak = rules.pageBreak;
        if (range < 0) {
            text = FileTextAssembly::fromWholeFile(rangeText.text, rules);
            leadingEmptyPages = rangeText.leadingEmptyPages;
        } else if (finishRange(range, std::move(rangeText))) {
            std::vector<PageRange> texts;
            for (Range& r : ranges) {
                log += std::exchange(r.log, QString());
                texts.push_back(std::exchange(r.text, {}));
            }
            text = FileTextAssembly::fromPageRanges(texts, rules);
            leadingEmptyPages = FileTextAssembly::leadingEmptyPages(texts);
        } else {
            return;
        }
        stage = Stage::Done;
        milliseconds = clock.elapsed();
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
