#pragma once

#include <QString>

#include <vector>

// A bookmark of a document's outline.
struct OutlineEntry
{
    // As the document gives it, line breaks read as spaces.
    QString title;
    // 1 for a bookmark at the top of the outline, 2 for its children, and so on.
    int depth = 1;
    // The page it leads to, from 0; -1 where it leads nowhere in the document.
    int pageIndex = -1;
    // Where its destination names a point, the point's height on the page in PDF user space (y upwards, as the
    // characters' boxes).
    bool hasY = false;
    double y = 0;
};

// The bookmarks of a document in reading order: each before its children, the children before the next sibling.
// Empty for a document without an outline.
using DocumentOutline = std::vector<OutlineEntry>;
