#pragma once

#include <QString>

// Whether a page's text layer reads as text. Fonts without a usable map to Unicode give text that does not:
// replacement or private-use characters, or letters shifted by a constant from the right ones (a font whose
// codes are its glyph numbers, for one). Such a page is better read by OCR.
enum class TextLayerReading
{
    Reads,
    // Mostly characters that stand for no letter: replacement, private-use, control or unassigned characters.
    StrangeCharacters,
    // Characters that read far better once every one is moved by the same number of code points.
    ShiftedLetters,
};

// Judges a page's text. A page with too few characters to tell reads, and so does text in any script, code and
// tables of numbers: only a text that reads much better shifted counts as shifted.
TextLayerReading judgeTextLayer(const QString& text);
