/* Unicode for composite fonts that give MuPDF none. A Type0 font without ToUnicode whose character
   collection has no Unicode table (the Identity ordering) leaves MuPDF with U+FFFD for every
   character. PDFium and pdftotext still give text: the character's glyph looked up backwards in the
   embedded font's Unicode cmap where there is one, and otherwise the CID read as a Unicode value,
   which is what producers that write Unicode values as CIDs into a non-embedded font intend. MuPDF
   takes characters from a font's CID-to-Unicode table, so filling that table in before the page
   runs gives the text without touching the interpreter. */

#include "font_unicode.h"

#include <mupdf/pdf.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <stdlib.h>
#include <string.h>

enum { kCidCount = 0x10000, kMaxFormDepth = 8 };

struct StandInFontHold {
    pdf_font_desc **fonts;
    int count;
    int capacity;
};

static int isUsableCodePoint(unsigned int c)
{
    return c >= 0x20 && c < 0xFFFE && !(c >= 0xD800 && c <= 0xDFFF) && !(c >= 0x7F && c <= 0x9F);
}

/* Glyph to Unicode from the embedded font's own Unicode cmap; the lowest code wins, which puts
   plain letters before their compatibility duplicates. Returns NULL when the font has none. */
static unsigned short *reverseCmap(fz_context *ctx, pdf_font_desc *desc)
{
    FT_Face face = desc->font ? fz_font_ft_face(ctx, desc->font) : NULL;
    if (!face || face->num_glyphs <= 0)
        return NULL;
    FT_CharMap unicodeMap = NULL;
    for (int i = 0; i < face->num_charmaps && !unicodeMap; ++i) {
        FT_CharMap map = face->charmaps[i];
        if ((map->platform_id == 3 && (map->encoding_id == 1 || map->encoding_id == 10)) || map->platform_id == 0)
            unicodeMap = map;
    }
    if (!unicodeMap)
        return NULL;
    unsigned short *byGlyph = calloc((size_t)face->num_glyphs, sizeof *byGlyph);
    if (!byGlyph)
        return NULL;
    FT_CharMap saved = face->charmap;
    int found = 0;
    if (FT_Set_Charmap(face, unicodeMap) == 0) {
        FT_UInt gid = 0;
        for (FT_ULong c = FT_Get_First_Char(face, &gid); gid != 0; c = FT_Get_Next_Char(face, c, &gid)) {
            if (c <= 0xFFFF && isUsableCodePoint((unsigned int)c) && gid < (FT_UInt)face->num_glyphs && !byGlyph[gid]) {
                byGlyph[gid] = (unsigned short)c;
                found = 1;
            }
        }
    }
    if (saved)
        FT_Set_Charmap(face, saved);
    if (!found) {
        free(byGlyph);
        return NULL;
    }
    return byGlyph;
}

static void fillCidToUnicode(fz_context *ctx, pdf_font_desc *desc)
{
    unsigned short *table = fz_malloc_no_throw(ctx, kCidCount * sizeof *table);
    if (!table)
        return;
    unsigned short *byGlyph = desc->is_embedded ? reverseCmap(ctx, desc) : NULL;
    FT_Face face = byGlyph ? fz_font_ft_face(ctx, desc->font) : NULL;
    for (int cid = 0; cid < kCidCount; ++cid) {
        unsigned short c = 0;
        if (byGlyph) {
            int gid = pdf_font_cid_to_gid(ctx, desc, cid);
            if (gid > 0 && gid < face->num_glyphs)
                c = byGlyph[gid];
        }
        if (!c && isUsableCodePoint((unsigned int)cid))
            c = (unsigned short)cid;
        table[cid] = c; /* 0 makes MuPDF report U+FFFD, which the page text drops */
    }
    free(byGlyph);
    desc->cid_to_ucs = table;
    desc->cid_to_ucs_len = kCidCount;
    desc->size += kCidCount * sizeof *table;
}

