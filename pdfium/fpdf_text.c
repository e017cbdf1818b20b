/* Text page functions of PDFium's C API. The whole page text is built once when the text page is
   loaded, so counting and copying are plain array operations. */

#include "stand_in.h"

#include "font_unicode.h"
#include "object_lister.h"
#include "page_text.h"

#include <mupdf/pdf.h>
#include <stdlib.h>
#include <string.h>

/* Text is extracted in the order of the content stream, as PDFium does; MuPDF still inserts spaces
   at word gaps that the PDF leaves without a space character. Ligatures come out as their letters. */
static const fz_stext_options kTextOptions = { 0 };

/* A page tree may list one page object many times, each listing a page of its own with the same text. The
   text of the page object read last is kept, so that a file listing a heavy page a million times runs its
   content once, not a million times. Returns 0 for a page that is no object of its own. */
static int pageObjectNumber(fz_context *ctx, fz_page *page)
{
    pdf_page *pdfPage = pdf_page_from_fz_page(ctx, page);
    if (!pdfPage)
        return 0;
    if (pdf_is_indirect(ctx, pdfPage->obj))
        return pdf_to_num(ctx, pdfPage->obj);
    /* The page map hands out the page dictionary itself. It is an object of its own when the document's
       object under the number it belongs to is that very dictionary, and not one in a list of pages. */
    int number = pdf_obj_parent_num(ctx, pdfPage->obj);
    int own = 0;
    fz_var(own);
    fz_try(ctx) {
        pdf_obj *object = pdf_load_object(ctx, pdfPage->doc, number);
        own = object == pdfPage->obj;
        pdf_drop_obj(ctx, object);
    }
    fz_catch(ctx)
        own = 0;
    return own ? number : 0;
}

static StandInTextPage *keptBy(StandInTextPage *textPage)
{
    ++textPage->holders;
    return textPage;
}

static void keepAsLastText(StandInDocument *doc, int object, StandInTextPage *textPage)
{
    standInReleaseTextPage(doc->lastTextPage);
    doc->lastTextPage = keptBy(textPage);
    doc->lastTextObject = object;
}

FPDF_EXPORT FPDF_TEXTPAGE FPDFText_LoadPage(FPDF_PAGE page)
{
    StandInPage *p = page;
    fz_context *ctx = standInContext();
    if (!p || !ctx)
        return NULL;
    const int object = pageObjectNumber(ctx, p->page);
    if (object > 0 && object == p->document->lastTextObject && p->document->lastTextPage) {
        p->document->lastTextPage->page = p;
        return keptBy(p->document->lastTextPage);
    }

    fz_stext_page *stext = NULL;
    fz_device *device = NULL;
    fz_device *lister = NULL;
    StandInFontHold *fonts = standInPrepareFonts(ctx, p->page);
    fz_var(stext);
    fz_var(device);
    fz_var(lister);
    fz_try(ctx) {
        /* Text outside the crop box stays: PDFium does not clip the text it hands out. */
        stext = fz_new_stext_page(ctx, fz_bound_page(ctx, p->page));
        device = fz_new_stext_device(ctx, stext, &kTextOptions);
        /* The same run lists the page's objects, where they are not listed yet. */
        if (!p->objectsListed)
            lister = standInNewObjectLister(ctx, p, device);
        /* Only the page content counts; PDFium's text page ignores annotation appearances. A
           content stream that breaks off still yields the text read before the damage. */
        fz_try(ctx)
            fz_run_page_contents(ctx, p->page, lister ? lister : device, fz_identity, NULL);
        fz_catch(ctx) {
        }
        if (lister) {
            fz_close_device(ctx, lister);
            standInKeepListedObjects(ctx, lister);
        } else {
            fz_close_device(ctx, device);
        }
    }
    fz_always(ctx) {
        fz_drop_device(ctx, lister);
        fz_drop_device(ctx, device);
        standInReleaseFonts(ctx, fonts);
    }
    fz_catch(ctx) {
        fz_drop_stext_page(ctx, stext);
        return NULL;
    }

    StandInTextPage *result = calloc(1, sizeof *result);
    if (result) {
        result->holders = 1;
        result->page = p;
    }
    if (result
        && (!buildPageText(stext, standInUserSpaceOf(ctx, p->page), result) || !standInKeepTextFonts(ctx, result))) {
        standInReleaseTextPage(result);
        result = NULL;
    }
    fz_drop_stext_page(ctx, stext);
    if (result && object > 0)
        keepAsLastText(p->document, object, result);
    return result;
}

FPDF_EXPORT void FPDFText_ClosePage(FPDF_TEXTPAGE textPage)
{
    standInReleaseTextPage(textPage);
}

FPDF_EXPORT int FPDFText_CountChars(FPDF_TEXTPAGE textPage)
{
    const StandInTextPage *tp = textPage;
    return tp ? tp->count : -1;
}

FPDF_EXPORT int FPDFText_GetText(FPDF_TEXTPAGE textPage, int startIndex, int count, unsigned short *result)
{
    const StandInTextPage *tp = textPage;
    if (!tp || !result || startIndex < 0 || count < 0 || startIndex >= tp->count)
        return 0;
    int available = tp->count - startIndex;
    if (count > available)
        count = available;
    memcpy(result, tp->text + startIndex, (size_t)count * sizeof *result);
    result[count] = 0;
    return count + 1;
}

/* The character's box, or NULL for an index out of bounds. */
static const StandInCharBox *boxAt(FPDF_TEXTPAGE textPage, int index)
{
    const StandInTextPage *tp = textPage;
    return tp && index >= 0 && index < tp->count ? &tp->boxes[index] : NULL;
}

FPDF_EXPORT unsigned int FPDFText_GetUnicode(FPDF_TEXTPAGE textPage, int index)
{
    const StandInTextPage *tp = textPage;
    return boxAt(textPage, index) ? tp->text[index] : 0;
}

FPDF_EXPORT int FPDFText_IsGenerated(FPDF_TEXTPAGE textPage, int index)
{
    const StandInCharBox *box = boxAt(textPage, index);
    return box ? box->generated : -1;
}

FPDF_EXPORT double FPDFText_GetFontSize(FPDF_TEXTPAGE textPage, int index)
{
    const StandInCharBox *box = boxAt(textPage, index);
    return box ? box->fontSize : 0;
}

FPDF_EXPORT FPDF_BOOL FPDFText_GetCharBox(FPDF_TEXTPAGE textPage, int index, double *left, double *right,
                                          double *bottom, double *top)
{
    const StandInCharBox *box = boxAt(textPage, index);
    if (!box || !left || !right || !bottom || !top)
        return 0;
    *left = box->left;
    *right = box->right;
    *bottom = box->bottom;
    *top = box->top;
    return 1;
}

/* MuPDF places every glyph in the box of its font's ascent and descent, which is PDFium's loose box. */
FPDF_EXPORT FPDF_BOOL FPDFText_GetLooseCharBox(FPDF_TEXTPAGE textPage, int index, FS_RECTF *rect)
{
    const StandInCharBox *box = boxAt(textPage, index);
    if (!box || !rect)
        return 0;
    rect->left = box->left;
    rect->right = box->right;
    rect->bottom = box->bottom;
    rect->top = box->top;
    return 1;
}

FPDF_EXPORT FPDF_BOOL FPDFText_GetCharOrigin(FPDF_TEXTPAGE textPage, int index, double *x, double *y)
{
    const StandInCharBox *box = boxAt(textPage, index);
    if (!box || !x || !y)
        return 0;
    *x = box->originX;
    *y = box->originY;
    return 1;
}
