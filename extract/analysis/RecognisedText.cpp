/*
 * Helpers for OCR text: a blank test, where an empty string counts as blank, and a line-break
 * swap.
 */
#include "extract/analysis/RecognisedText.h"

bool isBlankPageText(const QString& text)
{
    for (const QChar c : text)
        if (!c.isSpace())
            return false;
    return true;
}

QString withLineBreaks(const QString& recognised, const QString& lineBreak)
{
    QString text = recognised;
    text.replace(QLatin1Char('\n'), lineBreak);
    return text;
}
