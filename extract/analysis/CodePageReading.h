#pragma once

#include "extract/analysis/EightBitCodePage.h"

#include <QString>

#include <optional>

// Cyrillic text that a font with a custom encoding and no map to Unicode gives as Latin-1 letters ("Áëàãîäàðíîñòè"
// for "Благодарности"): the font draws the letters of an 8-bit code page at its codes, and the reader takes the
// codes for Latin-1. Such text is told by its words: real Latin-1 text sets an accented letter here and there among
// plain ones, misread Cyrillic sets whole words of them, which read as Cyrillic far better than as Latin.

// The code page whose letters a page's text gives as Latin-1, when its words read far better in it than as they
// are; none for a page whose text reads as it is (French, German, Spanish and other Latin-1 text), or that has too
// few such letters to tell.
std::optional<EightBitCodePage> misreadCodePage(const QString& pageText);

// The page's text with the words of the misread code page read in it, character for character, so that the text
// keeps its length; the text as it is where misreadCodePage finds none. Words that read better as Latin (a French
// word on a Russian page) stay as they are.
QString withCodePageReread(const QString& pageText);
