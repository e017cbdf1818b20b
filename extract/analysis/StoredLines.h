#pragma once

#include "extract/analysis/PageCharacter.h"

#include <QString>

#include <limits>
#include <vector>

// The lines of a page's stored text with where they stand, and text put in after one of them in a text made from
// the page (by either engine, in reading order or not): what the page's pictures of text and its annotations
// have their place in the text by.
namespace StoredLines {

struct Line
{
    // Its blanks simplified.
    QString text;
    double left = std::numeric_limits<double>::max();
    double right = std::numeric_limits<double>::lowest();
    // The height of its characters' middles, on average.
    double middle = 0;
    double top = std::numeric_limits<double>::lowest();
    double bottom = std::numeric_limits<double>::max();
    // Its characters that stand on the page; 0 for a line without any.
    int characters = 0;
};

// The page's lines in stored order, a line ending where the text page put a line feed; a row the text page broke
// with a lone carriage return stays part of its line, and a line without characters keeps its place.
std::vector<Line> linesOf(const PageCharacters& characters);

// A line of the page that text goes after: its text, and which of the lines with that text it is, from 0, as
// lines repeat. Empty text puts it before every line.
struct Anchor
{
    QString lineAbove;
    int occurrence = 0;
};

// The anchor of lines[index]; an empty anchor for a negative index.
Anchor anchorOf(const std::vector<Line>& lines, int index);

// The text (lines ended by lineBreak, none after the last) with `inserted` (its lines already ended by lineBreak
// between them) as lines of their own after the anchor's line: the line itself, or else, as another engine may
// cut the page's lines otherwise, the first line that holds it or that it holds, or else the first line it starts
// with, a word apart; at the end when it is not found.
QString withLinesAfter(const QString& text, const Anchor& anchor, const QString& inserted, const QString& lineBreak);

} // namespace StoredLines
