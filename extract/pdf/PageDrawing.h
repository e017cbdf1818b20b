#pragma once

#include <QString>

#include <vector>

// A page drawn in colour to be looked at, with where the units of its stored text stand on the picture, so that
// a line of its text can be marked on it and a point of it taken back to the text.
struct PageDrawing
{
    // A unit's box in the picture's pixels, y downwards; empty (all zero) for a unit with no place, such as the
    // spaces and line breaks the library adds.
    struct Box
    {
        int left = 0;
        int top = 0;
        int right = 0;
        int bottom = 0;

        bool isEmpty() const { return right <= left || bottom <= top; }
    };

    int width = 0;
    int height = 0;
    // Four bytes a pixel (blue, green, red, unused), rows width * 4 bytes long.
    std::vector<unsigned char> pixels;
    // The page's text as the library stores it, and one box for each of its units.
    QString text;
    std::vector<Box> boxes;
};
