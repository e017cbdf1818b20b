/* Whether a page may draw an image, told from what its resources and content declare without running the
   content: image XObjects and their pixel sizes, forms, tiling patterns and soft masks followed through their
   resources, and inline images found in the content's bytes. Running a page's content costs about as much as
   reading its text, and a page of text rarely has an image at all. The answer errs towards "may": whatever
   cannot be told (a damaged stream, an inline image without its size) counts as an image. */

#include "stand_in.h"

#include <mupdf/pdf.h>

#include <stdlib.h>
#include <string.h>

/* Deeper nesting than this is taken to hold an image rather than followed. */
enum { kDeepestNesting = 32 };

typedef struct {
    pdf_document *pdf;
    int minWidth, minHeight;
    /* The streams and dictionaries already looked at: a form used twice, or one that uses itself, is looked at
       once. */
    int *seen;
    int seenCount, seenCapacity;
} Precheck;

/* True the first time an indirect object is met; a direct object is always new. */
static int firstVisit(Precheck *check, pdf_obj *object)
{
    const int number = pdf_to_num(standInContext(), object);
    if (number <= 0)
        return 1;
    for (int i = 0; i < check->seenCount; ++i)
        if (check->seen[i] == number)
            return 0;
    if (check->seenCount == check->seenCapacity) {
        const int capacity = check->seenCapacity ? check->seenCapacity * 2 : 32;
        int *grown = realloc(check->seen, (size_t)capacity * sizeof *grown);
        if (!grown)
            return 1;
        check->seen = grown;
        check->seenCapacity = capacity;
    }
    check->seen[check->seenCount++] = number;
    return 1;
}

static int isWhite(unsigned char c)
{
    return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0';
}

static int isDelimiter(unsigned char c)
{
    return isWhite(c) || strchr("()<>[]{}/%", c) != NULL;
}

/* Whether the two-letter keyword stands at `at` as a token of its own. */
static int keywordAt(const unsigned char *data, size_t size, size_t at, const char *keyword)
{
    return at + 2 <= size && data[at] == (unsigned char)keyword[0] && data[at + 1] == (unsigned char)keyword[1]
        && (at == 0 || isDelimiter(data[at - 1])) && (at + 2 == size || isDelimiter(data[at + 2]));
}

static int bigEnough(const Precheck *check, int width, int height)
{
    return width >= check->minWidth && height >= check->minHeight;
}

/* The inline images of a content stream (BI dictionary ID data EI); 1 when one may be big enough. Text that
   happens to read "BI" only makes the answer "may". */
static int inlineImagesMay(const Precheck *check, const unsigned char *data, size_t size)
{
    for (size_t i = 0; i + 2 <= size; ++i) {
        /* A page of text runs to megabytes, which memchr skips far faster than a byte at a time. */
        const unsigned char *b = memchr(data + i, 'B', size - i);
        if (!b)
            return 0;
        i = (size_t)(b - data);
        if (!keywordAt(data, size, i, "BI"))
            continue;
        int width = -1, height = -1;
        int *wanted = NULL;
        size_t at = i + 2;
        for (;;) {
            while (at < size && isWhite(data[at]))
                ++at;
            if (at >= size)
                return 1;
            if (keywordAt(data, size, at, "ID"))
                break;
            if (data[at] == '/') {
                size_t end = at + 1;
                while (end < size && !isDelimiter(data[end]))
                    ++end;
                const size_t length = end - at - 1;
                const char *name = (const char *)data + at + 1;
                if ((length == 1 && name[0] == 'W') || (length == 5 && memcmp(name, "Width", 5) == 0))
                    wanted = &width;
                else if ((length == 1 && name[0] == 'H') || (length == 6 && memcmp(name, "Height", 6) == 0))
                    wanted = &height;
                else
                    wanted = NULL;
                at = end;
            } else if (data[at] >= '0' && data[at] <= '9' && wanted) {
                long value = 0;
                while (at < size && data[at] >= '0' && data[at] <= '9' && value < 1000000)
                    value = value * 10 + (data[at++] - '0');
                *wanted = (int)value;
                wanted = NULL;
            } else {
                ++at;
            }
        }
        if (width < 0 || height < 0 || bigEnough(check, width, height))
            return 1;
        /* The image's data runs to an EI of its own; data that holds none reads to the end. */
        size_t end = at + 3;
        while (end + 2 <= size && !(isWhite(data[end - 1]) && keywordAt(data, size, end, "EI")))
            ++end;
        if (end + 2 > size)
            return 1;
        i = end + 1;
    }
    return 0;
}

static int resourcesMay(Precheck *check, pdf_obj *resources, int depth);

/* A stream of content (a form's, a pattern's) with its own resources, or the page's where it has none. */
static int contentMay(Precheck *check, pdf_obj *stream, int depth)
{
    fz_context *ctx = standInContext();
    if (depth > kDeepestNesting)
        return 1;
    if (!firstVisit(check, stream))
        return 0;
    if (resourcesMay(check, pdf_dict_get(ctx, stream, PDF_NAME(Resources)), depth + 1))
        return 1;
    int may = 1;
    fz_buffer *buffer = NULL;
    fz_var(buffer);
    fz_try(ctx) {
        buffer = pdf_load_stream(ctx, stream);
        unsigned char *data = NULL;
        const size_t size = fz_buffer_storage(ctx, buffer, &data);
        may = inlineImagesMay(check, data, size);
    }
    fz_always(ctx)
        fz_drop_buffer(ctx, buffer);
    fz_catch(ctx)
        may = 1;
    return may;
}

