/* Text page functions of PDFium's C API. The whole page text is built once when the text page is
   loaded, so counting and copying are plain array operations. */

#include "stand_in.h"

#include <string.h>

/* Text is extracted in the order of the content stream, as PDFium does; MuPDF still inserts spaces
   at word gaps that the PDF leaves without a space character. Ligatures come out as their letters. */
static const fz_stext_options kTextOptions = { 0 };

FPDF_EXPORT FPDF_TEXTPAGE FPDFText_LoadPage(FPDF_PAGE page)
{
    StandInPage *p = page;
    fz_context *ctx = standInContext();
    if (!p || !ctx)
        return NULL;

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
