/* What the stand-in's structures need of MuPDF alone: the library's context, the page space, the page loaded
   for drawing, and freeing what a page and a text page hold. Nothing here calls another file of the library. */

#include "stand_in.h"

#include <mupdf/pdf.h>
#include <stdlib.h>

static fz_context *g_context;

/* MuPDF reports repairs and broken objects on stderr by default; the program's console output must
   not carry them, and the caller learns about failures from return values anyway. */
static void swallowMessage(void *user, const char *message)
{
    (void)user;
    (void)message;
}

fz_context *standInContext(void)
{
    if (!g_context) {
        g_context = fz_new_context(NULL, NULL, FZ_STORE_DEFAULT);
        if (g_context) {
            fz_set_error_callback(g_context, swallowMessage, NULL);
            fz_set_warning_callback(g_context, swallowMessage, NULL);
        }
    }
    return g_context;
}

void standInDropContext(void)
{
    if (g_context) {
        fz_drop_context(g_context);
        g_context = NULL;
    }
}

fz_matrix standInUserSpaceOf(fz_context *ctx, fz_page *page)
{
    fz_matrix ctm = fz_identity;
    pdf_page *pdfPage = pdf_page_from_fz_page(ctx, page);
    if (pdfPage) {
        fz_try(ctx)
            pdf_page_transform(ctx, pdfPage, NULL, &ctm);
        fz_catch(ctx)
            ctm = fz_identity;
    }
    return fz_invert_matrix(ctm);
}

fz_page *standInDrawnPage(fz_context *ctx, StandInPage *p)
{
    if (p->drawn)
        return p->drawn;
    StandInDocument *doc = p->document;
    fz_page *page = NULL;
    fz_var(page);
    fz_try(ctx)
        page = fz_load_page(ctx, doc->doc, p->page->number);
    fz_catch(ctx)
        page = NULL;
    /* A page that was not open already was found through the map, whose reference goes back. */
    if (page && doc->pageMap && doc->mapLookupKeeps && page->refs == 1) {
        pdf_page *pdfPage = pdf_page_from_fz_page(ctx, page);
        if (pdfPage)
            pdf_drop_obj(ctx, pdfPage->obj);
    }
    p->drawn = page ? page : p->page;
    return p->drawn;
}

void standInDropPageObjects(StandInPage *p)
{
    fz_context *ctx = standInContext();
    for (int i = 0; i < p->objectCount; ++i) {
        fz_drop_text(ctx, p->objects[i].text);
        fz_drop_stroke_state(ctx, p->objects[i].stroke);
    }
    free(p->objects);
    p->objects = NULL;
    p->objectCount = 0;
    p->objectsMarked = 0;
    while (p->marks) {
        StandInMark *next = p->marks->nextMade;
        free(p->marks);
        p->marks = next;
    }
}

void standInReleaseTextPage(StandInTextPage *textPage)
{
    if (!textPage || --textPage->holders > 0)
        return;
    free(textPage->text);
    free(textPage->boxes);
    free(textPage->objectOf);
    fz_context *ctx = standInContext();
    for (int i = 0; i < textPage->fontCount; ++i)
        fz_drop_font(ctx, textPage->fonts[i]);
    free(textPage->fonts);
    free(textPage->fontFlags);
    free(textPage);
}
