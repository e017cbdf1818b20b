#pragma once

#include "extract/pdf/PdfiumLibrary.h"
#include "extract/structure/TableFinder.h"

#include <vector>

// The rules a page draws, for its tables: thin path objects as lines along their length, and the four edges of
// every other path object's box (a filled or stroked rectangle, such as a table cell drawn as a box).
namespace PageRules {

// Path objects no thicker than this (points) are lines: a drawn rule, or a rule set as a thin filled box.
constexpr double kThinRule = 3.0;

// The page's rules in PDF user space (points, y upwards), in the order the page draws them.
std::vector<TableRule> rulesOf(const PdfiumLibrary::Functions& pdf, PdfiumLibrary::Page page);

// The rules of one path object's box: one line when it is thin, its four edges otherwise.
std::vector<TableRule> rulesOfBox(double left, double bottom, double right, double top);

} // namespace PageRules
