/* The font of a character of the page text: its name, the flags of its font descriptor and its weight. MuPDF
   keeps of a font what its descriptor and its font program say (fixed pitch, italic, bold); a font that says
   nothing (the standard 14 fonts have no descriptor) is judged by its name, as PDFium does. */

#include "stand_in.h"

#include <stdlib.h>
#include <string.h>
#include <strings.h>

/* The flags of a PDF font descriptor. */
enum { kFixedPitch = 1, kSerif = 2, kItalic = 64, kForceBold = 262144 };

enum { kNormalWeight = 400, kBoldWeight = 700 };

static int descriptorFlags(fz_context *ctx, fz_font *font);

int standInKeepTextFonts(fz_context *ctx, StandInTextPage *textPage)
{
    fz_font *last = NULL;
    for (int i = 0; i < textPage->count; ++i) {
        fz_font *font = textPage->boxes[i].font;
        if (!font || font == last)
            continue;
        last = font;
        int known = 0;
        for (int f = 0; f < textPage->fontCount && !known; ++f)
            known = textPage->fonts[f] == font;
        if (known)
            continue;
        fz_font **grown = realloc(textPage->fonts, (size_t)(textPage->fontCount + 1) * sizeof *grown);
        if (grown)
            textPage->fonts = grown;
        int *grownFlags =
            grown ? realloc(textPage->fontFlags, (size_t)(textPage->fontCount + 1) * sizeof *grownFlags) : NULL;
        if (!grownFlags) {
            for (int j = 0; j < textPage->count; ++j)
                textPage->boxes[j].font = NULL;
            return 0;
        }
        textPage->fontFlags = grownFlags;
        /* A font's names are read once a page, not once a character. */
        textPage->fontFlags[textPage->fontCount] = descriptorFlags(ctx, font);
        textPage->fonts[textPage->fontCount++] = fz_keep_font(ctx, font);
    }
    return 1;
}

static fz_font *fontAt(FPDF_TEXTPAGE textPage, int index)
{
    const StandInTextPage *tp = textPage;
    return tp && index >= 0 && index < tp->count ? tp->boxes[index].font : NULL;
}

static int flagsOf(FPDF_TEXTPAGE textPage, fz_font *font)
{
    const StandInTextPage *tp = textPage;
    for (int f = 0; f < tp->fontCount; ++f) {
        if (tp->fonts[f] == font)
            return tp->fontFlags[f];
    }
    return 0;
}

/* The name without the six letters and plus sign of a subset. */
static const char *baseName(fz_context *ctx, fz_font *font)
{
    const char *name = fz_font_name(ctx, font);
    if (!name)
        return "";
    if (strlen(name) > 7 && name[6] == '+')
        return name + 7;
    return name;
}

static int nameHas(const char *name, const char *word)
{
    /* Font names spell their styles in any case: "Arial,BoldItalic", "CMBX10" aside, "times-bold". */
    const size_t length = strlen(word);
    for (const char *at = name; *at; ++at) {
        if (strncasecmp(at, word, length) == 0)
            return 1;
    }
    return 0;
}

static int isBold(fz_context *ctx, fz_font *font, const char *name)
{
    return fz_font_is_bold(ctx, font) || nameHas(name, "Bold") || nameHas(name, "Black") || nameHas(name, "Heavy")
        || nameHas(name, "Semibold") || nameHas(name, "Demi");
}

static int descriptorFlags(fz_context *ctx, fz_font *font)
{
    const char *name = baseName(ctx, font);
    int flags = 0;
    if (fz_font_is_monospaced(ctx, font) || nameHas(name, "Courier") || nameHas(name, "Mono"))
        flags |= kFixedPitch;
    if (fz_font_is_serif(ctx, font))
        flags |= kSerif;
    if (fz_font_is_italic(ctx, font) || nameHas(name, "Italic") || nameHas(name, "Oblique"))
        flags |= kItalic;
    if (isBold(ctx, font, name))
        flags |= kForceBold;
    return flags;
}

FPDF_EXPORT unsigned long FPDFText_GetFontInfo(FPDF_TEXTPAGE textPage, int index, void *buffer, unsigned long length,
                                               int *flags)
{
    fz_context *ctx = standInContext();
    fz_font *font = fontAt(textPage, index);
    if (!font || !ctx)
        return 0;
    const char *name = baseName(ctx, font);
    const unsigned long needed = (unsigned long)strlen(name) + 1;
    if (buffer && length >= needed)
        memcpy(buffer, name, needed);
    if (flags)
        *flags = flagsOf(textPage, font);
    return needed;
}

FPDF_EXPORT int FPDFText_GetFontWeight(FPDF_TEXTPAGE textPage, int index)
{
    fz_context *ctx = standInContext();
    fz_font *font = fontAt(textPage, index);
    if (!font || !ctx)
        return -1;
    return (flagsOf(textPage, font) & kForceBold) ? kBoldWeight : kNormalWeight;
}