/* ZapfDingbats names its glyphs a1, a2, ..., which MuPDF reads as character codes ("a71" as
   'G'). The Dingbats font MuPDF draws instead carries a Unicode cmap, so the glyph each code
   selects gives its character. */
static int isDingbats(fz_context *ctx, pdf_obj *fontObj)
{
    const char *name = pdf_to_name(ctx, pdf_dict_get(ctx, fontObj, PDF_NAME(BaseFont)));
    const char *plus = strchr(name, '+');
    if (plus && plus - name == 6)
        name = plus + 1;
    return !strcmp(name, "ZapfDingbats") || !strcmp(name, "Dingbats");
}

static int fillDingbats(fz_context *ctx, pdf_font_desc *desc)
{
    if (desc->is_embedded || !desc->cid_to_gid || !desc->cid_to_ucs)
        return 0;
    unsigned short *byGlyph = reverseCmap(ctx, desc);
    if (!byGlyph)
        return 0;
    FT_Face face = fz_font_ft_face(ctx, desc->font);
    size_t n = desc->cid_to_gid_len < desc->cid_to_ucs_len ? desc->cid_to_gid_len : desc->cid_to_ucs_len;
    for (size_t code = 0; code < n; ++code) {
        unsigned short gid = desc->cid_to_gid[code];
        if (gid > 0 && gid < face->num_glyphs && byGlyph[gid])
            desc->cid_to_ucs[code] = byGlyph[gid];
    }
    free(byGlyph);
    return 1;
}

static void hold(fz_context *ctx, StandInFontHold *fonts, pdf_font_desc *desc)
{
    if (fonts->count == fonts->capacity) {
        int capacity = fonts->capacity ? 2 * fonts->capacity : 8;
        pdf_font_desc **grown = realloc(fonts->fonts, (size_t)capacity * sizeof *grown);
        if (!grown) {
            pdf_drop_font(ctx, desc);
            return;
        }
        fonts->fonts = grown;
        fonts->capacity = capacity;
    }
    fonts->fonts[fonts->count++] = desc;
}

static void prepareFont(fz_context *ctx, pdf_document *doc, pdf_obj *resources, pdf_obj *fontObj,
                        StandInFontHold *fonts, int *loaded)
{
    if (pdf_dict_get(ctx, fontObj, PDF_NAME(ToUnicode)))
        return;
    pdf_obj *subtype = pdf_dict_get(ctx, fontObj, PDF_NAME(Subtype));
    if ((pdf_name_eq(ctx, subtype, PDF_NAME(Type1)) || pdf_name_eq(ctx, subtype, PDF_NAME(TrueType)))
        && isDingbats(ctx, fontObj)) {
        pdf_font_desc *desc = NULL;
        fz_var(desc);
        ++*loaded;
        fz_try(ctx)
            desc = pdf_load_font(ctx, doc, resources, fontObj);
        fz_catch(ctx)
            return;
        if (desc && !desc->to_unicode && fillDingbats(ctx, desc))
            hold(ctx, fonts, desc);
        else if (desc)
            pdf_drop_font(ctx, desc);
        return;
    }
    if (!pdf_name_eq(ctx, subtype, PDF_NAME(Type0)))
        return;
    pdf_font_desc *desc = NULL;
    fz_var(desc);
    fz_try(ctx) {
        /* MuPDF refuses a CID font without a font descriptor and falls back to a one-byte font,
           which splits every two-byte code in two; a descriptor naming the font lets it load a
           substitute like the readers that accept such files. */
        pdf_obj *descendant = pdf_array_get(ctx, pdf_dict_get(ctx, fontObj, PDF_NAME(DescendantFonts)), 0);
        if (pdf_is_dict(ctx, descendant) && !pdf_dict_get(ctx, descendant, PDF_NAME(FontDescriptor))) {
            pdf_obj *descriptor = pdf_dict_put_dict(ctx, descendant, PDF_NAME(FontDescriptor), 4);
            pdf_dict_put(ctx, descriptor, PDF_NAME(Type), PDF_NAME(FontDescriptor));
            pdf_obj *name = pdf_dict_get(ctx, descendant, PDF_NAME(BaseFont));
            if (pdf_is_name(ctx, name))
                pdf_dict_put(ctx, descriptor, PDF_NAME(FontName), name);
            pdf_dict_put_int(ctx, descriptor, PDF_NAME(Flags), 32);
        }
        ++*loaded;
        desc = pdf_load_font(ctx, doc, resources, fontObj);
    }
    fz_catch(ctx)
        return;
    if (!desc)
        return;
    if (desc->to_unicode || desc->cid_to_ucs) {
        pdf_drop_font(ctx, desc);
        return;
    }
    fillCidToUnicode(ctx, desc);
    /* The font stays loaded until the page has run, so the store cannot drop the filled table and
       load the font afresh in between. */
    hold(ctx, fonts, desc);
}

