#pragma once

#include "extract/analysis/PageCharacter.h"

#include <vector>

// A page's rows, the lines of its stored text, and the one rule of which of its characters stand on the page.
namespace PageRows {

// A character the page shows: one of the PDF's own (not a space or a line break the text page set), not a blank,
// with a box.
bool isVisible(const PageCharacter& c);

// CR and LF each end a row.
bool isLineBreak(const PageCharacter& c);

// The characters of a row, from first to before end.
struct Row
{
    int first = 0;
    int end = 0;
};

// The page's rows that hold characters, in stored order.
std::vector<Row> rowsOf(const PageCharacters& page);

} // namespace PageRows
