/* The structures behind the C API's handles, and the helpers of stand_in.c that every file of the library may
   call. What one file offers another has a header of its own. */
#ifndef QUILLORY_PDFIUM_STAND_IN_H
#define QUILLORY_PDFIUM_STAND_IN_H

#include "pdfium/fpdf_api.h"

#include <mupdf/fitz.h>
#include <stdint.h>

/* Where a unit of the page text comes from: its character's box and origin in PDF user space, and the
   font size. Units the text page adds itself (spaces at word gaps, line breaks) are marked generated. */
typedef struct StandInCharBox {
    float left, bottom, right, top;
    float originX, originY;
    float fontSize;
    int generated;
    fz_font *font; /* kept by the text page's list of fonts (font_info.c); NULL for generated units */
} StandInCharBox;

/* The structures behind the C API's handles, which the public header leaves incomplete. A handle
   is a pointer to one of these, so the functions use it without a cast. */
typedef struct fpdf_document_t__ {
    fz_document *doc;
    int pageCount;
    int pageMap;        /* the engine's page map was built and is dropped with the document */
    int mapLookupKeeps; /* a page found through the map keeps a reference that nobody drops */
    /* The text page of the page object whose text page was loaded last, shared with its holders (fpdf_text.c). */
    int lastTextObject;
    struct fpdf_textpage_t__ *lastTextPage;
} StandInDocument;

/* A marked-content sequence that objects are drawn in: its tag, its number (MCID, -1 for none) and the sequence
   it lies in. The run for marks makes them (marked_content.c); they go with the page's objects. */
typedef struct fpdf_pageobjectmark_t__ {
    struct fpdf_pageobjectmark_t__ *outer;
    struct fpdf_pageobjectmark_t__ *nextMade;
    int depth; /* 1 for an outermost sequence */
    int mcid;
    char tag[];
} StandInMark;

/* An object of a page's content: its type (FPDF_PAGEOBJ_*) and its box in PDF user space. A text object's box is
   measured when first asked for, from its text kept until then, as measuring glyphs costs more than running the
   page. */
typedef struct fpdf_pageobject_t__ {
    struct fpdf_page_t__ *page;
    int type;
    float left, bottom, right, top;
    fz_text *text;
    fz_matrix ctm;
    fz_stroke_state *stroke;
    /* The innermost marked-content sequence the object is drawn in; NULL for none or until the page has run for
       its marks (marked_content.c). */
    StandInMark *mark;
} StandInPageObject;

typedef struct fpdf_page_t__ {
    StandInDocument *document;
    /* The page's content alone; MuPDF's whole page, with its annotations, is loaded when the page is drawn. */
    fz_page *page;
    fz_page *drawn;
    /* The page's objects, listed when first asked for (fpdf_edit.c); freed with the page. */
    StandInPageObject *objects;
    int objectCount;
    int objectsListed;
    int objectsMarked;
    StandInMark *marks; /* all sequences of the run for marks */
    fz_matrix toUserSpace;
} StandInPage;

/* The one MuPDF context of the library, created by FPDF_InitLibrary (or on first use), and dropped by
   FPDF_DestroyLibrary. */
fz_context *standInContext(void);
void standInDropContext(void);

/* The map from MuPDF's page space (y downwards, the page's rotation applied) to PDF user space. */
fz_matrix standInUserSpaceOf(fz_context *ctx, fz_page *page);

/* MuPDF's whole page, loaded when first asked for (the content page when it cannot be). */
fz_page *standInDrawnPage(fz_context *ctx, StandInPage *page);

/* Frees the page's list of objects. */
void standInDropPageObjects(StandInPage *page);

/* A text page never changes once built, so one page listed many times shares it: it goes with its last holder. */
typedef struct fpdf_textpage_t__ {
    uint16_t *text;
    StandInCharBox *boxes; /* one for each unit of text */
    int count;
    int holders;
    /* The page that loaded the text page last, whose objects FPDFText_GetTextObject gives; and for each unit the
       index of the object that draws it (-1 for a unit of the text page's own), found when first asked for. */
    struct fpdf_page_t__ *page;
    int *objectOf;
    fz_font **fonts; /* each font of the boxes, kept once */
    int *fontFlags;  /* the flags of each font's descriptor, as FPDFText_GetFontInfo gives them */
    int fontCount;
} StandInTextPage;

/* Keeps the fonts the text page's boxes point to, past the structured text they come from; 0 when memory ran out,
   and the boxes then point to no font. */
int standInKeepTextFonts(fz_context *ctx, StandInTextPage *textPage);

/* Lets go of a text page; the last holder frees it. Accepts NULL. */
void standInReleaseTextPage(StandInTextPage *textPage);

#endif