/* A page's resources form a graph: form XObjects may share one resources dictionary, list the same
   form under many names, or refer back to their ancestors. Walking every path through it costs the
   number of paths, which grows exponentially with the nesting, so each object is taken once per page,
   breadth first: a resources dictionary is then met first at its least depth, and the dictionaries
   prepared are those within kMaxFormDepth forms of the page, as on any path walk. */
typedef struct ResourceWalk {
    fz_context *ctx;
    pdf_document *doc;
    StandInFontHold *fonts;
    int *seen;        /* a hash set of the object numbers of resources, forms and fonts already taken */
    int seenCapacity; /* a power of two, or 0 */
    int seenCount;
    pdf_obj **queue; /* resources still to prepare, each kept, with their depths */
    int *depths;
    int queueLength;
    int queueCapacity;
    int fontsLoaded;
} ResourceWalk;

/* Fonts loaded per page. A real page uses a few dozen at most; the cap keeps a file that lists
   many thousands of fonts from loading them all, and their Unicode tables, for one page. */
enum { kMaxLoadedFontsPerPage = 1024 };

/* Adds the object number (above 0) to the set, unless it is there; returns 1 when it was added. The set is sized
   by the objects a page meets, not by the file's objects, so that preparing a page of a large file costs what
   the page uses. Throws like any MuPDF call. */
static int addSeen(ResourceWalk *walk, int number)
{
    if (2 * (walk->seenCount + 1) > walk->seenCapacity) {
        int capacity = walk->seenCapacity ? 2 * walk->seenCapacity : 64;
        int *grown = fz_calloc(walk->ctx, (size_t)capacity, sizeof *grown);
        for (int i = 0; i < walk->seenCapacity; ++i) {
            int old = walk->seen[i];
            if (old) {
                unsigned slot = (unsigned)old * 2654435761u & (unsigned)(capacity - 1);
                while (grown[slot])
                    slot = (slot + 1) & (unsigned)(capacity - 1);
                grown[slot] = old;
            }
        }
        fz_free(walk->ctx, walk->seen);
        walk->seen = grown;
        walk->seenCapacity = capacity;
    }
    unsigned slot = (unsigned)number * 2654435761u & (unsigned)(walk->seenCapacity - 1);
    while (walk->seen[slot]) {
        if (walk->seen[slot] == number)
            return 0;
        slot = (slot + 1) & (unsigned)(walk->seenCapacity - 1);
    }
    walk->seen[slot] = number;
    ++walk->seenCount;
    return 1;
}

/* Returns 1 the first time an indirect object is met. Direct objects have one parent each, which
   is met once, so they need no record. Throws like any MuPDF call. */
static int isFirstMeeting(ResourceWalk *walk, pdf_obj *obj)
{
    if (!pdf_is_indirect(walk->ctx, obj))
        return 1;
    int number = pdf_to_num(walk->ctx, obj);
    if (number <= 0)
        return 1;
    return addSeen(walk, number);
}

