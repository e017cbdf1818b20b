/* Library, document and page functions of PDFium's C API, implemented on MuPDF. */

#include "stand_in.h"

#include <limits.h>
#include <mupdf/pdf.h>
#include <string.h>

static _Thread_local unsigned long g_lastError;

FPDF_EXPORT void FPDF_InitLibrary(void)
{
    standInContext();
}

FPDF_EXPORT void FPDF_InitLibraryWithConfig(const FPDF_LIBRARY_CONFIG *config)
{
    (void)config;
    standInContext();
}

FPDF_EXPORT void FPDF_DestroyLibrary(void)
{
    standInDropContext();
}

FPDF_EXPORT FPDF_BOOL FSDK_SetUnSpObjProcessHandler(UNSUPPORT_INFO *handler)
{
    (void)handler;
    return 1;
}

FPDF_EXPORT unsigned long FPDF_GetLastError(void)
{
    return g_lastError;
}

/* MuPDF tells why a document failed to open only in the message of its exception. An encryption
   scheme it does not implement is PDFium's unsupported security handler; a broken encryption
   dictionary means no password can open the file, which PDFium reports as a password error. */
static unsigned long errorFromOpenFailure(const char *message)
{
    if (!message)
        return FPDF_ERR_FORMAT;
    if (strstr(message, "unknown encryption") || strstr(message, "unspecified encryption"))
        return FPDF_ERR_SECURITY;
    if (strstr(message, "encryption"))
        return FPDF_ERR_PASSWORD;
    return FPDF_ERR_FORMAT;
}

static int authenticate(fz_context *ctx, pdf_document *doc, const char *password)
{
    int ok = 0;
    fz_var(ok);
    fz_try(ctx)
        ok = pdf_authenticate_password(ctx, doc, password);
    fz_catch(ctx)
        ok = 0;
    return ok;
}

/* The declared /Count is only a claim: a tree of a few objects that lists the same node twice on each
   level, or that declares two billion pages over one, would have the engine load one page object a billion
   times. The pages the file can really hold are the page references met while walking the tree once, each
   inner node entered at most once and no deeper than PDFium goes; the count the document reports is never
   more than that, so the work stays in proportion to the file. */
enum { kMaxPageTreeDepth = 1024 };

static int isPageTreeNode(fz_context *ctx, pdf_obj *node)
{
    return pdf_is_array(ctx, pdf_dict_get(ctx, node, PDF_NAME(Kids)))
        && !pdf_name_eq(ctx, pdf_dict_get(ctx, node, PDF_NAME(Type)), PDF_NAME(Page));
}

/* A node that declares as many pages as it has kids holds one page in each, and its kids are counted without
   being loaded: every page object of a file read at its opening costs more than the text of most of its pages
   (a page object lies in an object stream with others, which is read whole), and a worker that converts some of
   the pages needs only theirs. Only in a node of at most kNarrowNode kids: in a wider one the engine's walk to a
   page passes every kid before it, which its page map spares it, and the map loads every page object anyway; and
   only in a tree no deeper than kShallowTree, for the same walk through each level. A kid counted so that is no
   page leaves its place in the numbering to fail to load, as in PDFium, which goes by the declared counts. */
enum { kNarrowNode = 64, kShallowTree = 16 };

/* The walk over the page tree; irregular is set where the tree holds an inner node twice or reaches
   too deep, where the engine's own page numbering may differ from the walk's; needsMap where a node has more
   than kNarrowNode kids or lies deeper than kShallowTree. */
typedef struct PageTreeWalk {
    pdf_document *doc;
    unsigned char *entered;
    int xrefLength;
    int countNarrowNodes;
    int irregular;
    int needsMap;
} PageTreeWalk;

/* Whether each kid can be a page without loading it: a reference to an object the file has, or a dictionary
   written in place. */
