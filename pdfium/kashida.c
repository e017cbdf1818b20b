/* Kashida leaders read as the stretched join they draw. */

#include "kashida.h"

#include <math.h>

/* A leader glyph advances by a sliver of the font size, so that a run of them fills any length; the
   narrowest letters and the tatweel a writer types are many times wider. */
static const float kLeaderWidth = 0.05f;

static int isLeaderGlyph(const PlacedChar *p)
{
    return p->end - p->start < kLeaderWidth * p->ch->size;
}

/* The next glyph of a run of leaders: the same glyph of the same font, touching the one before on either
   side (leaders are drawn in either direction). */
static int continuesLeaders(const PlacedChar *previous, const PlacedChar *next)
{
    const float reach = kLeaderWidth * previous->ch->size;
    return isLeaderGlyph(next) && next->ch->c == previous->ch->c && next->ch->font == previous->ch->font
        && fabsf(next->ch->size - previous->ch->size) < 0.01f * previous->ch->size
        && next->start < previous->end + reach && previous->start < next->end + reach;
}

size_t joinKashidaLeaders(PlacedChar *row, size_t length)
{
    size_t out = 0;
    for (size_t i = 0; i < length;) {
        size_t end = i + 1;
        while (end < length && continuesLeaders(&row[end - 1], &row[end]))
            ++end;
        row[out] = row[i];
        /* One narrow glyph alone may be a mark or a thin rule; it takes at least two to stretch a join. */
        if (end - i >= 2 && isLeaderGlyph(&row[i])) {
            for (size_t k = i + 1; k < end; ++k) {
                row[out].start = fminf(row[out].start, row[k].start);
                row[out].end = fmaxf(row[out].end, row[k].end);
                row[out].box = fz_union_rect(row[out].box, row[k].box);
            }
            row[out].c = 0x0640;
            row[out].mark = 0;
        } else {
            end = i + 1;
        }
        ++out;
        i = end;
    }
    return out;
}
