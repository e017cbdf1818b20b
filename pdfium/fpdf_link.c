/* The link calls of PDFium's C API (fpdf_doc.h). A link is its annotation's dictionary, an action and a
   destination the dictionary and the array the document holds, as in PDFium. */

#include "annotation_handle.h"

#include <string.h>

/* Walks the page's Annots array from *startPos. When a Link annotation is found, its dictionary is
   stored in *linkAnnot and *startPos moves one past it, so repeated calls return each link once.
   The result is 0 when no link remains, when the start is negative, or when the array cannot be
   read. */
FPDF_EXPORT FPDF_BOOL FPDFLink_Enumerate(FPDF_PAGE page, int *startPos, FPDF_LINK *linkAnnot)
{
    fz_context *ctx = standInContext();
    pdf_obj *annots = ctx && startPos && linkAnnot ? standInPageAnnots(ctx, page) : NULL;
    if (!annots || *startPos < 0)
        return 0;
    int found = 0;
    fz_try(ctx) {
        /* The loop ends at the first match because of the found flag, so only one link is reported
           per call. */
        for (int i = *startPos, n = pdf_array_len(ctx, annots); i < n && !found; ++i) {
            pdf_obj *annot = pdf_array_get(ctx, annots, i);
            if (pdf_name_eq(ctx, pdf_dict_get(ctx, annot, PDF_NAME(Subtype)), PDF_NAME(Link))) {
                *startPos = i + 1;
                *linkAnnot = (FPDF_LINK)annot;
                found = 1;
            }
        }
    }
    fz_catch(ctx)
        found = 0;
    return found;
}

FPDF_EXPORT FPDF_BOOL FPDFLink_GetAnnotRect(FPDF_LINK link, FS_RECTF *rect)
{
    fz_context *ctx = standInContext();
    if (!link || !ctx)
        return 0;
    int ok = 0;
    /* Any error raised while the Rect is read makes the call return 0. */
    fz_try(ctx)
        ok = standInRectOf(ctx, pdf_dict_get(ctx, (pdf_obj *)link, PDF_NAME(Rect)), rect);
    fz_catch(ctx)
        ok = 0;
    return ok;
}

FPDF_EXPORT int FPDFLink_CountQuadPoints(FPDF_LINK link)
{
    fz_context *ctx = standInContext();
    if (!link || !ctx)
        return 0;
    int count = 0;
    fz_try(ctx) {
        pdf_obj *quads = pdf_dict_get(ctx, (pdf_obj *)link, PDF_NAME(QuadPoints));
        /* Each quadrilateral takes eight numbers, the x and y of four corners. The integer
           division drops an incomplete group at the end, so an array of 17 numbers counts as 2
           quadrilaterals. */
        count = pdf_is_array(ctx, quads) ? pdf_array_len(ctx, quads) / 8 : 0;
    }
    fz_catch(ctx)
        count = 0;
    return count;
}

FPDF_EXPORT FPDF_BOOL FPDFLink_GetQuadPoints(FPDF_LINK link, int quadIndex, FS_QUADPOINTSF *quadPoints)
{
    fz_context *ctx = standInContext();
    /* Negative indices are refused here, so the cast to size_t below cannot turn one into a huge
       index. */
    if (!link || !ctx || quadIndex < 0)
        return 0;
    int ok = 0;
    fz_try(ctx)
        ok =
            standInQuadOf(ctx, pdf_dict_get(ctx, (pdf_obj *)link, PDF_NAME(QuadPoints)), (size_t)quadIndex, quadPoints);
    fz_catch(ctx)
        ok = 0;
    return ok;
}

FPDF_EXPORT FPDF_ACTION FPDFLink_GetAction(FPDF_LINK link)
{
    fz_context *ctx = standInContext();
    if (!link || !ctx)
        return NULL;
    pdf_obj *action = NULL;
    fz_try(ctx)
        action = pdf_dict_get(ctx, (pdf_obj *)link, PDF_NAME(A));
    fz_catch(ctx)
        action = NULL;
    /* Only a dictionary counts as an action. A missing /A, or an /A of any other type, gives NULL. */
    return pdf_is_dict(ctx, action) ? (FPDF_ACTION)action : NULL;
}