static int kidsMayAllBePages(fz_context *ctx, const PageTreeWalk *walk, pdf_obj *kids, int n)
{
    for (int i = 0; i < n; ++i) {
        pdf_obj *kid = pdf_array_get(ctx, kids, i);
        if (!pdf_is_indirect(ctx, kid)) {
            if (!pdf_is_dict(ctx, kid))
                return 0;
            continue;
        }
        int number = pdf_to_num(ctx, kid);
        pdf_xref_entry *entry =
            number > 0 && number < walk->xrefLength ? pdf_get_xref_entry(ctx, walk->doc, number) : NULL;
        if (!entry || (entry->type != 'n' && entry->type != 'o'))
            return 0;
    }
    return 1;
}

static int countLeavesUnder(fz_context *ctx, pdf_obj *node, PageTreeWalk *walk, int depth)
{
    if (depth > kMaxPageTreeDepth) {
        walk->irregular = 1;
        return 0;
    }
    int number = pdf_is_indirect(ctx, node) ? pdf_to_num(ctx, node) : 0;
    if (number > 0 && number < walk->xrefLength) {
        if (walk->entered[number]) {
            walk->irregular = 1;
            return 0;
        }
        walk->entered[number] = 1;
    }
    pdf_obj *kids = pdf_dict_get(ctx, node, PDF_NAME(Kids));
    int n = pdf_array_len(ctx, kids);
    if (n > kNarrowNode || depth > kShallowTree)
        walk->needsMap = 1;
    else if (walk->countNarrowNodes && n > 0 && pdf_dict_get_int(ctx, node, PDF_NAME(Count)) == n
             && kidsMayAllBePages(ctx, walk, kids, n))
        return n;
    int count = 0;
    for (int i = 0; i < n && count < INT_MAX; ++i) {
        pdf_obj *kid = pdf_array_get(ctx, kids, i);
        if (!pdf_is_dict(ctx, kid))
            continue;
        if (isPageTreeNode(ctx, kid)) {
            int below = countLeavesUnder(ctx, kid, walk, depth + 1);
            count = below > INT_MAX - count ? INT_MAX : count + below;
        } else {
            ++count;
        }
    }
    return count;
}

/* Throws like any MuPDF call. Sets *regular when the tree holds each inner node once, *needsMap when the engine
   should find the pages through its page map; counts narrow nodes by their declared count when asked to. */
static int countPageLeaves(fz_context *ctx, pdf_document *doc, int countNarrowNodes, int *regular, int *needsMap)
{
    *regular = 0;
    *needsMap = 0;
    pdf_obj *root = pdf_dict_getp(ctx, pdf_trailer(ctx, doc), "Root/Pages");
    if (!pdf_is_dict(ctx, root))
        return 0;
    if (!isPageTreeNode(ctx, root))
        return 1;
    int xrefLength = pdf_xref_len(ctx, doc);
    PageTreeWalk walk = { doc, fz_calloc(ctx, xrefLength > 0 ? xrefLength : 1, 1), xrefLength, countNarrowNodes, 0, 0 };
    int count = 0;
    fz_try(ctx)
        count = countLeavesUnder(ctx, root, &walk, 0);
    fz_always(ctx)
        fz_free(ctx, walk.entered);
    fz_catch(ctx)
        fz_rethrow(ctx);
    *regular = !walk.irregular;
    *needsMap = walk.needsMap;
    return count;
}

/* The engine finds page n by walking the tree past the n pages before it, which makes reading a document
   page by page cost the square of its page count: a file that lists one page a million times takes hours
   only to find its pages. Its page map makes each lookup direct; it is built for a wide or deep tree (see
   kNarrowNode) whose walk met each inner node once and whose declared count is the pages found, which the
   engine's map walk then goes over in the same order and bounded by the file. Returns 1 when the map was
   built. */
/* Some versions of the engine (1.21 among them) take a reference to the page object for each lookup through the
   map and never drop it, so that every page read stays in memory after its document is closed. Two lookups of
   the first page tell: the object's count of references grows by one with each. Throws like any MuPDF call. */
static int mapLookupKeeps(fz_context *ctx, pdf_document *doc)
{
    pdf_obj *first = pdf_lookup_page_obj(ctx, doc, 0);
    int before = pdf_obj_refs(ctx, first);
    pdf_obj *again = pdf_lookup_page_obj(ctx, doc, 0);
    int keeps = again == first && pdf_obj_refs(ctx, first) > before;
    if (keeps) {
        pdf_drop_obj(ctx, again);
        pdf_drop_obj(ctx, first);
    }
    return keeps;
}

