/*
 * Merges sorted page lists and words the log line for a page read by OCR.
 */
#include "extract/engines/OcrText.h"

#include "ocr/OcrLanguages.h"

#include <algorithm>
#include <cmath>
#include <iterator>

QList<int> pagesInOrder(const QList<int>& some, const QList<int>& others)
{
    QList<int> pages;
    pages.reserve(some.size() + others.size());
    // std::merge needs both lists ascending and keeps duplicates: [1, 4] and [2, 4] give [1, 2, 4,
    // 4].
    std::merge(some.cbegin(), some.cend(), others.cbegin(), others.cend(), std::back_inserter(pages));
    return pages;
}

QString ocrLogLine(int page, OcrReason reason, const PageRecognizer::PageNotes& notes)
{
    // A straightening by less than half a degree happens to most scans and is no news.
    constexpr double kNotableSkew = 0.5;
    QString line = QStringLiteral("Page %1 read by OCR: ").arg(page);
    switch (reason) {
    case OcrReason::NoText:
        line += QStringLiteral("no text");
        break;
    case OcrReason::UnreadableTextLayer:
        line += QStringLiteral("the text layer does not read");
        break;
    case OcrReason::PictureOfText:
        line += QStringLiteral("a picture of text");
        break;
    }
    if (!notes.language.isEmpty())
        line += QStringLiteral(", ") + ocrLanguageEnglishName(notes.language);
    // Whole turns drop out: 6 quarter turns give 6 % 4 = 2, logged as 180 degrees.
    if (notes.quarterTurns % 4 != 0)
        line += QStringLiteral(", turned %1 degrees").arg(notes.quarterTurns % 4 * 90);
    // Only the size is logged, to one decimal: -1.26 gives "skewed 1.3 degrees", while 0.4 is left
    // out.
    if (std::fabs(notes.skewDegrees) >= kNotableSkew)
        line += QStringLiteral(", skewed %1 degrees").arg(std::fabs(notes.skewDegrees), 0, 'f', 1);
    return line;
}
