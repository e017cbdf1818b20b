#pragma once

#include <vector>

// The levels of a document's headings, one for each kind of heading through the whole document: a larger size
// ranks higher, then bold over italic over regular, then a shallower numbering (1 over 1.1 over 1.1.1) among headings
// alike in size and weight. A heading without numbering ranks with the shallowest numbered headings of its size and
// weight
// ("References" with "1 Introduction").
namespace HeadingLevels {

struct Shape
{
    double fontSize = 0;
    bool bold = false;
    bool italic = false;
    // The depth of its numbering, 0 for none (extract/structure/LineMarkers.h).
    int numberingDepth = 0;
};

// Sizes closer than this share are one size, as a font's size wavers with its scaling.
inline constexpr double kSameSize = 0.04;

// Levels from 1 to 6, one a shape.
std::vector<int> levelsOf(const std::vector<Shape>& shapes);

} // namespace HeadingLevels