static int loadPageMap(fz_context *ctx, pdf_document *doc, int declared, int leaves, int regular, int *lookupKeeps)
{
    if (!regular || declared != leaves || leaves < 2)
        return 0;
    int loaded = 0;
    fz_var(loaded);
    fz_try(ctx) {
        pdf_load_page_tree(ctx, doc);
        loaded = 1;
        *lookupKeeps = mapLookupKeeps(ctx, doc);
    }
    fz_catch(ctx) {
        if (loaded)
            pdf_drop_page_tree(ctx, doc);
        loaded = 0;
    }
    return loaded;
}

FPDF_EXPORT FPDF_DOCUMENT FPDF_LoadMemDocument64(const void *data, size_t size, FPDF_BYTESTRING password)
{
    fz_context *ctx = standInContext();
    if (!ctx) {
        g_lastError = FPDF_ERR_UNKNOWN;
        return NULL;
    }
    if (!data || size == 0) {
        g_lastError = FPDF_ERR_FORMAT;
        return NULL;
    }

    fz_stream *stream = NULL;
    pdf_document *doc = NULL;
    unsigned long error = FPDF_ERR_SUCCESS;
    fz_var(stream);
    fz_var(doc);
    fz_try(ctx) {
        /* The stream reads the caller's buffer in place; the caller keeps it alive until
           FPDF_CloseDocument, so nothing is copied. */
        stream = fz_open_memory(ctx, data, size);
        doc = pdf_open_document_with_stream(ctx, stream);
    }
    fz_always(ctx)
        fz_drop_stream(ctx, stream);
    fz_catch(ctx)
        error = errorFromOpenFailure(fz_caught_message(ctx));
    if (!doc) {
        g_lastError = error ? error : FPDF_ERR_FORMAT;
        return NULL;
    }

    /* An empty user password opens many encrypted files, so it comes before the caller's one. */
    if (pdf_needs_password(ctx, doc) && !authenticate(ctx, doc, "")
        && !(password && *password && authenticate(ctx, doc, password))) {
        pdf_drop_document(ctx, doc);
        g_lastError = FPDF_ERR_PASSWORD;
        return NULL;
    }

    int pageCount = 0;
    int pageMap = 0;
    int lookupKeeps = 0;
    fz_var(pageCount);
    fz_var(pageMap);
    fz_var(lookupKeeps);
    fz_try(ctx) {
        pageCount = pdf_count_pages(ctx, doc);
        int regular = 0, needsMap = 0;
        int leaves = countPageLeaves(ctx, doc, 1, &regular, &needsMap);
        if (needsMap) {
            leaves = countPageLeaves(ctx, doc, 0, &regular, &needsMap);
            pageMap = loadPageMap(ctx, doc, pageCount, leaves, regular, &lookupKeeps);
        }
        if (leaves < pageCount)
            pageCount = leaves;
    }
    fz_catch(ctx)
        pageCount = -1;
    /* MuPDF rebuilds any file it can scan for objects; one that yields no page at all was no PDF
       worth the name, and PDFium rejects it. */
    if (pageCount == 0 && pdf_was_repaired(ctx, doc))
        pageCount = -1;
    if (pageCount < 0) {
        if (pageMap)
            pdf_drop_page_tree(ctx, doc);
        pdf_drop_document(ctx, doc);
        g_lastError = FPDF_ERR_FORMAT;
        return NULL;
    }

    StandInDocument *result = malloc(sizeof *result);
    if (!result) {
        if (pageMap)
            pdf_drop_page_tree(ctx, doc);
        pdf_drop_document(ctx, doc);
        g_lastError = FPDF_ERR_UNKNOWN;
        return NULL;
    }
    result->doc = &doc->super;
    result->pageCount = pageCount;
    result->pageMap = pageMap;
    result->mapLookupKeeps = pageMap && lookupKeeps;
    result->lastTextObject = 0;
    result->lastTextPage = NULL;
    g_lastError = FPDF_ERR_SUCCESS;
    return result;
}

