#include "glyph_index.h"

#include <math.h>
#include <stdlib.h>
#include <string.h>

/* Cell sides run from 2^kLowestSide to 2^(kLowestSide + 63) page units; a limit below the smallest
   uses the smallest, which still holds every match. */
enum { kLowestSide = -32, kSideCount = 64 };

/* A cell holds the glyphs of one character and font whose origin and width fall into one cube. Real
   rows put one or two glyphs into a cell (a string and its fake bold copy); a row made to crowd one
   cell with glyphs that never match is searched only this far into each cell, which bounds the cost
   of a search. */
enum { kMaxCellSearch = 64 };

struct GlyphNode {
    size_t position;
    size_t next; /* kNoGlyph ends the list */
};

struct GlyphCell {
    uint32_t generation;
    int side;
    int c;
    const void *font;
    int64_t x, y, width;
    size_t first; /* the cell's glyphs, oldest first */
    size_t last;
};

static float widthOf(const fz_stext_char *glyph)
{
    return glyph->quad.lr.x - glyph->quad.ll.x;
}

/* The cell coordinate of a value, and in *toward the neighbouring cell nearer to it. Values that
   lie less than half a side apart then share the cell or lie in the near neighbour. Doubles beyond
   the clamp are whole multiples of 512, so values that close share the clamped cell. */
static int64_t cellOf(float value, int side, int *toward)
{
    double scaled = ldexp((double)value, -side);
    double cell = floor(scaled);
    if (toward)
        *toward = scaled - cell < 0.5 ? -1 : 1;
    if (!(cell > -4e18))
        return (int64_t)-4e18;
    if (cell > 4e18)
        return (int64_t)4e18;
    return (int64_t)cell;
}

static uint64_t hashCell(int side, int c, const void *font, int64_t x, int64_t y, int64_t width)
{
    uint64_t h = (uint64_t)(uint32_t)side * 0x9E3779B97F4A7C15ull;
    const uint64_t parts[] = { (uint64_t)(uint32_t)c, (uint64_t)(uintptr_t)font, (uint64_t)x, (uint64_t)y,
                               (uint64_t)width };
    for (size_t i = 0; i < sizeof parts / sizeof *parts; ++i) {
        h ^= parts[i] + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
        h *= 0xFF51AFD7ED558CCDull;
    }
    return h ^ (h >> 33);
}

static int isLive(const GlyphIndex *index, const GlyphCell *cell)
{
    return cell->generation == index->generation;
}

/* The slot of the cell, live or the free one where it would go. */
static GlyphCell *slotOf(GlyphIndex *index, int side, int c, const void *font, int64_t x, int64_t y, int64_t width)
{
    size_t mask = index->cellCapacity - 1;
    for (size_t i = hashCell(side, c, font, x, y, width) & mask;; i = (i + 1) & mask) {
        GlyphCell *cell = &index->cells[i];
        if (!isLive(index, cell)
            || (cell->side == side && cell->c == c && cell->font == font && cell->x == x && cell->y == y
                && cell->width == width))
            return cell;
    }
}

static int growCells(GlyphIndex *index)
{
    size_t capacity = index->cellCapacity ? 2 * index->cellCapacity : 1024;
    GlyphCell *old = index->cells;
    size_t oldCapacity = index->cellCapacity;
    GlyphCell *cells = calloc(capacity, sizeof *cells);
    if (!cells)
        return 0;
    /* Generation 0 marks the fresh slots free; the live generation is never 0. */
    index->cells = cells;
    index->cellCapacity = capacity;
    for (size_t i = 0; i < oldCapacity; ++i) {
        if (isLive(index, &old[i]))
            *slotOf(index, old[i].side, old[i].c, old[i].font, old[i].x, old[i].y, old[i].width) = old[i];
    }
    free(old);
    return 1;
}

