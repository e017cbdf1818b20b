/* Bitmap and rendering functions of PDFium's C API, implemented on MuPDF's draw device. */

#include "stand_in.h"

#include <limits.h>
#include <math.h>
#include <stdlib.h>
#include <string.h>

typedef struct fpdf_bitmap_t__ {
    int width;
    int height;
    int format;
    int stride;
    unsigned char *buffer;
    /* Whether the buffer is the library's own, freed with the bitmap. */
    int ownsBuffer;
} StandInBitmap;

static int bytesPerPixel(int format)
{
    switch (format) {
    case FPDFBitmap_Gray: return 1;
    case FPDFBitmap_BGR: return 3;
    case FPDFBitmap_BGRx:
    case FPDFBitmap_BGRA: return 4;
    default: return 0;
    }
}

FPDF_EXPORT FPDF_BITMAP FPDFBitmap_CreateEx(int width, int height, int format, void *firstScan, int stride)
{
    int bpp = bytesPerPixel(format);
    if (width <= 0 || height <= 0 || bpp == 0 || width > INT_MAX / bpp - 3)
        return NULL;
    /* Rows the library allocates are aligned to four bytes, as PDFium's are. */
    int minimumStride = (width * bpp + 3) / 4 * 4;
    if (firstScan) {
        if (stride < width * bpp)
            return NULL;
    } else {
        stride = minimumStride;
        if ((size_t)height > SIZE_MAX / (size_t)stride)
            return NULL;
    }
    StandInBitmap *bitmap = calloc(1, sizeof *bitmap);
    if (!bitmap)
        return NULL;
    bitmap->width = width;
    bitmap->height = height;
    bitmap->format = format;
    bitmap->stride = stride;
    if (firstScan) {
        bitmap->buffer = firstScan;
    } else {
        bitmap->buffer = calloc((size_t)height, (size_t)stride);
        bitmap->ownsBuffer = 1;
        if (!bitmap->buffer) {
            free(bitmap);
            return NULL;
        }
    }
    return bitmap;
}

FPDF_EXPORT FPDF_BITMAP FPDFBitmap_Create(int width, int height, int alpha)
{
    return FPDFBitmap_CreateEx(width, height, alpha ? FPDFBitmap_BGRA : FPDFBitmap_BGRx, NULL, 0);
}

FPDF_EXPORT void FPDFBitmap_Destroy(FPDF_BITMAP bitmap)
{
    StandInBitmap *b = bitmap;
    if (!b)
        return;
    if (b->ownsBuffer)
        free(b->buffer);
    free(b);
}

FPDF_EXPORT void *FPDFBitmap_GetBuffer(FPDF_BITMAP bitmap)
{
    const StandInBitmap *b = bitmap;
    return b ? b->buffer : NULL;
}

FPDF_EXPORT int FPDFBitmap_GetWidth(FPDF_BITMAP bitmap)
{
    const StandInBitmap *b = bitmap;
    return b ? b->width : 0;
}

FPDF_EXPORT int FPDFBitmap_GetHeight(FPDF_BITMAP bitmap)
{
    const StandInBitmap *b = bitmap;
    return b ? b->height : 0;
}

FPDF_EXPORT int FPDFBitmap_GetStride(FPDF_BITMAP bitmap)
{
    const StandInBitmap *b = bitmap;
    return b ? b->stride : 0;
}

/* The luminance of an RGB colour with the weights PDFium uses for gray bitmaps. */
static unsigned char grayOf(unsigned r, unsigned g, unsigned b)
{
    return (unsigned char)((r * 30 + g * 59 + b * 11) / 100);
}

FPDF_EXPORT FPDF_BOOL FPDFBitmap_FillRect(FPDF_BITMAP bitmap, int left, int top, int width, int height,
                                          FPDF_DWORD color)
{
    StandInBitmap *b = bitmap;
    if (!b)
        return 0;
    /* The rectangle is clipped to the bitmap; 64-bit sums keep huge sizes from overflowing. */
    long long x0 = left < 0 ? 0 : left, y0 = top < 0 ? 0 : top;
    long long x1 = (long long)left + width, y1 = (long long)top + height;
    if (x1 > b->width)
        x1 = b->width;
    if (y1 > b->height)
        y1 = b->height;
    if (width <= 0 || height <= 0 || x0 >= x1 || y0 >= y1)
        return 1;

    unsigned a = (color >> 24) & 0xFF, r = (color >> 16) & 0xFF, g = (color >> 8) & 0xFF, bl = color & 0xFF;
    unsigned char pixel[4] = { (unsigned char)bl, (unsigned char)g, (unsigned char)r,
                               (unsigned char)(b->format == FPDFBitmap_BGRA ? a : 0xFF) };
    if (b->format == FPDFBitmap_Gray)
        pixel[0] = grayOf(r, g, bl);
    int bpp = bytesPerPixel(b->format);
    for (long long y = y0; y < y1; ++y) {
        unsigned char *row = b->buffer + y * b->stride;
        for (long long x = x0; x < x1; ++x)
            memcpy(row + x * bpp, pixel, (size_t)bpp);
    }
    return 1;
}

