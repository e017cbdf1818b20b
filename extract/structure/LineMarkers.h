#pragma once

#include <QString>

#include <optional>

// The signs at the start of a line that make it a list item or number a heading.
namespace LineMarkers {

struct ListMarker
{
    bool ordered = false;
    // The item's number: the marker's own for a number, its place in the alphabet for a letter or a Roman
    // numeral's value; 0 for a bullet.
    int number = 0;
};

// The list marker that a line's first word is: a bullet (• ◦ ▪ – - * and their kin) or a number or letter with a
// point or parenthesis (1. 1) a) (i) i.).
std::optional<ListMarker> listMarkerOf(const QString& firstWord);

// How deep a heading's numbering is: "3" and "A." 1, "3.2" 2, "3.2.1" 3; 0 when the first word numbers nothing.
int numberingDepth(const QString& firstWord);

} // namespace LineMarkers
