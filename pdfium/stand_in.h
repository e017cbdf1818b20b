/* Internal declarations shared by the stand-in's translation units. */
#ifndef QUILLORY_PDFIUM_STAND_IN_H
#define QUILLORY_PDFIUM_STAND_IN_H

#include "pdfium/fpdf_api.h"

#include <mupdf/fitz.h>
#include <stdint.h>

/* The structures behind the C API's handles, which the public header leaves incomplete. A handle
   is a pointer to one of these, so the functions use it without a cast. */
typedef struct fpdf_document_t__ {
    fz_document *doc;
    int pageCount;
    int pageMap;        /* the engine's page map was built and is dropped with the document */
    int mapLookupKeeps; /* a page found through the map keeps a reference that nobody drops */
    /* The text of the page object whose text page was loaded last (fpdf_text.c). */
    int lastTextObject;
    uint16_t *lastText;
    int lastTextCount;
} StandInDocument;

typedef struct fpdf_page_t__ {
    StandInDocument *document;
    fz_page *page;
} StandInPage;

typedef struct fpdf_textpage_t__ {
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
