/* The device that lists a page's objects. MuPDF has no object model of a page, so the page's content runs
   through a device that notes what each drawing call draws. Each call counts as one object; the objects of a
   form XObject count as the page's own, as MuPDF runs a form's content in place, where PDFium would give one
   form object holding them. */

#include "object_lister.h"

#include "mark_stack.h"

#include <stdlib.h>

/* A derived device: super must stay first, because every callback casts its fz_device pointer back
   to ObjectLister. next may be NULL, and then nothing is passed on. Once failed is set by a lost
   allocation, no more objects are added, and keeping the list gives the page none. */
typedef struct {
    fz_device super;
    fz_device *next;
    StandInPage *page;
    StandInPageObject *objects;
    int count;
    int capacity;
    int failed;
    /* Called with opaque and an object's index after each text call has reached next. */
    void (*textDrawn)(void *opaque, int objectIndex);
    void *opaque;
} ObjectLister;

/* Appends one object at the end of the list. Capacity starts at 64 and then doubles (64, 128, 256,
   ...). The returned pointer holds only until the next call, because growing may move the array. */
static StandInPageObject *added(fz_device *device, int type)
{
    ObjectLister *lister = (ObjectLister *)device;
    if (lister->failed)
        return NULL;
    /* On failure the list stays as it was; count does not move and the call returns NULL. */
    if (lister->count == lister->capacity) {
        int capacity = lister->capacity ? lister->capacity * 2 : 64;
        StandInPageObject *grown = realloc(lister->objects, (size_t)capacity * sizeof *grown);
        if (!grown) {
            lister->failed = 1;
            return NULL;
        }
        lister->objects = grown;
        lister->capacity = capacity;
    }
    StandInPageObject *object = &lister->objects[lister->count++];
    object->page = lister->page;
    object->type = type;
    /* Every field is reset, so that dropDevice can release text and stroke on any object, whatever
       its type. */
    object->left = object->bottom = object->right = object->top = 0;
    object->text = NULL;
    object->stroke = NULL;
    object->ctm = fz_identity;
    /* The object takes the innermost sequence open at the time it is drawn. A listing run outside
       a mark run gets NULL here. */
    object->mark = standInOpenMark();
    return object;
}

/* Boxes stay in MuPDF's page space until they are asked for, when they go to user space. */
static void note(fz_device *device, int type, fz_rect box)
{
    /* A box with no area makes no object, so the indices count only what lands somewhere on the
       page. */
    if (fz_is_empty_rect(box))
        return;
    StandInPageObject *object = added(device, type);
    if (!object)
        return;
    /* In MuPDF's page space y grows downward, so y0 is the upper edge and is stored as top. */
    object->left = box.x0;
    object->top = box.y0;
    object->right = box.x1;
    object->bottom = box.y1;
}

/* Text objects keep references to the text and stroke, and the matrix, instead of a box. These
   outlive the call, and dropDevice or the page must release them. */
static void noteText(fz_context *ctx, fz_device *device, const fz_text *text, const fz_stroke_state *stroke,
                     fz_matrix ctm)
{
    StandInPageObject *object = added(device, FPDF_PAGEOBJ_TEXT);
    if (!object)
        return;
    object->text = fz_keep_text(ctx, text);
    object->stroke = fz_keep_stroke_state(ctx, stroke);
    object->ctm = ctm;
}

/* The device that each call is passed on to, or NULL. */
#define NEXT(dev) (((ObjectLister *)(dev))->next)

/* Tells the watcher of the text that the last object's characters reached the next device. */
static void textDrawn(fz_device *device)
{
    /* count - 1 is the object that noteText has just added. This runs after the call is passed on,
       so the structured text device has already added the characters the watcher assigns to that
       index. A failed lister makes no call, because no object was added for the text. */
    ObjectLister *lister = (ObjectLister *)device;
    if (lister->textDrawn && !lister->failed)
        lister->textDrawn(lister->opaque, lister->count - 1);
}

