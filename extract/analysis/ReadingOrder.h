#pragma once

#include "extract/analysis/PageCharacter.h"

#include <QString>

#include <optional>
#include <vector>

// The order a reader reads a page in, found from where its characters stand, for pages whose stored order is
// evidently not one. The page's rows (its text's lines) are cut at wide gaps into segments; the segments are
// cut, widest gap first, into columns (side by side) and bands (one above the other), as an XY-cut does, and
// read band by band, column by column, right to left on a right-to-left page. Columns of one width side by side
// whose blank lines fall at different heights are the page's columns even where a wider gutter stands inside one
// of them (between the names and the figures of the small tables they hold); two columns of text that each have
// blank lines of their own stand even where blank lines of both fall side by side.
//
// The stored order stands unless it is evidently wrong: a row runs across a gutter between columns of text or
// the page's columns, a column is stored entirely before the one read ahead of it, or a band as wide as the
// columns beside it (a heading, a paragraph across them) is stored entirely before the bands above it or after
// those below it.
// Everywhere else the page's text stays exactly as the library gives it.
namespace ReadingOrder {

// The page's text in reading order, its lines ending in CR LF; nothing when the stored order stands.
std::optional<QString> reorder(const PageCharacters& page);

// The page's lines in reading order, each the indexes of its characters in the line's direction: the stored rows
// where the stored order stands, as reorder() keeps it. The parts of a line cut at its wide gaps follow one another
// without a space.
std::vector<std::vector<int>> readingLines(const PageCharacters& page);

// How the analysis sees the page, for those who tune it: the cut into columns and bands with each segment's
// stored position and box, and whether and why the stored order is found wrong.
QString describe(const PageCharacters& page);

} // namespace ReadingOrder
