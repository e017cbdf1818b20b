#pragma once

#include "ocr/PageRecognizer.h"

#include <QList>
#include <QString>

// Pages are drawn for OCR at the resolution scanners and Tesseract are made for, in dots per inch.
constexpr int kOcrResolution = 300;

// Two lists of page numbers, each in ascending order, merged into one.
QList<int> pagesInOrder(const QList<int>& some, const QList<int>& others);

// Why a page, or a picture on it, was read by OCR.
enum class OcrReason
{
    NoText,
    UnreadableTextLayer,
    PictureOfText,
};

// The conversion log's line for a page read by OCR (its number from 1): why, the language it was read in when that
// was chosen for the page, and what it took to read it ("Page 3 read by OCR: no text, Arabic, turned 180 degrees").
QString ocrLogLine(int page, OcrReason reason, const PageRecognizer::PageNotes& notes);
