/* Kashida: Arabic and Persian justification stretches the join between two letters instead of the space
   between words. Typesetters draw the stretch as leaders, one narrow glyph (a tatweel, or another stroke of
   the font) repeated many times along the join. */
#ifndef QUILLORY_PDFIUM_KASHIDA_H
#define QUILLORY_PDFIUM_KASHIDA_H

#include "placed_char.h"

#include <stddef.h>

/* Reads every run of kashida leaders in a row as the one tatweel (U+0640) that a stretched join is,
   whatever the font maps the repeated glyph to, over the whole extent of the run. Returns the row's new
   length. */
size_t joinKashidaLeaders(PlacedChar *row, size_t length);

#endif
