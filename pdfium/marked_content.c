/* Which marked content a page object is drawn in, and which text object draws a character of the page text. Both
   come from one more run of the page's content, made when first asked for, so that the page text costs what it
   did: MuPDF's devices see no marked content, so the run goes through MuPDF's content interpreter with its
   marked-content operators watched, and the object lister notes the sequences open at each object. The
   structured text of the same run gives each character its text object; the page text built from it must be
   the text page's own, unit for unit, or the characters get no objects. */

#include "stand_in.h"

#include "font_unicode.h"
#include "mark_stack.h"
#include "object_lister.h"
#include "page_text.h"
#include "pointer_map.h"
#include "utf16_string.h"

#include <mupdf/pdf.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

/* The interpreter's own handlers of the marked-content operators, called after the stack has seen them. */
static void (*g_runBDC)(fz_context *, pdf_processor *, const char *, pdf_obj *, pdf_obj *);
static void (*g_runBMC)(fz_context *, pdf_processor *, const char *);
static void (*g_runEMC)(fz_context *, pdf_processor *);

static void watchBDC(fz_context *ctx, pdf_processor *proc, const char *tag, pdf_obj *raw, pdf_obj *cooked)
{
    pdf_obj *mcid = pdf_dict_get(ctx, cooked, PDF_NAME(MCID));
    standInMarkBegins(tag, pdf_is_int(ctx, mcid) ? pdf_to_int(ctx, mcid) : -1);
    if (g_runBDC)
        g_runBDC(ctx, proc, tag, raw, cooked);
}

static void watchBMC(fz_context *ctx, pdf_processor *proc, const char *tag)
{
    standInMarkBegins(tag, -1);
    if (g_runBMC)
        g_runBMC(ctx, proc, tag);
}

static void watchEMC(fz_context *ctx, pdf_processor *proc)
{
    standInMarkEnds();
    if (g_runEMC)
        g_runEMC(ctx, proc);
}

/* The characters of the structured text met so far, and the map from each to its object's index plus one. */
typedef struct CharWatch {
    fz_stext_page *stext;
    fz_stext_block *block;
    fz_stext_line *line;
    fz_stext_char *ch;
    PointerMap sources;
    int failed;
} CharWatch;

/* The character after the last one met, in the order the structured text device adds them. */
static fz_stext_char *nextChar(CharWatch *w)
{
    if (w->ch && w->ch->next)
        return w->ch->next;
    fz_stext_line *line = w->line ? w->line->next : NULL;
    fz_stext_block *block = w->block;
    for (;;) {
        for (; line; line = line->next) {
            if (line->first_char) {
                w->line = line;
                w->block = block;
                return line->first_char;
            }
        }
        block = block ? block->next : w->stext->first_block;
        if (!block)
            return NULL;
        line = block->type == FZ_STEXT_BLOCK_TEXT ? block->u.t.first_line : NULL;
        w->block = block;
        w->line = NULL;
    }
}

static void noteTextObject(void *opaque, int objectIndex)
{
    CharWatch *w = opaque;
    for (fz_stext_char *ch; !w->failed && (ch = nextChar(w)) != NULL;) {
        w->ch = ch;
        if (!pointerMapPut(&w->sources, ch, (void *)(intptr_t)(objectIndex + 1)))
            w->failed = 1;
    }
}

static void freeMarks(StandInMark *marks)
{
    while (marks) {
        StandInMark *next = marks->nextMade;
        free(marks);
        marks = next;
    }
}

/* Runs the page's content through the device; returns the marked-content sequences it met. */
static StandInMark *runWatched(fz_context *ctx, StandInPage *p, fz_device *device)
{
    pdf_page *page = pdf_page_from_fz_page(ctx, p->page);
    if (!page)
        return NULL;
    StandInMark *made = NULL;
    fz_var(made);
    fz_matrix ctm;
    fz_rect mediabox;
    pdf_page_transform(ctx, page, &mediabox, &ctm);
    pdf_processor *proc = pdf_new_run_processor(ctx, device, ctm, "View", NULL, NULL, NULL);
    g_runBDC = proc->op_BDC;
    g_runBMC = proc->op_BMC;
    g_runEMC = proc->op_EMC;
    proc->op_BDC = watchBDC;
    proc->op_BMC = watchBMC;
    proc->op_EMC = watchEMC;
    standInMarksOpen();
    fz_try(ctx) {
        /* A content stream that breaks off still has what was drawn before the damage. */
        fz_try(ctx)
            pdf_process_contents(ctx, proc, page->doc, pdf_page_resources(ctx, page), pdf_page_contents(ctx, page),
                                 NULL);
        fz_catch(ctx) {
        }
        pdf_close_processor(ctx, proc);
    }
    fz_always(ctx) {
        pdf_drop_processor(ctx, proc);
        made = standInMarksClose();
    }
    fz_catch(ctx) {
        freeMarks(made);
        fz_rethrow(ctx);
    }
    return made;
}

/* The text options of the text page, which the run must repeat for its text to be the same. */
static const fz_stext_options kTextOptions = { 0 };

/* Keeps for each unit of the text page the object that draws it, when the run's text is the text page's. */
static void keepUnitObjects(fz_context *ctx, StandInPage *p, StandInTextPage *textPage, fz_stext_page *stext,
                            const PointerMap *sources)
{
    StandInTextPage built;
    memset(&built, 0, sizeof built);
    int *objectOf = NULL;
    if (!buildPageTextWithSources(stext, standInUserSpaceOf(ctx, p->page), sources, &built, &objectOf))
        return;
    if (built.count == textPage->count && (built.count == 0 || objectOf)
        && memcmp(built.text, textPage->text, (size_t)built.count * sizeof *built.text) == 0) {
        free(textPage->objectOf);
        textPage->objectOf = objectOf;
        objectOf = NULL;
    }
    free(objectOf);
    free(built.text);
    free(built.boxes);
}

