#pragma once

#include "extract/structure/StyledLine.h"

#include <vector>

// Running heads, footers and page numbers: the lines at the top and bottom of pages that repeat on other pages
// with only their numbers changed (extract/analysis/RunningHeads.h compares lines so), lone page numbers, and
// lines tagged as page furniture.
namespace PageFurniture {

// Takes them out of the pages' lines; bodySize is the font size of the document's body text.
void leaveOut(std::vector<std::vector<StyledLine>>& pages, double bodySize);

} // namespace PageFurniture