static int xobjectMay(Precheck *check, pdf_obj *xobject, int depth)
{
    fz_context *ctx = standInContext();
    pdf_obj *subtype = pdf_dict_get(ctx, xobject, PDF_NAME(Subtype));
    if (pdf_name_eq(ctx, subtype, PDF_NAME(Image)))
        return bigEnough(check, pdf_dict_get_int(ctx, xobject, PDF_NAME(Width)),
                         pdf_dict_get_int(ctx, xobject, PDF_NAME(Height)));
    if (pdf_name_eq(ctx, subtype, PDF_NAME(Form)))
        return contentMay(check, xobject, depth);
    /* PostScript XObjects draw nothing; anything else unknown may. */
    return !pdf_name_eq(ctx, subtype, PDF_NAME(PS));
}

static int resourcesMay(Precheck *check, pdf_obj *resources, int depth)
{
    fz_context *ctx = standInContext();
    if (!pdf_is_dict(ctx, resources))
        return 0;
    if (depth > kDeepestNesting)
        return 1;
    if (!firstVisit(check, resources))
        return 0;
    pdf_obj *xobjects = pdf_dict_get(ctx, resources, PDF_NAME(XObject));
    for (int i = 0, n = pdf_dict_len(ctx, xobjects); i < n; ++i)
        if (xobjectMay(check, pdf_dict_get_val(ctx, xobjects, i), depth))
            return 1;
    /* A tiling pattern's cell is content of its own; shading patterns draw no image. */
    pdf_obj *patterns = pdf_dict_get(ctx, resources, PDF_NAME(Pattern));
    for (int i = 0, n = pdf_dict_len(ctx, patterns); i < n; ++i) {
        pdf_obj *pattern = pdf_dict_get_val(ctx, patterns, i);
        if (pdf_dict_get_int(ctx, pattern, PDF_NAME(PatternType)) == 1 && contentMay(check, pattern, depth))
            return 1;
    }
    /* A soft mask's group runs as content too. */
    pdf_obj *states = pdf_dict_get(ctx, resources, PDF_NAME(ExtGState));
    for (int i = 0, n = pdf_dict_len(ctx, states); i < n; ++i) {
        pdf_obj *group =
            pdf_dict_get(ctx, pdf_dict_get(ctx, pdf_dict_get_val(ctx, states, i), PDF_NAME(SMask)), PDF_NAME(G));
        if (pdf_is_stream(ctx, group) && contentMay(check, group, depth))
            return 1;
    }
    return 0;
}

static int pageMay(Precheck *check, pdf_obj *page)
{
    fz_context *ctx = standInContext();
    if (resourcesMay(check, pdf_dict_get_inheritable(ctx, page, PDF_NAME(Resources)), 0))
        return 1;
    pdf_obj *contents = pdf_dict_get(ctx, page, PDF_NAME(Contents));
    int may = 1;
    fz_stream *stream = NULL;
    fz_buffer *buffer = NULL;
    fz_var(stream);
    fz_var(buffer);
    fz_try(ctx) {
        stream = pdf_open_contents_stream(ctx, check->pdf, contents);
        buffer = fz_read_all(ctx, stream, 0);
        unsigned char *data = NULL;
        const size_t size = fz_buffer_storage(ctx, buffer, &data);
        may = inlineImagesMay(check, data, size);
    }
    fz_always(ctx) {
        fz_drop_buffer(ctx, buffer);
        fz_drop_stream(ctx, stream);
    }
    fz_catch(ctx)
        may = 1;
    return may;
}

FPDF_EXPORT int FPDF_CALLCONV QuilloryPage_MayDrawImage(FPDF_DOCUMENT document, int pageIndex, int minWidth,
                                                        int minHeight)
{
    StandInDocument *doc = document;
    fz_context *ctx = standInContext();
    if (!doc || !ctx || pageIndex < 0 || pageIndex >= doc->pageCount)
        return 1;
    Precheck check = { NULL, minWidth, minHeight, NULL, 0, 0 };
    int may = 1;
    pdf_obj *page = NULL;
    fz_var(page);
    fz_try(ctx) {
        check.pdf = pdf_document_from_fz_document(ctx, doc->doc);
        if (check.pdf) {
            page = pdf_lookup_page_obj(ctx, check.pdf, pageIndex);
            may = pageMay(&check, page);
        }
    }
    fz_always(ctx) {
        /* A lookup through the engine's page map keeps a reference of its own (fpdf_view.c). */
        if (page && doc->pageMap && doc->mapLookupKeeps)
            pdf_drop_obj(ctx, page);
    }
    fz_catch(ctx)
        may = 1;
    free(check.seen);
    return may;
}