static void enqueue(ResourceWalk *walk, pdf_obj *resources, int depth)
{
    if (walk->queueLength == walk->queueCapacity) {
        int capacity = walk->queueCapacity ? 2 * walk->queueCapacity : 16;
        walk->queue = fz_realloc(walk->ctx, walk->queue, (size_t)capacity * sizeof *walk->queue);
        walk->depths = fz_realloc(walk->ctx, walk->depths, (size_t)capacity * sizeof *walk->depths);
        walk->queueCapacity = capacity;
    }
    walk->queue[walk->queueLength] = pdf_keep_obj(walk->ctx, resources);
    walk->depths[walk->queueLength++] = depth;
}

/* Throws like any MuPDF call. */
static void prepareResources(ResourceWalk *walk, pdf_obj *resources, int depth)
{
    fz_context *ctx = walk->ctx;
    if (!pdf_is_dict(ctx, resources) || !isFirstMeeting(walk, resources))
        return;
    pdf_obj *fontDict = pdf_dict_get(ctx, resources, PDF_NAME(Font));
    int n = pdf_dict_len(ctx, fontDict);
    for (int i = 0; i < n && walk->fontsLoaded < kMaxLoadedFontsPerPage; ++i) {
        pdf_obj *font = pdf_dict_get_val(ctx, fontDict, i);
        if (pdf_is_dict(ctx, font) && isFirstMeeting(walk, font))
            prepareFont(ctx, walk->doc, resources, font, walk->fonts, &walk->fontsLoaded);
    }
    if (depth >= kMaxFormDepth)
        return;
    pdf_obj *xobjects = pdf_dict_get(ctx, resources, PDF_NAME(XObject));
    n = pdf_dict_len(ctx, xobjects);
    for (int i = 0; i < n; ++i) {
        pdf_obj *xobject = pdf_dict_get_val(ctx, xobjects, i);
        if (pdf_name_eq(ctx, pdf_dict_get(ctx, xobject, PDF_NAME(Subtype)), PDF_NAME(Form))
            && isFirstMeeting(walk, xobject))
            enqueue(walk, pdf_dict_get(ctx, xobject, PDF_NAME(Resources)), depth + 1);
    }
}

StandInFontHold *standInPrepareFonts(fz_context *ctx, fz_page *page)
{
    pdf_page *pdfPage = pdf_page_from_fz_page(ctx, page);
    if (!pdfPage)
        return NULL;
    StandInFontHold *fonts = calloc(1, sizeof *fonts);
    if (!fonts)
        return NULL;
    ResourceWalk walk = { ctx, pdfPage->doc, fonts, NULL, 0, 0, NULL, NULL, 0, 0, 0 };
    int next = 0;
    fz_var(next);
    fz_try(ctx) {
        enqueue(&walk, pdf_page_resources(ctx, pdfPage), 0);
    }
    fz_catch(ctx) {
    }
    /* A broken object ends the preparation of its resources dictionary, not of the others. */
    for (; next < walk.queueLength; ++next) {
        fz_try(ctx)
            prepareResources(&walk, walk.queue[next], walk.depths[next]);
        fz_catch(ctx) {
        }
    }
    for (int i = 0; i < walk.queueLength; ++i)
        pdf_drop_obj(ctx, walk.queue[i]);
    fz_free(ctx, walk.queue);
    fz_free(ctx, walk.depths);
    fz_free(ctx, walk.seen);
    return fonts;
}

void standInReleaseFonts(fz_context *ctx, StandInFontHold *fonts)
{
    if (!fonts)
        return;
    for (int i = 0; i < fonts->count; ++i)
        pdf_drop_font(ctx, fonts->fonts[i]);
    free(fonts->fonts);
    free(fonts);
}
