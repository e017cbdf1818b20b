#include "extract/analysis/PageRange.h"

void appendPageRange(QString& text, const PageRange& range)
{
    // Before the first page with text, empty pages add nothing; after it, every page adds the separator.
    if (text.isEmpty()) {
        text = range.text;
        return;
    }
    text.reserve(text.size() + 2 * range.leadingEmptyPages + 2 + range.text.size());
    for (int i = 0; i < range.leadingEmptyPages; ++i)
        text += QStringLiteral("\r\r");
    if (!range.text.isEmpty())
        text += QStringLiteral("\r\r") + range.text;
}