FPDF_EXPORT unsigned long FPDFAction_GetType(FPDF_ACTION action)
{
    fz_context *ctx = standInContext();
    if (!action || !ctx)
        return PDFACTION_UNSUPPORTED;
    /* When /S is missing or cannot be read, type stays at a value that none of the comparisons
       below accept, so the result is PDFACTION_UNSUPPORTED. */
    const char *type = "";
    fz_try(ctx)
        type = pdf_to_name(ctx, pdf_dict_get(ctx, (pdf_obj *)action, PDF_NAME(S)));
    fz_catch(ctx)
        type = "";
    if (!strcmp(type, "GoTo"))
        return PDFACTION_GOTO;
    if (!strcmp(type, "GoToR"))
        return PDFACTION_REMOTEGOTO;
    if (!strcmp(type, "URI"))
        return PDFACTION_URI;
    if (!strcmp(type, "Launch"))
        return PDFACTION_LAUNCH;
    if (!strcmp(type, "GoToE"))
        return PDFACTION_EMBEDDEDGOTO;
    return PDFACTION_UNSUPPORTED;
}

/* The address's bytes as the file has them, after the catalog's base address where it is relative (no scheme). */
FPDF_EXPORT unsigned long FPDFAction_GetURIPath(FPDF_DOCUMENT document, FPDF_ACTION action, void *buffer,
                                                unsigned long buflen)
{
    fz_context *ctx = standInContext();
    /* Checking the type first also rejects a null action or a non-URI action before its dictionary
       is read. */
    if (!document || !ctx || FPDFAction_GetType(action) != PDFACTION_URI)
        return 0;
    const char *uri = NULL, *base = "";
    size_t uriLength = 0, baseLength = 0;
    fz_try(ctx) {
        pdf_obj *value = pdf_dict_get(ctx, (pdf_obj *)action, PDF_NAME(URI));
        uri = pdf_to_str_buf(ctx, value);
        uriLength = pdf_to_str_len(ctx, value);
        /* A URI without a colon has no scheme and is taken as relative, so the catalog's /URI
           /Base is placed in front of it. A URI that has a scheme is copied on its own. */
        if (!memchr(uri, ':', uriLength)) {
            pdf_document *doc = pdf_document_from_fz_document(ctx, document->doc);
            pdf_obj *baseValue = pdf_dict_getp(ctx, pdf_trailer(ctx, doc), "Root/URI/Base");
            base = pdf_to_str_buf(ctx, baseValue);
            baseLength = pdf_to_str_len(ctx, baseValue);
        }
    }
    fz_catch(ctx)
        return 0;
    /* The size counts the base, the URI and a terminating zero. For example, a 12-byte base and a
       9-byte URI need 22 bytes. The buffer is written only when it is large enough, and the size
       is returned in either case, so a caller can first ask with a null buffer. */
    const unsigned long needed = (unsigned long)(baseLength + uriLength + 1);
    if (buffer && buflen >= needed) {
        memcpy(buffer, base, baseLength);
        memcpy((char *)buffer + baseLength, uri, uriLength);
        ((char *)buffer)[baseLength + uriLength] = 0;
    }
    return needed;
}

/* A destination written out, by name (in the catalog's /Dests or its name tree), or a dictionary holding it in /D. */
static pdf_obj *resolvedDest(fz_context *ctx, pdf_document *doc, pdf_obj *dest)
{
    /* A name or string is looked up as a named destination. The lookup may give a dictionary, so
       the /D step comes after it. */
    if (pdf_is_name(ctx, dest) || pdf_is_string(ctx, dest))
        dest = pdf_lookup_dest(ctx, doc, dest);
    if (pdf_is_dict(ctx, dest))
        dest = pdf_dict_get(ctx, dest, PDF_NAME(D));
    /* Anything that does not end up as an array gives NULL, such as an unresolved name or a
       dictionary without /D. */
    return pdf_is_array(ctx, dest) ? dest : NULL;
}

FPDF_EXPORT FPDF_DEST FPDFLink_GetDest(FPDF_DOCUMENT document, FPDF_LINK link)
{
    fz_context *ctx = standInContext();
    if (!document || !link || !ctx)
        return NULL;
    pdf_obj *dest = NULL;
    fz_try(ctx) {
        pdf_document *doc = pdf_document_from_fz_document(ctx, document->doc);
        /* A /Dest on the link takes priority. The /D of a GoTo action is tried only when /Dest
           resolves to nothing, and other action types give no destination. */
        dest = resolvedDest(ctx, doc, pdf_dict_get(ctx, (pdf_obj *)link, PDF_NAME(Dest)));
        pdf_obj *action = pdf_dict_get(ctx, (pdf_obj *)link, PDF_NAME(A));
        if (!dest && pdf_name_eq(ctx, pdf_dict_get(ctx, action, PDF_NAME(S)), PDF_NAME(GoTo)))
            dest = resolvedDest(ctx, doc, pdf_dict_get(ctx, action, PDF_NAME(D)));
    }
    fz_catch(ctx)
        dest = NULL;
    return (FPDF_DEST)dest;
}
