/* The page object functions of PDFium's C API that read a page: its objects, their types and boxes, listed by
   running the page's content through the object lister (object_lister.h), where the page's text has not listed
   them already. */

#include "stand_in.h"

#include "object_lister.h"

static void listObjects(StandInPage *p)
{
    fz_context *ctx = standInContext();
    p->objectsListed = 1;
    if (!ctx)
        return;
    fz_device *lister = NULL;
    fz_var(lister);
    fz_try(ctx) {
        lister = standInNewObjectLister(ctx, p, NULL);
        /* A content stream that breaks off still has the objects drawn before the damage. */
        fz_try(ctx)
            fz_run_page_contents(ctx, p->page, lister, fz_identity, NULL);
        fz_catch(ctx) {
        }
        fz_close_device(ctx, lister);
        standInKeepListedObjects(ctx, lister);
    }
    fz_always(ctx)
        fz_drop_device(ctx, lister);
    fz_catch(ctx) {
    }
}

FPDF_EXPORT int FPDFPage_CountObjects(FPDF_PAGE page)
{
    StandInPage *p = page;
    if (!p)
        return -1;
    if (!p->objectsListed)
        listObjects(p);
    return p->objectCount;
}

FPDF_EXPORT FPDF_PAGEOBJECT FPDFPage_GetObject(FPDF_PAGE page, int index)
{
    StandInPage *p = page;
    if (!p)
        return NULL;
    if (!p->objectsListed)
        listObjects(p);
    return index >= 0 && index < p->objectCount ? &p->objects[index] : NULL;
}

FPDF_EXPORT int FPDFPageObj_GetType(FPDF_PAGEOBJECT pageObject)
{
    const StandInPageObject *object = pageObject;
    return object ? object->type : FPDF_PAGEOBJ_UNKNOWN;
}

FPDF_EXPORT FPDF_BOOL FPDFPageObj_GetBounds(FPDF_PAGEOBJECT pageObject, float *left, float *bottom, float *right,
                                            float *top)
{
    const StandInPageObject *object = pageObject;
    fz_context *ctx = standInContext();
    if (!object || !ctx || !left || !bottom || !right || !top)
        return 0;
    fz_rect box = fz_make_rect(object->left, object->top, object->right, object->bottom);
    if (object->text) {
        fz_try(ctx)
            box = fz_bound_text(ctx, object->text, object->stroke, object->ctm);
        fz_catch(ctx)
            return 0;
    }
    box = fz_transform_rect(box, object->page->toUserSpace);
    *left = box.x0;
    *bottom = box.y0;
    *right = box.x1;
    *top = box.y1;
    return 1;
}
