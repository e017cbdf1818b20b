/* Letters drawn inside a large circle. TeX's copyright sign is a "c" set over the large circle of its symbol font,
   which fonts map to the combining enclosing circle (or to a circle symbol); the reader sees one sign. */
#ifndef QUILLORY_PDFIUM_ENCLOSED_LETTERS_H
#define QUILLORY_PDFIUM_ENCLOSED_LETTERS_H

#include "placed_char.h"

#include <stddef.h>

/* Puts every circle of a row that encloses the letter or digit drawn just before or after it together with that
   glyph, as the sign Unicode has for it (©, ®, ℗, or the circled letter or digit), and takes the circle out of the
   row. A circle that encloses no such glyph stays. Returns the row's new length. */
size_t composeEnclosedLetters(PlacedChar *row, size_t length);

#endif
