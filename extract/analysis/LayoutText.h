#pragma once

#include "extract/analysis/PageCharacter.h"

#include <QString>

// A page's text set out as it stands on the page, on a grid of characters of the page's usual width, so that
// the cells of a table and columns stay side by side, as pdftotext -layout sets it out. Lines are the page's
// lines from the top, each character in the column of the grid nearest its place; a wider gap between lines
// gives a blank line. Lines end in CR LF.
namespace LayoutText {

QString setOut(const PageCharacters& page);

} // namespace LayoutText