/* The page's bounds in page space; an empty rectangle when the page cannot be measured. */
static fz_rect pageBounds(FPDF_PAGE page)
{
    StandInPage *p = page;
    fz_context *ctx = standInContext();
    fz_rect bounds = fz_empty_rect;
    if (!p || !ctx)
        return bounds;
    fz_try(ctx)
        bounds = fz_bound_page(ctx, p->page);
    fz_catch(ctx)
        return fz_empty_rect;
    return bounds;
}

FPDF_EXPORT float FPDF_GetPageWidthF(FPDF_PAGE page)
{
    fz_rect bounds = pageBounds(page);
    return fz_is_empty_rect(bounds) ? 0 : bounds.x1 - bounds.x0;
}

FPDF_EXPORT float FPDF_GetPageHeightF(FPDF_PAGE page)
{
    fz_rect bounds = pageBounds(page);
    return fz_is_empty_rect(bounds) ? 0 : bounds.y1 - bounds.y0;
}

/* The matrix from page space to the bitmap: the page turned by `rotate` quarter turns clockwise, its
   corner at (startX, startY), sizeX by sizeY pixels. */
static fz_matrix pageToBitmap(fz_rect bounds, int startX, int startY, int sizeX, int sizeY, int rotate)
{
    fz_matrix m = fz_concat(fz_translate(-bounds.x0, -bounds.y0), fz_rotate(90.0f * (float)(rotate & 3)));
    fz_rect turned = fz_transform_rect(bounds, m);
    float width = turned.x1 - turned.x0, height = turned.y1 - turned.y0;
    if (width <= 0 || height <= 0)
        return fz_translate((float)startX, (float)startY);
    m = fz_concat(m, fz_translate(-turned.x0, -turned.y0));
    m = fz_concat(m, fz_scale((float)sizeX / width, (float)sizeY / height));
    return fz_concat(m, fz_translate((float)startX, (float)startY));
}

FPDF_EXPORT FPDF_BOOL FPDF_PageToDevice(FPDF_PAGE page, int startX, int startY, int sizeX, int sizeY, int rotate,
                                        double pageX, double pageY, int *deviceX, int *deviceY)
{
    StandInPage *p = page;
    fz_context *ctx = standInContext();
    if (!p || !ctx || !deviceX || !deviceY)
        return 0;
    fz_rect bounds = pageBounds(page);
    if (fz_is_empty_rect(bounds))
        return 0;
    fz_matrix fromUser = fz_invert_matrix(standInUserSpaceOf(ctx, p->page));
    fz_point point = fz_transform_point(fz_make_point((float)pageX, (float)pageY), fromUser);
    point = fz_transform_point(point, pageToBitmap(bounds, startX, startY, sizeX, sizeY, rotate));
    *deviceX = (int)floorf(point.x + 0.5f);
    *deviceY = (int)floorf(point.y + 0.5f);
    return 1;
}

/* PDFium's BGRA is not premultiplied, MuPDF's pixmaps with alpha are: the bitmap is converted for the
   drawing and back. */
static void premultiply(StandInBitmap *b)
{
    for (int y = 0; y < b->height; ++y) {
        unsigned char *p = b->buffer + (size_t)y * b->stride;
        for (int x = 0; x < b->width; ++x, p += 4)
            for (int c = 0; c < 3; ++c)
                p[c] = (unsigned char)(p[c] * p[3] / 255);
    }
}

static void unpremultiply(StandInBitmap *b)
{
    for (int y = 0; y < b->height; ++y) {
        unsigned char *p = b->buffer + (size_t)y * b->stride;
        for (int x = 0; x < b->width; ++x, p += 4)
            if (p[3] != 0 && p[3] != 255)
                for (int c = 0; c < 3; ++c) {
                    unsigned v = p[c] * 255u / p[3];
                    p[c] = (unsigned char)(v > 255 ? 255 : v);
                }
    }
}

/* Runs the page, with its annotations or without, through the device and closes it. A content stream that breaks
   off still shows what was drawn before the damage, as in PDFium. */
static void runPage(fz_context *ctx, fz_page *page, fz_device *device, fz_matrix ctm, int withAnnotations)
{
    fz_try(ctx) {
        if (withAnnotations)
            fz_run_page(ctx, page, device, ctm, NULL);
        else
            fz_run_page_contents(ctx, page, device, ctm, NULL);
    }
    fz_catch(ctx) {
    }
    fz_close_device(ctx, device);
}

/* Draws the page into a transparent pixmap of the bitmap's size, then lays its gray over the bitmap, so that
   what the page draws turns gray and the bitmap's own colours stay, as PDFium's grayscale rendering does. */
