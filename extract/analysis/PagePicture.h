#pragma once

// A box on a page in PDF user space (points, y upwards).
struct PageBox
{
    double left = 0;
    double bottom = 0;
    double right = 0;
    double top = 0;
};

// A picture drawn on a page: its box, and the share of the page's area it covers (0 to 1) within the page.
struct PagePicture
{
    PageBox box;
    double pageShare = 0;
};
