#pragma once

#include "extract/analysis/PageCharacter.h"
#include "extract/structure/StructureHints.h"

#include <QString>

#include <vector>

// A word of a page as its characters set it: its text, its box (points, y upwards), its font size and style.
struct StyledWord
{
    QString text;
    double left = 0;
    double bottom = 0;
    double right = 0;
    double top = 0;
    double fontSize = 0;
    // PageCharacter::Style flags that most of its letters have.
    unsigned char style = 0;
    StructureTag tag = StructureTag::None;
    QString link;
};

// A line of a page in reading order.
struct StyledLine
{
    std::vector<StyledWord> words;
    int page = 0;
    double left = 0;
    double bottom = 0;
    double right = 0;
    double top = 0;
    // The size most of its letters have.
    double fontSize = 0;

    QString text() const;
    // Every word has the style.
    bool allWords(unsigned char style) const;
    // The tag most of its words have.
    StructureTag tag() const;
    double height() const { return top - bottom; }
};

namespace StyledLines {

// The page's lines in reading order (extract/analysis/ReadingOrder.h), with the extras' tags; a small shape
// drawn before a line's first word, about as high as a letter, is its bullet.
std::vector<StyledLine> ofPage(const PageCharacters& page, int pageNumber, const PageExtras& extras);

// The lines of a text without boxes (a page read by OCR): one below the other, blank lines leaving a gap; their
// font size is 0, unknown.
std::vector<StyledLine> ofText(const QString& text, int pageNumber);

} // namespace StyledLines