FPDF_EXPORT void FPDF_CloseDocument(FPDF_DOCUMENT document)
{
    StandInDocument *doc = document;
    if (!doc)
        return;
    if (doc->pageMap)
        pdf_drop_page_tree(standInContext(), pdf_document_from_fz_document(standInContext(), doc->doc));
    fz_drop_document(standInContext(), doc->doc);
    standInReleaseTextPage(doc->lastTextPage);
    free(doc);
}

FPDF_EXPORT int FPDF_GetPageCount(FPDF_DOCUMENT document)
{
    const StandInDocument *doc = document;
    return doc ? doc->pageCount : 0;
}

/* MuPDF's own page load also reads every link and annotation of the page, resolving each link's named
   destination through the document's name tree, which on a manual with links on every page costs more than the
   page's text. PDFium reads a page's content alone until annotations are asked for, and so does this page: its
   text, objects and size need nothing more; drawing it loads MuPDF's whole page (standInDrawnPage). */
static void dropContentPage(fz_context *ctx, fz_page *page)
{
    pdf_drop_obj(ctx, ((pdf_page *)page)->obj);
}

static fz_page *loadContentPage(fz_context *ctx, StandInDocument *doc, int pageIndex)
{
    pdf_document *pdf = pdf_document_from_fz_document(ctx, doc->doc);
    pdf_obj *object = pdf_lookup_page_obj(ctx, pdf, pageIndex);
    /* The lookup through the map took the reference the page keeps; otherwise the page takes its own. */
    if (!(doc->pageMap && doc->mapLookupKeeps))
        pdf_keep_obj(ctx, object);
    pdf_page *page = NULL;
    fz_try(ctx)
        page = fz_new_derived_page(ctx, pdf_page, doc->doc);
    fz_catch(ctx) {
        pdf_drop_obj(ctx, object);
        fz_rethrow(ctx);
    }
    page->doc = pdf;
    page->obj = object;
    page->annot_tailp = &page->annots;
    page->widget_tailp = &page->widgets;
    page->super.number = pageIndex;
    page->super.drop_page = dropContentPage;
    /* The engine knows its own pages by this function (pdf_page_from_fz_page). */
    page->super.bound_page = (fz_page_bound_page_fn *)pdf_bound_page;
    page->super.run_page_contents = (fz_page_run_page_fn *)pdf_run_page_contents;
    return &page->super;
}

FPDF_EXPORT FPDF_PAGE FPDF_LoadPage(FPDF_DOCUMENT document, int pageIndex)
{
    StandInDocument *doc = document;
    fz_context *ctx = standInContext();
    if (!doc || !ctx || pageIndex < 0 || pageIndex >= doc->pageCount) {
        g_lastError = FPDF_ERR_PAGE;
        return NULL;
    }

    fz_page *page = NULL;
    fz_var(page);
    fz_try(ctx)
        page = loadContentPage(ctx, doc, pageIndex);
    fz_catch(ctx)
        page = NULL;
    StandInPage *result = page ? malloc(sizeof *result) : NULL;
    if (!result) {
        fz_drop_page(ctx, page);
        g_lastError = FPDF_ERR_PAGE;
        return NULL;
    }
    result->document = doc;
    result->page = page;
    result->drawn = NULL;
    result->objects = NULL;
    result->objectCount = 0;
    result->objectsListed = 0;
    result->objectsMarked = 0;
    result->marks = NULL;
    return result;
}

FPDF_EXPORT void FPDF_ClosePage(FPDF_PAGE page)
{
    StandInPage *p = page;
    if (!p)
        return;
    standInDropPageObjects(p);
    /* The text page kept for the next load of the same page no longer gives this page's objects. */
    if (p->document->lastTextPage && p->document->lastTextPage->page == p)
        p->document->lastTextPage->page = NULL;
    if (p->drawn != p->page)
        fz_drop_page(standInContext(), p->drawn);
    fz_drop_page(standInContext(), p->page);
    free(p);
}
