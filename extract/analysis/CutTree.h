#pragma once

#include "extract/analysis/PageSegments.h"

#include <vector>

namespace ReadingOrder {

// A region of the page in the cut: a leaf, or columns side by side or bands one above the other.
struct Node
{
    enum class Kind
    {
        Leaf,
        Columns,
        Bands
    };
    Kind kind = Kind::Leaf;
    // Columns of the page's grid, read one after the other whatever they hold.
    bool pageColumns = false;
    std::vector<int> segments;
    // In reading order.
    std::vector<Node> children;
    Box box;
};

// The XY-cut of a region's segments: widest gap first, into columns (side by side, from the right on a
// right-to-left page) and bands (one above the other), down to regions without a gap to cut at. A wide gap across
// a region parts it into bands before any gutter; a heading across the columns is cut off first where that opens
// a gutter much wider than any of the whole; columns of one width whose blank lines fall at different heights,
// and two columns of text that each have blank lines of their own, are the page's columns. lineGap is the page's
// usual gap between lines.
Node cut(const PageSegments& segments, const std::vector<int>& region, double lineGap, bool rightToLeft);

} // namespace ReadingOrder
