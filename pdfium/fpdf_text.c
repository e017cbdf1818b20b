/* Text page functions of PDFium's C API. The whole page text is built once when the text page is
   loaded, so counting and copying are plain array operations. */

#include "stand_in.h"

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

static uint16_t *copyText(const uint16_t *text, int count)
{
    uint16_t *copy = count > 0 ? malloc((size_t)count * sizeof *copy) : NULL;
    if (copy)
        memcpy(copy, text, (size_t)count * sizeof *copy);
    return copy;
}

static StandInTextPage *copyOfLastText(const StandInDocument *doc)
{
    StandInTextPage *result = calloc(1, sizeof *result);
    if (!result)
        return NULL;
    result->text = copyText(doc->lastText, doc->lastTextCount);
    result->count = doc->lastTextCount;
    if (result->count > 0 && !result->text) {
        free(result);
        return NULL;
    }
    return result;
}

static void keepAsLastText(StandInDocument *doc, int object, const StandInTextPage *textPage)
{
    free(doc->lastText);
    doc->lastText = copyText(textPage->text, textPage->count);
    doc->lastTextCount = textPage->count;
    doc->lastTextObject = textPage->count > 0 && !doc->lastText ? 0 : object;
}

FPDF_EXPORT FPDF_TEXTPAGE FPDFText_LoadPage(FPDF_PAGE page)
{
    StandInPage *p = page;
    fz_context *ctx = standInContext();
    if (!p || !ctx)
        return NULL;
    const int object = pageObjectNumber(ctx, p->page);
    if (object > 0 && object == p->document->lastTextObject)
        return copyOfLastText(p->document);

    fz_stext_page *stext = NULL;
    fz_device *device = NULL;
    StandInFontHold *fonts = standInPrepareFonts(ctx, p->page);
    fz_var(stext);
    fz_var(device);
    fz_try(ctx) {
        /* Text outside the crop box stays: PDFium does not clip the text it hands out. */
        stext = fz_new_stext_page(ctx, fz_bound_page(ctx, p->page));
        device = fz_new_stext_device(ctx, stext, &kTextOptions);
        /* Only the page content counts; PDFium's text page ignores annotation appearances. A
           content stream that breaks off still yields the text read before the damage. */
        fz_try(ctx)
            fz_run_page_contents(ctx, p->page, device, fz_identity, NULL);
        fz_catch(ctx) {
        }
        fz_close_device(ctx, device);
    }
    fz_always(ctx) {
        fz_drop_device(ctx, device);
        standInReleaseFonts(ctx, fonts);
    }
    fz_catch(ctx) {
        fz_drop_stext_page(ctx, stext);
        return NULL;
    }

    StandInTextPage *result = calloc(1, sizeof *result);
    if (result && !buildPageText(stext, result)) {
        free(result);
        result = NULL;
    }
    fz_drop_stext_page(ctx, stext);
    if (result && object > 0)
        keepAsLastText(p->document, object, result);
    return result;
}

FPDF_EXPORT void FPDFText_ClosePage(FPDF_TEXTPAGE textPage)
{
    StandInTextPage *tp = textPage;
    if (!tp)
        return;
    free(tp->text);
    free(tp);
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