static void fillPath(fz_context *ctx, fz_device *dev, const fz_path *path, int evenOdd, fz_matrix ctm,
                     fz_colorspace *cs, const float *color, float alpha, fz_color_params params)
{
    /* A NULL stroke gives the bound of the filled area. */
    note(dev, FPDF_PAGEOBJ_PATH, fz_bound_path(ctx, path, NULL, ctm));
    if (NEXT(dev))
        fz_fill_path(ctx, NEXT(dev), path, evenOdd, ctm, cs, color, alpha, params);
}

/* PDFium's box of a stroked path is the path widened by half its pen; MuPDF's bound keeps room for the longest
   miter a join could have, ten times as much, which would turn a table's drawn rule into a box. */
static fz_rect strokedBox(fz_context *ctx, const fz_path *path, const fz_stroke_state *stroke, fz_matrix ctm)
{
    /* Half the pen is scaled by the matrix. For example, a line width of 2 under a matrix that
       scales by 1.5 widens each side by 1.5. With no stroke state the box is the bare path bound. */
    const float half = stroke ? stroke->linewidth / 2 * fz_matrix_expansion(ctm) : 0;
    return fz_expand_rect(fz_bound_path(ctx, path, NULL, ctm), half);
}

static void strokePath(fz_context *ctx, fz_device *dev, const fz_path *path, const fz_stroke_state *stroke,
                       fz_matrix ctm, fz_colorspace *cs, const float *color, float alpha, fz_color_params params)
{
    note(dev, FPDF_PAGEOBJ_PATH, strokedBox(ctx, path, stroke, ctm));
    if (NEXT(dev))
        fz_stroke_path(ctx, NEXT(dev), path, stroke, ctm, cs, color, alpha, params);
}

static void fillText(fz_context *ctx, fz_device *dev, const fz_text *text, fz_matrix ctm, fz_colorspace *cs,
                     const float *color, float alpha, fz_color_params params)
{
    noteText(ctx, dev, text, NULL, ctm);
    if (NEXT(dev))
        fz_fill_text(ctx, NEXT(dev), text, ctm, cs, color, alpha, params);
    textDrawn(dev);
}

static void strokeText(fz_context *ctx, fz_device *dev, const fz_text *text, const fz_stroke_state *stroke,
                       fz_matrix ctm, fz_colorspace *cs, const float *color, float alpha, fz_color_params params)
{
    noteText(ctx, dev, text, stroke, ctm);
    if (NEXT(dev))
        fz_stroke_text(ctx, NEXT(dev), text, stroke, ctm, cs, color, alpha, params);
    textDrawn(dev);
}

static void clipText(fz_context *ctx, fz_device *dev, const fz_text *text, fz_matrix ctm, fz_rect scissor)
{
    noteText(ctx, dev, text, NULL, ctm);
    if (NEXT(dev))
        fz_clip_text(ctx, NEXT(dev), text, ctm, scissor);
    textDrawn(dev);
}

static void clipStrokeText(fz_context *ctx, fz_device *dev, const fz_text *text, const fz_stroke_state *stroke,
                           fz_matrix ctm, fz_rect scissor)
{
    noteText(ctx, dev, text, stroke, ctm);
    if (NEXT(dev))
        fz_clip_stroke_text(ctx, NEXT(dev), text, stroke, ctm, scissor);
    textDrawn(dev);
}

/* Invisible text (render mode 3, as over a scan) is a text object too. */
static void ignoreText(fz_context *ctx, fz_device *dev, const fz_text *text, fz_matrix ctm)
{
    noteText(ctx, dev, text, NULL, ctm);
    if (NEXT(dev))
        fz_ignore_text(ctx, NEXT(dev), text, ctm);
    textDrawn(dev);
}

static void fillShade(fz_context *ctx, fz_device *dev, fz_shade *shade, fz_matrix ctm, float alpha,
                      fz_color_params params)
{
    note(dev, FPDF_PAGEOBJ_SHADING, fz_bound_shade(ctx, shade, ctm));
    if (NEXT(dev))
        fz_fill_shade(ctx, NEXT(dev), shade, ctm, alpha, params);
}

