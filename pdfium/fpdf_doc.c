/* The outline functions of PDFium's C API, read from the document's objects. A bookmark is its outline item's
   dictionary and a destination its array, both owned by the document. */

#include "stand_in.h"

#include "object_trees.h"
#include "utf16_string.h"

#include <mupdf/pdf.h>
#include <string.h>

static pdf_document *pdfOf(fz_context *ctx, FPDF_DOCUMENT document)
{
    StandInDocument *d = document;
    return d && ctx ? pdf_document_from_fz_document(ctx, d->doc) : NULL;
}

static pdf_obj *dictOrNull(fz_context *ctx, pdf_obj *obj)
{
    return pdf_is_dict(ctx, obj) ? pdf_resolve_indirect(ctx, obj) : NULL;
}

FPDF_EXPORT FPDF_BOOKMARK FPDFBookmark_GetFirstChild(FPDF_DOCUMENT document, FPDF_BOOKMARK bookmark)
{
    fz_context *ctx = standInContext();
    pdf_document *doc = pdfOf(ctx, document);
    if (!doc)
        return NULL;
    pdf_obj *child = NULL;
    fz_try(ctx) {
        pdf_obj *parent = bookmark
            ? (pdf_obj *)bookmark
            : pdf_dict_get(ctx, pdf_dict_get(ctx, pdf_trailer(ctx, doc), PDF_NAME(Root)), PDF_NAME(Outlines));
        child = dictOrNull(ctx, pdf_dict_get(ctx, parent, PDF_NAME(First)));
    }
    fz_catch(ctx)
        child = NULL;
    return (FPDF_BOOKMARK)child;
}

FPDF_EXPORT FPDF_BOOKMARK FPDFBookmark_GetNextSibling(FPDF_DOCUMENT document, FPDF_BOOKMARK bookmark)
{
    fz_context *ctx = standInContext();
    if (!pdfOf(ctx, document) || !bookmark)
        return NULL;
    pdf_obj *next = NULL;
    fz_try(ctx)
        next = dictOrNull(ctx, pdf_dict_get(ctx, (pdf_obj *)bookmark, PDF_NAME(Next)));
    fz_catch(ctx)
        next = NULL;
    /* An item that is its own next would hold every reader in place. */
    return next == (pdf_obj *)bookmark ? NULL : (FPDF_BOOKMARK)next;
}

FPDF_EXPORT unsigned long FPDFBookmark_GetTitle(FPDF_BOOKMARK bookmark, void *buffer, unsigned long buflen)
{
    fz_context *ctx = standInContext();
    if (!ctx || !bookmark)
        return 0;
    unsigned long length = 0;
    fz_try(ctx) {
        const char *title = pdf_dict_get_text_string(ctx, (pdf_obj *)bookmark, PDF_NAME(Title));
        /* Line breaks and tabs of a title read as spaces, as a title is one line. */
        length = standInWriteUtf16(title, 1, buffer, buflen);
    }
    fz_catch(ctx)
        length = 0;
    return length;
}

/* A destination given by name, looked up in the name tree of destinations and in the older dictionary of them;
   a named destination may be a dictionary holding the array. */
static pdf_obj *namedDestination(fz_context *ctx, pdf_document *doc, pdf_obj *name)
{
    pdf_obj *root = pdf_dict_get(ctx, pdf_trailer(ctx, doc), PDF_NAME(Root));
    pdf_obj *found =
        standInLookupName(ctx, pdf_dict_get(ctx, pdf_dict_get(ctx, root, PDF_NAME(Names)), PDF_NAME(Dests)), name);
    if (!found && pdf_is_name(ctx, name))
        found = pdf_dict_get(ctx, pdf_dict_get(ctx, root, PDF_NAME(Dests)), name);
    if (!found && pdf_is_string(ctx, name))
        found = pdf_dict_gets(ctx, pdf_dict_get(ctx, root, PDF_NAME(Dests)), pdf_to_str_buf(ctx, name));
    if (pdf_is_dict(ctx, found))
        found = pdf_dict_get(ctx, found, PDF_NAME(D));
    return found;
}

