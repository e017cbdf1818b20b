/*
 * Helpers for the OCR path: a test for pages without visible text, a merge of two page lists, and
 * a conversion of line breaks.
 */
#include "extract/OcrText.h"

#include <algorithm>
#include <iterator>

bool isBlankPageText(const QString& text)
{
    // An empty string also counts as blank.
    for (const QChar c : text)
        if (!c.isSpace())
            return false;
    return true;
}

QList<int> pagesInOrder(const QList<int>& some, const QList<int>& others)
{
    QList<int> pages;
    pages.reserve(some.size() + others.size());
    // std::merge needs both lists sorted ascending and keeps duplicates, so a page in both lists
    // appears twice.
    std::merge(some.cbegin(), some.cend(), others.cbegin(), others.cend(), std::back_inserter(pages));
    return pages;
}

QString withLineBreaks(const QString& recognised, const QString& lineBreak)
{
    QString text = recognised;
    // Only LF units are replaced: with "\r\n", "a\nb" becomes "a\r\nb".
    text.replace(QLatin1Char('\n'), lineBreak);
    return text;
}
