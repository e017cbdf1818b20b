/* PDFium's page text, built from MuPDF's structured text. */
#ifndef QUILLORY_PDFIUM_PAGE_TEXT_H
#define QUILLORY_PDFIUM_PAGE_TEXT_H

#include "stand_in.h"

/* Turns a structured text page into PDFium's UTF-16 page text, with the box of each unit; toUserSpace maps
   the structured text's coordinates to PDF user space. Returns 0 when memory runs out. */
int buildPageText(const fz_stext_page *page, fz_matrix toUserSpace, StandInTextPage *out);

/* The same, and for each unit the value charSources gives its character less one (the index of the object that
   drew it), -1 for the units the text page adds; the caller frees *unitSources. */
struct PointerMap;
int buildPageTextWithSources(const fz_stext_page *page, fz_matrix toUserSpace, const struct PointerMap *charSources,
                             StandInTextPage *out, int **unitSources);

#endif