/* An image fills the unit square its matrix maps to the page, whatever clips it, as PDFium's bounds give it. */
static void fillImage(fz_context *ctx, fz_device *dev, fz_image *image, fz_matrix ctm, float alpha,
                      fz_color_params params)
{
    /* For example, a matrix that scales by 200 and 100 and moves to (50, 60) gives the box from 50
       to 250 across and 60 to 160 down. */
    note(dev, FPDF_PAGEOBJ_IMAGE, fz_transform_rect(fz_unit_rect, ctm));
    if (NEXT(dev))
        fz_fill_image(ctx, NEXT(dev), image, ctm, alpha, params);
}

static void fillImageMask(fz_context *ctx, fz_device *dev, fz_image *image, fz_matrix ctm, fz_colorspace *cs,
                          const float *color, float alpha, fz_color_params params)
{
    note(dev, FPDF_PAGEOBJ_IMAGE, fz_transform_rect(fz_unit_rect, ctm));
    if (NEXT(dev))
        fz_fill_image_mask(ctx, NEXT(dev), image, ctm, cs, color, alpha, params);
}

/* The calls that draw nothing themselves only pass on. */
static void clipPath(fz_context *ctx, fz_device *dev, const fz_path *path, int evenOdd, fz_matrix ctm, fz_rect scissor)
{
    if (NEXT(dev))
        fz_clip_path(ctx, NEXT(dev), path, evenOdd, ctm, scissor);
}

static void clipStrokePath(fz_context *ctx, fz_device *dev, const fz_path *path, const fz_stroke_state *stroke,
                           fz_matrix ctm, fz_rect scissor)
{
    if (NEXT(dev))
        fz_clip_stroke_path(ctx, NEXT(dev), path, stroke, ctm, scissor);
}

static void clipImageMask(fz_context *ctx, fz_device *dev, fz_image *image, fz_matrix ctm, fz_rect scissor)
{
    if (NEXT(dev))
        fz_clip_image_mask(ctx, NEXT(dev), image, ctm, scissor);
}

static void popClip(fz_context *ctx, fz_device *dev)
{
    if (NEXT(dev))
        fz_pop_clip(ctx, NEXT(dev));
}

static void beginMask(fz_context *ctx, fz_device *dev, fz_rect area, int luminosity, fz_colorspace *cs, const float *bc,
                      fz_color_params params)
{
    if (NEXT(dev))
        fz_begin_mask(ctx, NEXT(dev), area, luminosity, cs, bc, params);
}

static void endMask(fz_context *ctx, fz_device *dev)
{
    if (NEXT(dev))
        fz_end_mask(ctx, NEXT(dev));
}

static void beginGroup(fz_context *ctx, fz_device *dev, fz_rect area, fz_colorspace *cs, int isolated, int knockout,
                       int blendmode, float alpha)
{
    if (NEXT(dev))
        fz_begin_group(ctx, NEXT(dev), area, cs, isolated, knockout, blendmode, alpha);
}

static void endGroup(fz_context *ctx, fz_device *dev)
{
    if (NEXT(dev))
        fz_end_group(ctx, NEXT(dev));
}

/* A tile's cell runs once for every use, so that each lists its objects. */
static int beginTile(fz_context *ctx, fz_device *dev, fz_rect area, fz_rect view, float xstep, float ystep,
                     fz_matrix ctm, int id)
{
    /* Passing id 0 instead of the tile's id asks the next device not to reuse a cached cell. Its
       answer is ignored. */
    if (NEXT(dev))
        fz_begin_tile_id(ctx, NEXT(dev), area, view, xstep, ystep, ctm, 0);
    (void)id;
    /* Returning 0 tells the interpreter the cell is not cached, so the cell's content runs and
       each drawing in it is listed. */
    return 0;
}

static void endTile(fz_context *ctx, fz_device *dev)
{
    if (NEXT(dev))
        fz_end_tile(ctx, NEXT(dev));
}

static void renderFlags(fz_context *ctx, fz_device *dev, int set, int clear)
{
    if (NEXT(dev))
        fz_render_flags(ctx, NEXT(dev), set, clear);
}

static void setDefaultColorspaces(fz_context *ctx, fz_device *dev, fz_default_colorspaces *colorspaces)
{
    if (NEXT(dev))
        fz_set_default_colorspaces(ctx, NEXT(dev), colorspaces);
}

