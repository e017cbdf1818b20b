/* The annotation calls of PDFium's C API (fpdf_annot.h) on the annotation dictionaries of a page. They read the
   dictionaries alone, not MuPDF's annotations, so a page's content stays all that loading it costs. */

#include "annotation_handle.h"

#include <stdlib.h>
#include <string.h>

/* PDFium's subtypes by their number (FPDF_ANNOT_*). */
static const char *const kSubtypeNames[] = {
    "",          "Text",    "Link",      "FreeText",  "Line",        "Square",
    "Circle",    "Polygon", "PolyLine",  "Highlight", "Underline",   "Squiggly",
    "StrikeOut", "Stamp",   "Caret",     "Ink",       "Popup",       "FileAttachment",
    "Sound",     "Movie",   "Widget",    "Screen",    "PrinterMark", "TrapNet",
    "Watermark", "3D",      "RichMedia", "XFAWidget", "Redact",
};

/* Returns -1 only for a missing page or context, and 0 when standInPageAnnots gives no array, so a
   caller can tell a failure from a page without annotations. */
FPDF_EXPORT int FPDFPage_GetAnnotCount(FPDF_PAGE page)
{
    fz_context *ctx = standInContext();
    if (!page || !ctx)
        return -1;
    pdf_obj *annots = standInPageAnnots(ctx, page);
    return annots ? pdf_array_len(ctx, annots) : 0;
}

/* The handle keeps the page and a pointer to the dictionary taken from the page's annotation
   array; pdf_keep_obj is not called, so the handle relies on that array still holding the
   dictionary. */
FPDF_EXPORT FPDF_ANNOTATION FPDFPage_GetAnnot(FPDF_PAGE page, int index)
{
    fz_context *ctx = standInContext();
    pdf_obj *annots = ctx ? standInPageAnnots(ctx, page) : NULL;
    if (!annots || index < 0 || index >= pdf_array_len(ctx, annots))
        return NULL;
    pdf_obj *dict = NULL;
    fz_try(ctx)
        dict = pdf_array_get(ctx, annots, index);
    fz_catch(ctx)
        dict = NULL;
    /* An array entry that is not a dictionary, such as a null or a number, gives NULL rather than
       a handle. */
    if (!pdf_is_dict(ctx, dict))
        return NULL;
    /* A failed allocation gives NULL, as a bad index does; FPDFPage_CloseAnnot releases the handle
       with free, so the two must stay paired with malloc. */
    StandInAnnotation *annot = malloc(sizeof *annot);
    if (annot) {
        annot->page = page;
        annot->dict = dict;
    }
    return annot;
}

FPDF_EXPORT void FPDFPage_CloseAnnot(FPDF_ANNOTATION annot)
{
    free(annot);
}

/* The result is the place of the /Subtype name in kSubtypeNames, so /Highlight gives 9. */
FPDF_EXPORT FPDF_ANNOTATION_SUBTYPE FPDFAnnot_GetSubtype(FPDF_ANNOTATION annot)
{
    fz_context *ctx = standInContext();
    if (!annot || !ctx)
        return FPDF_ANNOT_UNKNOWN;
    const char *name = NULL;
    fz_try(ctx)
        name = pdf_to_name(ctx, pdf_dict_get(ctx, annot->dict, PDF_NAME(Subtype)));
    fz_catch(ctx)
        name = NULL;
    /* A missing /Subtype reads as an empty name and gives FPDF_ANNOT_UNKNOWN. */
    if (!name || !*name)
        return FPDF_ANNOT_UNKNOWN;
    /* The search starts at 1, so the empty entry at 0 can never match. */
    for (int i = 1; i < (int)(sizeof kSubtypeNames / sizeof *kSubtypeNames); ++i)
        if (!strcmp(name, kSubtypeNames[i]))
            return i;
    return FPDF_ANNOT_UNKNOWN;
}

FPDF_EXPORT FPDF_BOOL FPDFAnnot_GetRect(FPDF_ANNOTATION annot, FS_RECTF *rect)
{
    fz_context *ctx = standInContext();
    if (!annot || !ctx || !rect)
        return 0;
    int ok = 0;
    fz_try(ctx)
        ok = standInRectOf(ctx, pdf_dict_get(ctx, annot->dict, PDF_NAME(Rect)), rect);
    fz_catch(ctx)
        ok = 0;
    return ok;
}

/* The key is looked up as a raw dictionary key: a string value is decoded as text, a name gives
   its bare name, and any other value or a missing key passes empty text to standInWriteWide. */
FPDF_EXPORT unsigned long FPDFAnnot_GetStringValue(FPDF_ANNOTATION annot, FPDF_BYTESTRING key, FPDF_WCHAR *buffer,
                                                   unsigned long buflen)
{
    fz_context *ctx = standInContext();
    if (!annot || !ctx || !key)
        return 0;
    const char *text = "";
    fz_try(ctx) {
        pdf_obj *value = pdf_dict_gets(ctx, annot->dict, key);
        if (pdf_is_string(ctx, value))
            text = pdf_to_text_string(ctx, value);
        else if (pdf_is_name(ctx, value))
            text = pdf_to_name(ctx, value);
    }
    fz_catch(ctx)
        text = "";
    return standInWriteWide(text, buffer, buflen);
}

/* Each quadrilateral takes eight numbers, so leftover numbers are dropped: an array of 18 numbers
   counts 2. */
FPDF_EXPORT size_t FPDFAnnot_CountAttachmentPoints(FPDF_ANNOTATION annot)
{
    fz_context *ctx = standInContext();
    if (!annot || !ctx)
        return 0;
    size_t count = 0;
    fz_try(ctx) {
        pdf_obj *quads = pdf_dict_get(ctx, annot->dict, PDF_NAME(QuadPoints));
        count = pdf_is_array(ctx, quads) ? (size_t)pdf_array_len(ctx, quads) / 8 : 0;
    }
    fz_catch(ctx)
        count = 0;
    return count;
}

/* Reads from the same /QuadPoints array that FPDFAnnot_CountAttachmentPoints counts. */
FPDF_EXPORT FPDF_BOOL FPDFAnnot_GetAttachmentPoints(FPDF_ANNOTATION annot, size_t quadIndex, FS_QUADPOINTSF *quadPoints)
{
    fz_context *ctx = standInContext();
    if (!annot || !ctx)
        return 0;
    int ok = 0;
    fz_try(ctx)
        ok = standInQuadOf(ctx, pdf_dict_get(ctx, annot->dict, PDF_NAME(QuadPoints)), quadIndex, quadPoints);
    fz_catch(ctx)
        ok = 0;
    return ok;
}

/* A NULL handle comes back from FPDFAnnot_GetSubtype as unknown, so the dictionary is read only
   for a Link annotation, whose link handle is that dictionary itself. */
FPDF_EXPORT FPDF_LINK FPDFAnnot_GetLink(FPDF_ANNOTATION annot)
{
    if (FPDFAnnot_GetSubtype(annot) != FPDF_ANNOT_LINK)
        return NULL;
    return (FPDF_LINK)annot->dict;
}
