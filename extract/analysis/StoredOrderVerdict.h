#pragma once

#include "extract/analysis/CutTree.h"

namespace ReadingOrder {

// The verdict on a page's stored order, given its cut: the stored order stands unless it is evidently wrong. It is
// wrong where it goes back and forth between columns of text (rows across the gutter, lines stored alternately),
// stores a column wholly before one read ahead of it, or stores a band as wide as the columns beside it (a heading,
// a paragraph across them) wholly before the bands above it or after those below it.
bool isStoredWrongly(const PageSegments& segments, const Node& root);

// The verdict on one cut of the tree, of columns and of bands.
bool columnsStoredWrongly(const PageSegments& segments, const Node& node);
bool bandsStoredWrongly(const PageSegments& segments, const Node& node);

// The first and the last of the node's characters in stored order.
int firstStored(const PageSegments& segments, const Node& node);
int lastStored(const PageSegments& segments, const Node& node);

} // namespace ReadingOrder
