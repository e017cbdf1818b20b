/* PDFium's page text as it is built from MuPDF's structured text: UTF-16 units, each with the box of the
   character it comes from, and the scratch space the rows of the page reuse. */
#ifndef QUILLORY_PDFIUM_TEXT_BUILDER_H
#define QUILLORY_PDFIUM_TEXT_BUILDER_H

#include "stand_in.h"

#include "glyph_index.h"
#include "placed_char.h"
#include "shared_letter_forms.h"

#include <stddef.h>
#include <stdint.h>

typedef struct Builder {
    fz_context *ctx;
    uint16_t *text;
    StandInCharBox *boxes; /* as long as the text's capacity */
    size_t length;
    size_t capacity;
    /* The box the next units get, in user space. */
    StandInCharBox current;
    fz_matrix toUserSpace;
    /* The characters of the row being gathered, and scratch space for right-to-left rows; all of
       it is reused from row to row. */
    struct PlacedChar *row;
    size_t rowLength;
    size_t rowCapacity;
    uint32_t *codes;
    size_t codeCapacity;
    struct Cluster *clusters;
    size_t clusterCapacity;
    uint32_t *bases;
    size_t baseCapacity;
    /* The glyph of the row the next one repeats, while a string is drawn a second time. */
    size_t repeatNext;
    /* The row's glyphs before the last few, for finding where a string drawn again starts. */
    GlyphIndex earlier;
    /* Extents of the row's glyphs that give no character, which leave gaps with nothing to read in them. */
    PageYeh pageYeh;
    float (*holes)[2];
    size_t holeCount;
    size_t holeCapacity;
    int failed;
    /* While the text is built for the objects its characters come from: the map from a character to its object's
       index plus one, and each unit's object index (-1 for a unit of the text page's own). */
    const struct PointerMap *charSources;
    int *unitSources;
    size_t unitSourceCapacity;
    int currentSource;
} Builder;

/* Makes room for needed elements in a buffer of the builder; on failure marks the builder failed and returns 0. */
int builderGrow(Builder *b, void **buffer, size_t *capacity, size_t needed, size_t elementSize);

void appendUnit(Builder *b, uint16_t unit);

/* The units appended next come from this character. */
void takeBoxOf(Builder *b, const PlacedChar *placed);

/* The units appended next are the text page's own, at the end of the last character. */
void takeGeneratedBox(Builder *b);

/* Appends a character, spelling Arabic presentation forms with the letters they show; readers,
   search and spell checking know the letters, not the contextual glyph forms. */
void appendFolded(Builder *b, uint32_t c);

#endif
