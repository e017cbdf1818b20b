/* The glyphs of a row found by character, font and nearness, so that looking for an earlier copy of
   a glyph costs about the same however long the row is. */
#ifndef QUILLORY_PDFIUM_GLYPH_INDEX_H
#define QUILLORY_PDFIUM_GLYPH_INDEX_H

#include <mupdf/fitz.h>
#include <stddef.h>
#include <stdint.h>

typedef struct GlyphCell GlyphCell;
typedef struct GlyphNode GlyphNode;

typedef struct GlyphIndex {
    const fz_stext_char **glyphs; /* in the order added; a glyph's position is its place here */
    size_t count;
    size_t glyphCapacity;
    /* The glyphs are filed under cells whose side is a power of two; a side is filled on its first
       search, so a row that never looks back files nothing. */
    uint64_t filedSides;
    size_t filedCount; /* the glyphs filed under every side in filedSides */
    GlyphCell *cells;
    size_t cellCapacity;
    size_t cellsUsed;
    uint32_t generation; /* cells of an earlier generation are free */
    GlyphNode *nodes;
    size_t nodeCount;
    size_t nodeCapacity;
} GlyphIndex;

/* Decides whether an earlier glyph is the same as a new one. It may only accept glyphs of the same
   character and font whose origins, and widths, each lie less than the search's limit apart. */
typedef int (*GlyphMatch)(const fz_stext_char *earlier, const fz_stext_char *glyph);

static const size_t kNoGlyph = (size_t)-1;

void glyphIndexFree(GlyphIndex *index);
/* Forgets every glyph; the memory stays for the next row. */
void glyphIndexClear(GlyphIndex *index);
/* Returns 0 when memory runs out. */
int glyphIndexAdd(GlyphIndex *index, const fz_stext_char *glyph);
/* The first position whose glyph matches, or kNoGlyph. Sets *failed when memory runs out. */
size_t glyphIndexFind(GlyphIndex *index, const fz_stext_char *glyph, float limit, GlyphMatch match, int *failed);

#endif