static int file(GlyphIndex *index, size_t position, int side)
{
    if (2 * (index->cellsUsed + 1) > index->cellCapacity && !growCells(index))
        return 0;
    if (index->nodeCount == index->nodeCapacity) {
        size_t capacity = index->nodeCapacity ? 2 * index->nodeCapacity : 1024;
        GlyphNode *nodes = realloc(index->nodes, capacity * sizeof *nodes);
        if (!nodes)
            return 0;
        index->nodes = nodes;
        index->nodeCapacity = capacity;
    }
    const fz_stext_char *glyph = index->glyphs[position];
    int64_t x = cellOf(glyph->origin.x, side, NULL), y = cellOf(glyph->origin.y, side, NULL);
    int64_t width = cellOf(widthOf(glyph), side, NULL);
    GlyphCell *cell = slotOf(index, side, glyph->c, glyph->font, x, y, width);
    size_t node = index->nodeCount++;
    index->nodes[node].position = position;
    index->nodes[node].next = kNoGlyph;
    if (isLive(index, cell)) {
        index->nodes[cell->last].next = node;
        cell->last = node;
        return 1;
    }
    *cell = (GlyphCell){ index->generation, side, glyph->c, glyph->font, x, y, width, node, node };
    ++index->cellsUsed;
    return 1;
}

void glyphIndexFree(GlyphIndex *index)
{
    free(index->glyphs);
    free(index->cells);
    free(index->nodes);
    memset(index, 0, sizeof *index);
}

void glyphIndexClear(GlyphIndex *index)
{
    index->count = 0;
    index->filedSides = 0;
    index->filedCount = 0;
    index->cellsUsed = 0;
    index->nodeCount = 0;
    /* A new generation frees every cell at once. */
    if (++index->generation == 0) {
        memset(index->cells, 0, index->cellCapacity * sizeof *index->cells);
        index->generation = 1;
    }
}

int glyphIndexAdd(GlyphIndex *index, const fz_stext_char *glyph)
{
    if (index->generation == 0)
        index->generation = 1;
    if (index->count == index->glyphCapacity) {
        size_t capacity = index->glyphCapacity ? 2 * index->glyphCapacity : 256;
        const fz_stext_char **glyphs = realloc(index->glyphs, capacity * sizeof *glyphs);
        if (!glyphs)
            return 0;
        index->glyphs = glyphs;
        index->glyphCapacity = capacity;
    }
    index->glyphs[index->count++] = glyph;
    return 1;
}

size_t glyphIndexFind(GlyphIndex *index, const fz_stext_char *glyph, float limit, GlyphMatch match, int *failed)
{
    if (index->count == 0 || !(limit > 0))
        return kNoGlyph;
    /* A power of two at least twice the limit: a match lies in the glyph's cell or the neighbour
       nearer to the glyph, in each of the three coordinates. */
    int exponent = 0;
    frexpf(limit, &exponent);
    ++exponent;
    if (exponent > kLowestSide + kSideCount - 1)
        return kNoGlyph; /* a limit beyond any page */
    int side = exponent < kLowestSide ? kLowestSide : exponent;
    uint64_t bit = (uint64_t)1 << (side - kLowestSide);

    /* Glyphs added since the last search are filed under every side in use, and all glyphs under a
       side met for the first time. */
    for (; index->filedCount < index->count; ++index->filedCount) {
        for (int s = 0; s < kSideCount; ++s) {
            if ((index->filedSides >> s & 1) && !file(index, index->filedCount, kLowestSide + s)) {
                *failed = 1;
                return kNoGlyph;
            }
        }
    }
    if (!(index->filedSides & bit)) {
        for (size_t position = 0; position < index->count; ++position) {
            if (!file(index, position, side)) {
                *failed = 1;
                return kNoGlyph;
            }
        }
        index->filedSides |= bit;
    }

    int towardX = 0, towardY = 0, towardWidth = 0;
    int64_t x = cellOf(glyph->origin.x, side, &towardX), y = cellOf(glyph->origin.y, side, &towardY);
    int64_t width = cellOf(widthOf(glyph), side, &towardWidth);
    size_t found = kNoGlyph;
    for (int dx = 0; dx <= 1; ++dx) {
        for (int dy = 0; dy <= 1; ++dy) {
            for (int dw = 0; dw <= 1; ++dw) {
                const GlyphCell *cell = slotOf(index, side, glyph->c, glyph->font, x + dx * towardX, y + dy * towardY,
                                               width + dw * towardWidth);
                if (!isLive(index, cell))
                    continue;
                int searched = 0;
                for (size_t node = cell->first; node != kNoGlyph && searched < kMaxCellSearch;
                     node = index->nodes[node].next, ++searched) {
                    size_t position = index->nodes[node].position;
                    if (position >= found)
                        break;
                    if (match(index->glyphs[position], glyph)) {
                        found = position;
                        break;
                    }
                }
            }
        }
    }
    return found;
}