static void beginLayer(fz_context *ctx, fz_device *dev, const char *name)
{
    if (NEXT(dev))
        fz_begin_layer(ctx, NEXT(dev), name);
}

static void endLayer(fz_context *ctx, fz_device *dev)
{
    if (NEXT(dev))
        fz_end_layer(ctx, NEXT(dev));
}

static void closeDevice(fz_context *ctx, fz_device *dev)
{
    /* Closing is passed on, so the next device is closed with this one. */
    if (NEXT(dev))
        fz_close_device(ctx, NEXT(dev));
}

/* The objects not yet handed to the page go with the device. */
static void dropDevice(fz_context *ctx, fz_device *dev)
{
    /* Once the list has been kept, the array is NULL and count is 0, so nothing is released twice.
       Before that, the text and stroke references are released with the array. next is not dropped
       here. */
    ObjectLister *lister = (ObjectLister *)dev;
    for (int i = 0; i < lister->count; ++i) {
        fz_drop_text(ctx, lister->objects[i].text);
        fz_drop_stroke_state(ctx, lister->objects[i].stroke);
    }
    free(lister->objects);
}

fz_device *standInNewObjectLister(fz_context *ctx, StandInPage *page, fz_device *next)
{
    /* The derived device starts zeroed, so the list is empty, failed is 0 and no text watcher is
       set. */
    ObjectLister *lister = fz_new_derived_device(ctx, ObjectLister);
    lister->next = next;
    lister->page = page;
    lister->super.close_device = closeDevice;
    lister->super.drop_device = dropDevice;
    lister->super.fill_path = fillPath;
    lister->super.stroke_path = strokePath;
    lister->super.clip_path = clipPath;
    lister->super.clip_stroke_path = clipStrokePath;
    lister->super.fill_text = fillText;
    lister->super.stroke_text = strokeText;
    lister->super.clip_text = clipText;
    lister->super.clip_stroke_text = clipStrokeText;
    lister->super.ignore_text = ignoreText;
    lister->super.fill_shade = fillShade;
    lister->super.fill_image = fillImage;
    lister->super.fill_image_mask = fillImageMask;
    lister->super.clip_image_mask = clipImageMask;
    lister->super.pop_clip = popClip;
    lister->super.begin_mask = beginMask;
    lister->super.end_mask = endMask;
    lister->super.begin_group = beginGroup;
    lister->super.end_group = endGroup;
    lister->super.begin_tile = beginTile;
    lister->super.end_tile = endTile;
    lister->super.render_flags = renderFlags;
    lister->super.set_default_colorspaces = setDefaultColorspaces;
    lister->super.begin_layer = beginLayer;
    lister->super.end_layer = endLayer;
    /* The next device's hints are copied, so the interpreter does or skips work as that device
       would want. */
    if (next)
        lister->super.hints = next->hints;
    return &lister->super;
}

void standInWatchListedText(fz_device *device, void (*textDrawn)(void *opaque, int objectIndex), void *opaque)
{
    ObjectLister *lister = (ObjectLister *)device;
    /* This must be set before the content runs, or the text objects drawn earlier are never
       reported. */
    lister->textDrawn = textDrawn;
    lister->opaque = opaque;
}

void standInKeepListedObjects(fz_context *ctx, fz_device *device)
{
    ObjectLister *lister = (ObjectLister *)device;
    StandInPage *p = lister->page;
    /* The page's earlier objects go first, and listed is set even when the listing failed. A
       failed run therefore leaves the page with no objects rather than stale ones. */
    standInDropPageObjects(p);
    p->objectsListed = 1;
    if (lister->failed)
        return;
    /* The array now belongs to the page. Emptying the lister keeps dropDevice from releasing it,
       so this must be called before the device is dropped. */
    p->objects = lister->objects;
    p->objectCount = lister->count;
    /* The matrix into user space is taken now, for the page-space boxes to be converted when they
       are asked for. */
    p->toUserSpace = standInUserSpaceOf(ctx, p->page);
    lister->objects = NULL;
    lister->count = 0;
}