static void drawInGray(fz_context *ctx, StandInBitmap *b, fz_page *page, fz_matrix ctm, int withAnnotations)
{
    fz_pixmap *layer = NULL;
    fz_device *device = NULL;
    fz_var(layer);
    fz_var(device);
    fz_try(ctx) {
        layer = fz_new_pixmap(ctx, fz_device_gray(ctx), b->width, b->height, NULL, 1);
        fz_clear_pixmap(ctx, layer);
        device = fz_new_draw_device(ctx, fz_identity, layer);
        runPage(ctx, page, device, ctm, withAnnotations);
        int bpp = bytesPerPixel(b->format);
        const unsigned char *samples = fz_pixmap_samples(ctx, layer);
        int layerStride = fz_pixmap_stride(ctx, layer);
        for (int y = 0; y < b->height; ++y) {
            const unsigned char *src = samples + (size_t)y * layerStride;
            unsigned char *dst = b->buffer + (size_t)y * b->stride;
            for (int x = 0; x < b->width; ++x, src += 2, dst += bpp) {
                /* The layer is premultiplied: its gray already carries its coverage. */
                unsigned alpha = src[1];
                for (int c = 0; c < (bpp < 3 ? 1 : 3); ++c)
                    dst[c] = (unsigned char)(src[0] + dst[c] * (255 - alpha) / 255);
                if (b->format == FPDFBitmap_BGRA)
                    dst[3] = (unsigned char)(alpha + dst[3] * (255 - alpha) / 255);
            }
        }
    }
    fz_always(ctx) {
        fz_drop_device(ctx, device);
        fz_drop_pixmap(ctx, layer);
    }
    fz_catch(ctx) {
    }
}

static void renderPage(StandInBitmap *b, StandInPage *p, fz_context *ctx, int startX, int startY, int sizeX, int sizeY,
                       int rotate, int flags)
{
    fz_page *page = standInDrawnPage(ctx, p);
    if (flags & FPDF_GRAYSCALE) {
        fz_try(ctx)
            drawInGray(ctx, b, page, pageToBitmap(fz_bound_page(ctx, page), startX, startY, sizeX, sizeY, rotate),
                       (flags & FPDF_ANNOT) != 0);
        fz_catch(ctx) {
        }
        return;
    }

    int reversed = (flags & FPDF_REVERSE_BYTE_ORDER) != 0;
    int alpha = b->format == FPDFBitmap_BGRx || b->format == FPDFBitmap_BGRA;
    /* The fourth byte of BGRx means nothing, so it becomes an opaque alpha for MuPDF. */
    if (b->format == FPDFBitmap_BGRx)
        for (int y = 0; y < b->height; ++y) {
            unsigned char *row = b->buffer + (size_t)y * b->stride;
            for (int x = 0; x < b->width; ++x)
                row[x * 4 + 3] = 0xFF;
        }
    if (b->format == FPDFBitmap_BGRA)
        premultiply(b);

    fz_pixmap *pixmap = NULL;
    fz_device *device = NULL;
    fz_var(pixmap);
    fz_var(device);
    fz_try(ctx) {
        fz_colorspace *const colorspace = b->format == FPDFBitmap_Gray ? fz_device_gray(ctx)
            : reversed                                                 ? fz_device_rgb(ctx)
                                                                       : fz_device_bgr(ctx);
        pixmap = fz_new_pixmap_with_data(ctx, colorspace, b->width, b->height, NULL, alpha, b->stride, b->buffer);
        device = fz_new_draw_device(ctx, fz_identity, pixmap);
        fz_matrix ctm = pageToBitmap(fz_bound_page(ctx, page), startX, startY, sizeX, sizeY, rotate);
        runPage(ctx, page, device, ctm, (flags & FPDF_ANNOT) != 0);
    }
    fz_always(ctx) {
        fz_drop_device(ctx, device);
        fz_drop_pixmap(ctx, pixmap);
    }
    fz_catch(ctx) {
    }

    if (b->format == FPDFBitmap_BGRA)
        unpremultiply(b);
}

/* MuPDF keeps each decoded picture in its store for a later draw of the same image, up to the store's 256 MB.
   Pages are drawn to be read by OCR, one after another, and a scanned page's picture (tens of megabytes) is seldom
   on another page: kept, they would fill the whole store. The store is emptied after each draw, which costs a
   later use of the document at most the reload of a font. */
FPDF_EXPORT void FPDF_RenderPageBitmap(FPDF_BITMAP bitmap, FPDF_PAGE page, int startX, int startY, int sizeX, int sizeY,
                                       int rotate, int flags)
{
    fz_context *ctx = standInContext();
    if (!bitmap || !page || !ctx || sizeX <= 0 || sizeY <= 0)
        return;
    renderPage(bitmap, page, ctx, startX, startY, sizeX, sizeY, rotate, flags);
    fz_empty_store(ctx);
}
