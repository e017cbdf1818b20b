/*
 * Splits a page's characters into rows at each CR or LF unit, and tells the PDF's visible
 * characters from blanks and the text page's own units.
 */
#include "extract/analysis/PageRows.h"

namespace PageRows {

bool isVisible(const PageCharacter& c)
{
    return !c.generated && !c.unit.isSpace() && c.width() > 0 && c.height() > 0;
}

bool isLineBreak(const PageCharacter& c)
{
    return c.unit == QLatin1Char('\r') || c.unit == QLatin1Char('\n');
}

std::vector<Row> rowsOf(const PageCharacters& page)
{
    std::vector<Row> rows;
    size_t start = 0;
    // Running to page.size() closes a last row with no break after it; skipping i == start drops
    // empty rows, so "ab\r\ncd" gives {0,2} and {4,6}.
    for (size_t i = 0; i <= page.size(); ++i) {
        if (i < page.size() && !isLineBreak(page[i]))
            continue;
        if (i > start)
            rows.push_back({int(start), int(i)});
        start = i + 1;
    }
    return rows;
}

} // namespace PageRows
