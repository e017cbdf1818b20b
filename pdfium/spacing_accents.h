/* Accents drawn apart from their letters. Older TeX documents and other typesetters draw an accented
   letter as two glyphs, the letter and a spacing accent placed over or under it, in either order; the
   reader sees one letter, and words are only found when the text has it. */
#ifndef QUILLORY_PDFIUM_SPACING_ACCENTS_H
#define QUILLORY_PDFIUM_SPACING_ACCENTS_H

#include "placed_char.h"

#include <stddef.h>

/* A spacing accent that may sit over or under a letter drawn beside it. */
int isSpacingAccent(uint32_t c);

/* Puts every spacing accent of a row that covers the letter drawn just before or after it on that
   letter, as the precomposed letter (Unicode's composed form: the letter and its combining mark where
   there is no precomposed one), and takes the accent out of the row. An accent that covers no letter
   stays. Returns the row's new length. */
size_t composeSpacingAccents(PlacedChar *row, size_t length);

#endif
