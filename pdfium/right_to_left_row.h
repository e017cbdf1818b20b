/* Rows of the page text that hold right-to-left letters. */
#ifndef QUILLORY_PDFIUM_RIGHT_TO_LEFT_ROW_H
#define QUILLORY_PDFIUM_RIGHT_TO_LEFT_ROW_H

#include "text_builder.h"

/* A row with right-to-left letters: MuPDF hands it out in the order it was drawn, which for such
   text is usually the visual order and sometimes the reverse. The clusters are put in visual order
   by position, spaces are set where the glyphs leave a word gap, and the Unicode bidi algorithm
   turns the visual order back into reading order (it is its own inverse on ordinary text). Appends the
   builder's row, with the glyphs that give no character in its holes. */
void appendRightToLeftRow(Builder *b);

#endif
