/* Internal declarations shared by the stand-in's translation units. */
#ifndef QUILLORY_PDFIUM_STAND_IN_H
#define QUILLORY_PDFIUM_STAND_IN_H

#include <mupdf/fitz.h>
#include <stdint.h>

#define FPDF_EXPORT __attribute__((visibility("default")))

/* The handles the C API hands out are pointers to these. */
typedef struct StandInDocument {
    fz_document *doc;
    int pageCount;
} StandInDocument;

typedef struct StandInPage {
    StandInDocument *document;
    fz_page *page;
} StandInPage;

typedef struct StandInTextPage {
    uint16_t *text;
    int count;
} StandInTextPage;

/* The one MuPDF context of the library, created by FPDF_InitLibrary (or on first use). */
fz_context *standInContext(void);

/* Fonts given Unicode values before a page runs (font_unicode.c), held until the page text is
   built. Either call accepts NULL. */
typedef struct StandInFontHold StandInFontHold;
StandInFontHold *standInPrepareFonts(fz_context *ctx, fz_page *page);
void standInReleaseFonts(fz_context *ctx, StandInFontHold *fonts);

/* Turns a structured text page into PDFium's UTF-16 page text. Returns 0 when memory runs out. */
int buildPageText(const fz_stext_page *page, StandInTextPage *out);

#endif
