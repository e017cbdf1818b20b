/* A character of a page's row as the row's rules see it: the glyph MuPDF placed, the line it put it in
   (which gives its reading direction), and the character and extent it reads as. */
#ifndef QUILLORY_PDFIUM_PLACED_CHAR_H
#define QUILLORY_PDFIUM_PLACED_CHAR_H

#include <math.h>
#include <mupdf/fitz.h>
#include <stdint.h>

typedef struct PlacedChar {
    const fz_stext_line *line;
    const fz_stext_char *ch;
    /* The glyph's own character, until a rule of the row reads it otherwise (an accent put on its
       letter, a stretched join). */
    uint32_t c;
    /* A combining mark read after c, where an accent drawn apart sits on a letter that Unicode has no
       precomposed form of; 0 for none. */
    uint32_t mark;
    /* Extent along the row's reading axis, in page units: the glyph's own, or the glyphs' a rule
       joined into this one. */
    float start;
    float end;
    /* The box the reader sees the character in, in MuPDF's page space: the glyph's own, or with the
       glyphs a rule of the row joined into it (an accent put on its letter, kashida leaders). */
    fz_rect box;
} PlacedChar;

/* The glyph's extent along the line's reading axis. Mirrored text runs leftwards although it is read
   like any other; the page's x axis is the order the reader sees. Text turned upside down runs leftwards
   too, but is read along its own baseline. The two differ in the side the glyph's top is on. */
static inline void glyphExtent(const fz_stext_line *line, const fz_stext_char *ch, float *start, float *end)
{
    const fz_quad *q = &ch->quad;
    float dx = line->dir.x, dy = line->dir.y;
    const float upX = q->ul.x - q->ll.x, upY = q->ul.y - q->ll.y;
    if (dx < -0.5f && dx * upY - dy * upX > 0) {
        dx = 1;
        dy = 0;
    }
    float a = q->ll.x * dx + q->ll.y * dy;
    float b = q->lr.x * dx + q->lr.y * dy;
    *start = a < b ? a : b;
    *end = a < b ? b : a;
}

/* Distance from a's origin to b's along a's reading axis and across it (upwards on the page). */
static inline void offsetBetween(const PlacedChar *a, const PlacedChar *b, float *along, float *up)
{
    float dx = a->line->dir.x, dy = a->line->dir.y;
    float ox = b->ch->origin.x - a->ch->origin.x, oy = b->ch->origin.y - a->ch->origin.y;
    *along = ox * dx + oy * dy;
    *up = ox * dy - oy * dx;
}

/* Glyphs further apart along the row than this share of the font size are words apart: the gap MuPDF sets a
   space in. */
static inline int standApart(const PlacedChar *left, const PlacedChar *right)
{
    return right->start - left->end > 0.15f * fminf(left->ch->size, right->ch->size);
}

#endif