/* Gives the page's objects their marked content and, with a text page, its units their objects. */
static void markPage(StandInPage *p, StandInTextPage *textPage)
{
    fz_context *ctx = standInContext();
    if (!ctx)
        return;
    CharWatch watch;
    memset(&watch, 0, sizeof watch);
    StandInMark *marks = NULL;
    fz_var(marks);
    fz_device *device = NULL, *lister = NULL;
    StandInFontHold *fonts = textPage ? standInPrepareFonts(ctx, p->page) : NULL;
    fz_var(device);
    fz_var(lister);
    fz_try(ctx) {
        if (textPage) {
            watch.stext = fz_new_stext_page(ctx, fz_bound_page(ctx, p->page));
            device = fz_new_stext_device(ctx, watch.stext, &kTextOptions);
        }
        lister = standInNewObjectLister(ctx, p, device);
        if (textPage)
            standInWatchListedText(lister, noteTextObject, &watch);
        marks = runWatched(ctx, p, lister);
        fz_close_device(ctx, lister);
        /* Objects handed out already stay where they are: they take the marks of the same objects listed again. */
        StandInPageObject *kept = p->objectsListed ? p->objects : NULL;
        const int keptCount = kept ? p->objectCount : 0;
        p->objects = NULL;
        p->objectCount = 0;
        standInKeepListedObjects(ctx, lister);
        if (kept) {
            for (int i = 0; i < keptCount; ++i)
                kept[i].mark = i < p->objectCount ? p->objects[i].mark : NULL;
            standInDropPageObjects(p);
            p->objects = kept;
            p->objectCount = keptCount;
        }
        p->objectsMarked = 1;
        /* The page's earlier sequences go; no object points to them now. */
        freeMarks(p->marks);
        p->marks = marks;
        marks = NULL;
        if (textPage && !watch.failed)
            keepUnitObjects(ctx, p, textPage, watch.stext, &watch.sources);
    }
    fz_always(ctx) {
        fz_drop_device(ctx, lister);
        fz_drop_device(ctx, device);
        standInReleaseFonts(ctx, fonts);
    }
    fz_catch(ctx) {
    }
    fz_drop_stext_page(ctx, watch.stext);
    pointerMapFree(&watch.sources);
    freeMarks(marks);
    /* A text that came out otherwise gives no objects, and is not run again for them. */
    if (textPage && !textPage->objectOf && textPage->count > 0) {
        textPage->objectOf = malloc((size_t)textPage->count * sizeof *textPage->objectOf);
        for (int i = 0; textPage->objectOf && i < textPage->count; ++i)
            textPage->objectOf[i] = -1;
    }
}

FPDF_EXPORT FPDF_PAGEOBJECT FPDFText_GetTextObject(FPDF_TEXTPAGE textPage, int index)
{
    StandInTextPage *tp = textPage;
    if (!tp || !tp->page || index < 0 || index >= tp->count)
        return NULL;
    StandInPage *p = tp->page;
    if (!tp->objectOf || !p->objectsMarked)
        markPage(p, tp->objectOf ? NULL : tp);
    const int object = tp->objectOf ? tp->objectOf[index] : -1;
    return object >= 0 && object < p->objectCount && p->objects[object].type == FPDF_PAGEOBJ_TEXT ? &p->objects[object]
                                                                                                  : NULL;
}

/* The object's innermost sequence, found when first asked for. */
static StandInMark *markOf(StandInPageObject *object)
{
    if (!object->page->objectsMarked)
        markPage(object->page, NULL);
    return object->mark;
}

FPDF_EXPORT int FPDFPageObj_GetMarkedContentID(FPDF_PAGEOBJECT pageObject)
{
    if (!pageObject)
        return -1;
    /* The outermost sequence with a number gives it, as PDFium reads an object's marks. */
    int mcid = -1;
    for (const StandInMark *mark = markOf(pageObject); mark; mark = mark->outer)
        if (mark->mcid >= 0)
            mcid = mark->mcid;
    return mcid;
}

FPDF_EXPORT int FPDFPageObj_CountMarks(FPDF_PAGEOBJECT pageObject)
{
    if (!pageObject)
        return -1;
    const StandInMark *mark = markOf(pageObject);
    return mark ? mark->depth : 0;
}

FPDF_EXPORT FPDF_PAGEOBJECTMARK FPDFPageObj_GetMark(FPDF_PAGEOBJECT pageObject, unsigned long index)
{
    StandInMark *mark = pageObject ? markOf(pageObject) : NULL;
    if (!mark || index >= (unsigned long)mark->depth)
        return NULL;
    /* Index 0 is the outermost sequence. */
    while (mark && (unsigned long)mark->depth > index + 1)
        mark = mark->outer;
    return mark;
}

FPDF_EXPORT FPDF_BOOL FPDFPageObjMark_GetName(FPDF_PAGEOBJECTMARK mark, void *buffer, unsigned long buflen,
                                              unsigned long *out_buflen)
{
    const StandInMark *m = mark;
    if (!m || !out_buflen)
        return 0;
    *out_buflen = standInWriteUtf16(m->tag, 0, buffer, buflen);
    return 1;
}

/* Of a sequence's properties only its number is kept. */
FPDF_EXPORT FPDF_BOOL FPDFPageObjMark_GetParamIntValue(FPDF_PAGEOBJECTMARK mark, FPDF_BYTESTRING key, int *out_value)
{
    const StandInMark *m = mark;
    if (!m || !key || !out_value || strcmp(key, "MCID") != 0 || m->mcid < 0)
        return 0;
    *out_value = m->mcid;
    return 1;
}