static pdf_obj *destinationArray(fz_context *ctx, pdf_document *doc, pdf_obj *dest)
{
    if (pdf_is_name(ctx, dest) || pdf_is_string(ctx, dest))
        dest = namedDestination(ctx, doc, dest);
    return pdf_is_array(ctx, dest) ? pdf_resolve_indirect(ctx, dest) : NULL;
}

FPDF_EXPORT FPDF_DEST FPDFBookmark_GetDest(FPDF_DOCUMENT document, FPDF_BOOKMARK bookmark)
{
    fz_context *ctx = standInContext();
    pdf_document *doc = pdfOf(ctx, document);
    if (!doc || !bookmark)
        return NULL;
    pdf_obj *dest = NULL;
    fz_try(ctx) {
        pdf_obj *item = (pdf_obj *)bookmark;
        dest = destinationArray(ctx, doc, pdf_dict_get(ctx, item, PDF_NAME(Dest)));
        if (!dest) {
            pdf_obj *action = pdf_dict_get(ctx, item, PDF_NAME(A));
            pdf_obj *kind = pdf_dict_get(ctx, action, PDF_NAME(S));
            if (pdf_name_eq(ctx, kind, PDF_NAME(GoTo)) || pdf_name_eq(ctx, kind, PDF_NAME(GoToR))
                || !strcmp(pdf_to_name(ctx, kind), "GoToE"))
                dest = destinationArray(ctx, doc, pdf_dict_get(ctx, action, PDF_NAME(D)));
        }
    }
    fz_catch(ctx)
        dest = NULL;
    return (FPDF_DEST)dest;
}

FPDF_EXPORT int FPDFDest_GetDestPageIndex(FPDF_DOCUMENT document, FPDF_DEST dest)
{
    fz_context *ctx = standInContext();
    pdf_document *doc = pdfOf(ctx, document);
    if (!doc || !dest)
        return -1;
    int index = -1;
    fz_try(ctx) {
        pdf_obj *page = pdf_array_get(ctx, (pdf_obj *)dest, 0);
        /* A destination in another file gives its page by number. */
        if (pdf_is_int(ctx, page))
            index = pdf_to_int(ctx, page);
        else if (pdf_is_dict(ctx, page))
            index = pdf_lookup_page_number(ctx, doc, page);
    }
    fz_catch(ctx)
        index = -1;
    return index;
}

FPDF_EXPORT FPDF_BOOL FPDFDest_GetLocationInPage(FPDF_DEST dest, FPDF_BOOL *hasXVal, FPDF_BOOL *hasYVal,
                                                 FPDF_BOOL *hasZoomVal, FS_FLOAT *x, FS_FLOAT *y, FS_FLOAT *zoom)
{
    fz_context *ctx = standInContext();
    if (!ctx || !dest || !hasXVal || !hasYVal || !hasZoomVal || !x || !y || !zoom)
        return 0;
    *hasXVal = *hasYVal = *hasZoomVal = 0;
    pdf_obj *array = (pdf_obj *)dest;
    /* Only a destination of a point and a zoom (XYZ) gives a location; the fitting kinds give a page's part. */
    if (pdf_array_len(ctx, array) < 5 || !pdf_name_eq(ctx, pdf_array_get(ctx, array, 1), PDF_NAME(XYZ)))
        return 0;
    pdf_obj *numbers[3] = { pdf_array_get(ctx, array, 2), pdf_array_get(ctx, array, 3), pdf_array_get(ctx, array, 4) };
    FPDF_BOOL *has[3] = { hasXVal, hasYVal, hasZoomVal };
    FS_FLOAT *values[3] = { x, y, zoom };
    for (int i = 0; i < 3; ++i) {
        *has[i] = pdf_is_number(ctx, numbers[i]);
        if (*has[i])
            *values[i] = pdf_to_real(ctx, numbers[i]);
    }
    /* A zoom of 0 keeps the viewer's, as a null one does. */
    if (*hasZoomVal && *zoom == 0)
        *hasZoomVal = 0;
    return 1;
}
