#pragma once

#include "extract/structure/LineBlock.h"
#include "extract/structure/StructureHints.h"

#include <vector>

// The tables of a page, taken out of the flow of its text.
namespace PageTables {

// The page's tables as Table blocks (their rows of cells and their top), their words taken out of the lines; a
// line left without words goes.
std::vector<LineBlock> takeTables(std::vector<StyledLine>& lines, const std::vector<PageRule>& rules);

} // namespace PageTables
