#pragma once

#include <QChar>

#include <vector>

// A unit of a page's text (a UTF-16 code unit) with where the PDF library placed it: its box in PDF user space
// (points, y upwards) and its font size. The text page's own units, the spaces it sets at word gaps and its
// line breaks (CR LF), are marked generated; their boxes are empty, at the end of the character before them.
struct PageCharacter
{
    // How its font sets it; read only where the text's structure is asked for.
    enum Style : unsigned char
    {
        Bold = 1,
        Italic = 2,
        Monospaced = 4
    };

    QChar unit;
    double left = 0;
    double bottom = 0;
    double right = 0;
    double top = 0;
    double fontSize = 0;
    bool generated = false;
    unsigned char style = 0;

    double width() const { return right - left; }
    double height() const { return top - bottom; }
};

using PageCharacters = std::vector<PageCharacter>;
