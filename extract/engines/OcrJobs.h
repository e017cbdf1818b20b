#pragma once

#include "extract/analysis/PicturesOfText.h"
#include "extract/engines/OcrText.h"

#include <QList>

#include <vector>

class ConsoleLog;

// A page, or a picture on a page with text, to read by OCR, and why.
struct OcrJob
{
    int page;
    OcrReason reason;
    // The picture, or none for the whole page.
    const PagePictureOfText* picture;
};

// The pages without text, those whose text layer does not read (numbers from 1, each list ascending) and the
// pictures as one reading in page order, so that the progress counts them all.
std::vector<OcrJob> ocrJobsInPageOrder(const QList<int>& blankPages, const QList<int>& unreadablePages,
                                       const std::vector<PagePictureOfText>& pictures);

// Their pages, as the recogniser takes them.
QList<int> pagesOf(const std::vector<OcrJob>& jobs);

// A line for each job in the log, saying why it was read and what its reading took.
void logOcrReasons(ConsoleLog& log, const std::vector<OcrJob>& jobs, const QList<PageRecognizer::PageNotes>& notes);
