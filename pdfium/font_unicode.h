/* Unicode for composite fonts that give MuPDF none, filled into their tables before a page runs. */
#ifndef QUILLORY_PDFIUM_FONT_UNICODE_H
#define QUILLORY_PDFIUM_FONT_UNICODE_H

#include <mupdf/fitz.h>

/* Fonts given Unicode values before a page runs, held until the page text is built. Either call accepts NULL. */
typedef struct StandInFontHold StandInFontHold;
StandInFontHold *standInPrepareFonts(fz_context *ctx, fz_page *page);
void standInReleaseFonts(fz_context *ctx, StandInFontHold *fonts);

#endif
