#pragma once

#include "extract/analysis/PagePicture.h"

#include <QString>

#include <vector>

// A link of a page: the boxes it covers in PDF user space (points, y upwards), one for each line of a link over
// several lines, in the order they are read, and where it leads: the address of a web link or a mail ("https://...",
// "mailto:..."), or a page of the same document as "#page=N" (N from 1).
struct PageLink
{
    std::vector<PageBox> boxes;
    QString address;

    // Whether it leads to a page of the same document.
    bool isInternal() const { return address.startsWith(QLatin1String("#page=")); }
};
