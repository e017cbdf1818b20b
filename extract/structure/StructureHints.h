#pragma once

#include "extract/analysis/PagePicture.h"
#include "extract/structure/TableFinder.h"

#include <QString>

#include <vector>

// What a document tells of its structure beside its characters, for the structure analysis to follow where it has
// it: its outline or headings' tags, the tags of its characters, its links, the rules drawn on its pages.

// A heading the document names: a bookmark's title and depth, or a heading element's text and level.
struct HeadingHint
{
    QString title;
    // From 1.
    int level = 1;
    // The page the heading is on, from 0.
    int page = 0;
};

// The structure element a character is marked as in a tagged PDF.
enum class StructureTag : unsigned char
{
    None,
    Heading1,
    Heading2,
    Heading3,
    Heading4,
    Heading5,
    Heading6,
    Paragraph,
    ListItem,
    // A list item's bullet or number.
    Label,
    TableHeader,
    TableCell,
    Code,
    // Page furniture: running heads, page numbers.
    Artifact
};

// An area of a page that links to an address; the words in it are the link's.
struct LinkArea
{
    int page = 0;
    // In points, y upwards.
    double left = 0;
    double bottom = 0;
    double right = 0;
    double top = 0;
    QString address;
};

// A drawn line or a box's edge on a page, in points, y upwards: the rules the table finder reads.
using PageRule = TableRule;

// What a page brings beside its characters, each where the document has it.
struct PageExtras
{
    // The tag of each character, one a character.
    std::vector<StructureTag> tags;
    std::vector<PageRule> rules;
    // Small shapes drawn on the page: a list's bullets where they are drawn rather than set as characters.
    std::vector<PageBox> smallShapes;
};
