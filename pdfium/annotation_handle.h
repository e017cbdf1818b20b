/* The structures behind the annotation and form handles, and what the files of annotations, form fields and links
   share: a page's annotation dictionaries and PDFium's way of handing out strings. */
#ifndef QUILLORY_PDFIUM_ANNOTATION_HANDLE_H
#define QUILLORY_PDFIUM_ANNOTATION_HANDLE_H

#include "stand_in.h"

#include <mupdf/pdf.h>

/* An annotation of a page: its dictionary, which the document keeps, so the handle owns nothing but itself. A link
   (FPDF_LINK), an action (FPDF_ACTION) and a destination (FPDF_DEST) are the document's dictionaries and arrays
   themselves, as in PDFium, valid while the document is open. */
typedef struct fpdf_annotation_t__ {
    StandInPage *page;
    pdf_obj *dict;
} StandInAnnotation;

typedef struct fpdf_form_handle_t__ {
    StandInDocument *document;
} StandInForm;

/* The page's /Annots array, null for a page without one. Never throws. */
pdf_obj *standInPageAnnots(fz_context *ctx, StandInPage *page);

/* Writes UTF-8 text as PDFium gives strings: UTF-16LE ending in a NUL, only when buflen holds it all; returns the
   bytes it needs. Null text is the empty string. */
unsigned long standInWriteWide(const char *utf8, FPDF_WCHAR *buffer, unsigned long buflen);

/* The rectangle of a /Rect array, normalised; 0 when the array has no four numbers. */
int standInRectOf(fz_context *ctx, pdf_obj *array, FS_RECTF *rect);

/* The quadrilateral quadIndex of a /QuadPoints array; 0 when it has none there. */
int standInQuadOf(fz_context *ctx, pdf_obj *array, size_t quadIndex, FS_QUADPOINTSF *quad);

#endif
