/* Arabic and Persian write yeh with different letters that share their initial and medial glyphs: only
   the final and isolated forms tell them apart. A font whose map gives the shared glyph one of the two
   letters gives the wrong one in text of the other language, so that its words cannot be found. */
#ifndef QUILLORY_PDFIUM_SHARED_LETTER_FORMS_H
#define QUILLORY_PDFIUM_SHARED_LETTER_FORMS_H

#include <mupdf/fitz.h>
#include <stdint.h>

/* The yeh a page writes, as its final and isolated forms show. */
typedef enum PageYeh {
    kPageYehMixed, /* both, or neither: the shared forms stay as the fonts map them */
    kPageYehArabic,
    kPageYehFarsi,
} PageYeh;

/* Looks at the final and isolated forms of yeh on a page. A page that writes one of the two letters and
   hardly ever the other decides how the shared forms read. */
PageYeh pageYehOf(const fz_stext_page *page);

/* The character a presentation form of the page reads as. */
uint32_t readSharedLetterForm(PageYeh yeh, uint32_t c);

#endif
