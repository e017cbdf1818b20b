/* What the files of annotations, form fields and links share. */

#include "annotation_handle.h"

pdf_obj *standInPageAnnots(fz_context *ctx, StandInPage *page)
{
    pdf_page *pdfPage = page ? pdf_page_from_fz_page(ctx, page->page) : NULL;
    if (!pdfPage)
        return NULL;
    pdf_obj *annots = NULL;
    /* Any MuPDF error raised while reading the dictionary leaves annots null, so nothing escapes
       to the caller. */
    fz_try(ctx)
        annots = pdf_dict_get(ctx, pdfPage->obj, PDF_NAME(Annots));
    fz_catch(ctx)
        annots = NULL;
    /* An /Annots entry that is present but not an array also gives null. */
    return pdf_is_array(ctx, annots) ? annots : NULL;
}

unsigned long standInWriteWide(const char *utf8, FPDF_WCHAR *buffer, unsigned long buflen)
{
    if (!utf8)
        utf8 = "";
    /* A character beyond the basic plane takes two units, so the units never exceed the bytes. */
    unsigned long units = 0;
    for (const char *s = utf8; *s;) {
        int rune = 0;
        s += fz_chartorune(&rune, s);
        units += rune >= 0x10000 ? 2 : 1;
    }
    /* Two bytes per unit plus a two-byte NUL: "aé" is 2 units, so 6 bytes, and a single U+1F600 is
       also 2 units and 6 bytes. */
    const unsigned long needed = (units + 1) * 2;
    /* A null or short buffer gets nothing written, only the size, so a caller can ask for the size
       first and then call again. */
    if (!buffer || buflen < needed)
        return needed;
    unsigned char *out = (unsigned char *)buffer;
    for (const char *s = utf8; *s;) {
        int rune = 0;
        s += fz_chartorune(&rune, s);
        unsigned int first = (unsigned int)rune, second = 0;
        if (rune >= 0x10000) {
            /* For U+1F600: 0x1F600 - 0x10000 = 0xF600, so the high unit is 0xD800 + 0x3D = 0xD83D
               and the low unit is 0xDC00 + 0x200 = 0xDE00. */
            first = 0xD800 + (((unsigned int)rune - 0x10000) >> 10);
            second = 0xDC00 + (((unsigned int)rune - 0x10000) & 0x3FF);
        }
        *out++ = first & 0xFF;
        *out++ = first >> 8;
        /* A low surrogate is at least 0xDC00, so second is nonzero exactly when the pair was
           built. */
        if (second) {
            *out++ = second & 0xFF;
            *out++ = second >> 8;
        }
    }
    *out++ = 0;
    *out = 0;
    return needed;
}

int standInRectOf(fz_context *ctx, pdf_obj *array, FS_RECTF *rect)
{
    if (!rect || !pdf_is_array(ctx, array) || pdf_array_len(ctx, array) < 4)
        return 0;
    /* The corners come back normalised, so a /Rect written right to left still gives left ≤ right. */
    const fz_rect r = pdf_to_rect(ctx, array);
    rect->left = r.x0;
    rect->bottom = r.y0;
    rect->right = r.x1;
    rect->top = r.y1;
    return 1;
}

int standInQuadOf(fz_context *ctx, pdf_obj *array, size_t quadIndex, FS_QUADPOINTSF *quad)
{
    /* Each quadrilateral takes eight numbers, so an array of 17 holds two (indices 0 and 1) and
       the last number is ignored. */
    if (!quad || !pdf_is_array(ctx, array) || quadIndex >= (size_t)pdf_array_len(ctx, array) / 8)
        return 0;
    float v[8];
    for (int i = 0; i < 8; ++i)
        v[i] = pdf_array_get_real(ctx, array, (int)(quadIndex * 8) + i);
    quad->x1 = v[0];
    quad->y1 = v[1];
    quad->x2 = v[2];
    quad->y2 = v[3];
    quad->x3 = v[4];
    quad->y3 = v[5];
    quad->x4 = v[6];
    quad->y4 = v[7];
    return 1;
}
