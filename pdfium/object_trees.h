/* Lookups in a document's name and number trees that stop at a depth no real tree reaches, so that a tree whose
   kids lead back to themselves ends the lookup instead of the program. */
#ifndef QUILLORY_PDFIUM_OBJECT_TREES_H
#define QUILLORY_PDFIUM_OBJECT_TREES_H

#include <mupdf/pdf.h>

/* The value under `key` in the number tree at `root`, or NULL. Throws as MuPDF does on a broken file. */
pdf_obj *standInLookupNumber(fz_context *ctx, pdf_obj *root, int key);
/* The value under the name or string `key` in the name tree at `root`, or NULL. */
pdf_obj *standInLookupName(fz_context *ctx, pdf_obj *root, pdf_obj *key);

#endif
