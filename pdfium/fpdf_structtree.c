/* The structure tree functions of PDFium's C API. As PDFium does, the tree of a page holds the elements that the
   page's marked content belongs to, found through the document's ParentTree, with their ancestors up to the
   root. Each element reads its own children (K) one level deep, so that a tree whose children or parents lead back
   to themselves gives a finite tree: an element is made once for its dictionary, and the walk up its parents
   stops at an element made already. */

#include "stand_in.h"

#include "object_trees.h"
#include "pointer_map.h"
#include "utf16_string.h"

#include <mupdf/pdf.h>
#include <stdlib.h>
#include <string.h>

enum KidKind { KidNone, KidElement, KidContent, KidObject };

typedef struct StructKid {
    enum KidKind kind;
    int mcid;
    pdf_obj *dict;                          /* an element's dictionary */
    struct fpdf_structelement_t__ *element; /* made when the element holds content of the page */
} StructKid;

typedef struct fpdf_structelement_t__ {
    pdf_obj *dict;
    char *type;
    struct fpdf_structelement_t__ *parent;
    StructKid *kids;
    int kidCount;
    struct fpdf_structelement_t__ *nextMade;
} StandInStructElement;

typedef struct fpdf_structtree_t__ {
    pdf_obj *treeRoot;
    pdf_obj *roleMap;
    int pageNumber; /* the page dictionary's object number */
    StandInStructElement **kids;
    int kidCount;
    StandInStructElement *made;
    PointerMap byDict;
} StandInStructTree;

/* Parents further up than this are left out, as PDFium leaves them. */
enum { kMaxParentDepth = 32 };

static int isName(fz_context *ctx, pdf_obj *obj, const char *name)
{
    return pdf_is_name(ctx, obj) && !strcmp(pdf_to_name(ctx, obj), name);
}

static int pageOf(fz_context *ctx, pdf_obj *dict, int fallback)
{
    pdf_obj *page = pdf_dict_gets(ctx, dict, "Pg");
    return pdf_is_indirect(ctx, page) ? pdf_to_num(ctx, page) : fallback;
}

/* A child is marked content of the page (a number or a marked-content reference), a reference to an object, or
   an element. Marked content of another page counts as none, as its numbers are that page's. */
static void readKid(fz_context *ctx, StandInStructTree *tree, pdf_obj *kid, int page, StructKid *out)
{
    memset(out, 0, sizeof *out);
    out->mcid = -1;
    if (pdf_is_int(ctx, kid)) {
        out->kind = KidContent;
        if (page == tree->pageNumber)
            out->mcid = pdf_to_int(ctx, kid);
        return;
    }
    if (!pdf_is_dict(ctx, kid))
        return;
    page = pageOf(ctx, kid, page);
    pdf_obj *type = pdf_dict_get(ctx, kid, PDF_NAME(Type));
    if (isName(ctx, type, "MCR")) {
        out->kind = KidContent;
        /* Content of a form XObject has numbers of its own stream. */
        if (page == tree->pageNumber && !pdf_dict_gets(ctx, kid, "Stm"))
            out->mcid = pdf_dict_get_int(ctx, kid, PDF_NAME(MCID));
        return;
    }
    if (isName(ctx, type, "OBJR")) {
        out->kind = KidObject;
        return;
    }
    out->kind = KidElement;
    out->dict = pdf_resolve_indirect(ctx, kid);
}

static char *mappedType(fz_context *ctx, StandInStructTree *tree, pdf_obj *dict)
{
    const char *type = pdf_to_name(ctx, pdf_dict_get(ctx, dict, PDF_NAME(S)));
    /* One step through the role map, as PDFium takes it. */
    pdf_obj *mapped = pdf_dict_gets(ctx, tree->roleMap, type);
    if (pdf_is_name(ctx, mapped) && *pdf_to_name(ctx, mapped))
        type = pdf_to_name(ctx, mapped);
    return strdup(type);
}

static StandInStructElement *newElement(fz_context *ctx, StandInStructTree *tree, pdf_obj *dict)
{
    StandInStructElement *e = calloc(1, sizeof *e);
    if (!e)
        return NULL;
    e->dict = dict;
    e->nextMade = tree->made;
    tree->made = e;
    e->type = mappedType(ctx, tree, dict);
    if (!e->type || !pointerMapPut(&tree->byDict, dict, e))
        return NULL;
    pdf_obj *k = pdf_dict_get(ctx, dict, PDF_NAME(K));
    const int page = pageOf(ctx, dict, 0);
    const int count = pdf_is_array(ctx, k) ? pdf_array_len(ctx, k) : k ? 1 : 0;
    e->kids = count ? calloc((size_t)count, sizeof *e->kids) : NULL;
    if (count && !e->kids)
        return NULL;
    e->kidCount = count;
    for (int i = 0; i < count; ++i)
        readKid(ctx, tree, pdf_is_array(ctx, k) ? pdf_array_get(ctx, k, i) : k, page, &e->kids[i]);
    return e;
}

/* Puts the element at the top of the tree where the root lists it; 0 when the root does not. */
static int placeAtTop(fz_context *ctx, StandInStructTree *tree, pdf_obj *dict, StandInStructElement *e)
{
    pdf_obj *k = pdf_dict_get(ctx, tree->treeRoot, PDF_NAME(K));
    int placed = 0;
    for (int i = 0; i < tree->kidCount; ++i) {
        pdf_obj *kid = pdf_is_array(ctx, k) ? pdf_array_get(ctx, k, i) : k;
        if (pdf_resolve_indirect(ctx, kid) == dict) {
            tree->kids[i] = e;
            placed = 1;
        }
    }
    return placed;
}

/* The element of a dictionary that holds content of the page, made with its ancestors where they are not yet. */
static StandInStructElement *addElement(fz_context *ctx, StandInStructTree *tree, pdf_obj *dict, int depth)
{
    if (depth > kMaxParentDepth || !pdf_is_dict(ctx, dict))
        return NULL;
    StandInStructElement *e = pointerMapFind(&tree->byDict, dict);
    if (e)
        return e;
    e = newElement(ctx, tree, dict);
    if (!e)
        return NULL;
    pdf_obj *parent = pdf_dict_get(ctx, dict, PDF_NAME(P));
    if (!pdf_is_dict(ctx, parent) || isName(ctx, pdf_dict_get(ctx, parent, PDF_NAME(Type)), "StructTreeRoot")
        || pdf_resolve_indirect(ctx, parent) == tree->treeRoot) {
        placeAtTop(ctx, tree, dict, e);
        return e;
    }
    StandInStructElement *up = addElement(ctx, tree, pdf_resolve_indirect(ctx, parent), depth + 1);
    if (!up)
        return e;
    int listed = 0;
    for (int i = 0; i < up->kidCount; ++i) {
        if (up->kids[i].kind == KidElement && up->kids[i].dict == dict) {
            up->kids[i].element = e;
            listed = 1;
        }
    }
    /* A parent that does not list the element as its child is not its parent. */
    if (listed && up != e)
        e->parent = up;
    return e;
}

FPDF_EXPORT void FPDF_StructTree_Close(FPDF_STRUCTTREE structTree)
{
    StandInStructTree *tree = structTree;
    if (!tree)
        return;
    while (tree->made) {
        StandInStructElement *e = tree->made;
        tree->made = e->nextMade;
        free(e->type);
        free(e->kids);
        free(e);
    }
    pointerMapFree(&tree->byDict);
    free(tree->kids);
    free(tree);
}

static void loadPageTree(fz_context *ctx, StandInStructTree *tree, pdf_obj *pageDict)
{
    pdf_obj *k = pdf_dict_get(ctx, tree->treeRoot, PDF_NAME(K));
    tree->kidCount = pdf_is_array(ctx, k) ? pdf_array_len(ctx, k) : pdf_is_dict(ctx, k) ? 1 : 0;
    if (!tree->kidCount)
        return;
    tree->kids = calloc((size_t)tree->kidCount, sizeof *tree->kids);
    if (!tree->kids) {
        tree->kidCount = 0;
        return;
    }
    pdf_obj *structParents = pdf_dict_get(ctx, pageDict, PDF_NAME(StructParents));
    if (!pdf_is_int(ctx, structParents) || pdf_to_int(ctx, structParents) < 0)
        return;
    pdf_obj *parentTree = pdf_dict_gets(ctx, tree->treeRoot, "ParentTree");
    pdf_obj *parents = standInLookupNumber(ctx, parentTree, pdf_to_int(ctx, structParents));
    const int n = pdf_array_len(ctx, parents);
    for (int i = 0; i < n; ++i)
        addElement(ctx, tree, pdf_resolve_indirect(ctx, pdf_array_get(ctx, parents, i)), 0);
}

FPDF_EXPORT FPDF_STRUCTTREE FPDF_StructTree_GetForPage(FPDF_PAGE page)
{
    StandInPage *p = page;
    fz_context *ctx = standInContext();
    pdf_page *pdfPage = p && ctx ? pdf_page_from_fz_page(ctx, p->page) : NULL;
    if (!pdfPage)
        return NULL;
    StandInStructTree *tree = calloc(1, sizeof *tree);
    if (!tree)
        return NULL;
    fz_try(ctx) {
        pdf_obj *catalog = pdf_dict_get(ctx, pdf_trailer(ctx, pdfPage->doc), PDF_NAME(Root));
        /* PDFium reads the tags of a document that says it is tagged, and no other. */
        if (!pdf_to_bool(ctx, pdf_dict_gets(ctx, pdf_dict_gets(ctx, catalog, "MarkInfo"), "Marked")))
            fz_throw(ctx, FZ_ERROR_GENERIC, "untagged");
        tree->treeRoot = pdf_dict_gets(ctx, catalog, "StructTreeRoot");
        if (pdf_is_dict(ctx, tree->treeRoot)) {
            tree->treeRoot = pdf_resolve_indirect(ctx, tree->treeRoot);
            tree->roleMap = pdf_dict_gets(ctx, tree->treeRoot, "RoleMap");
            tree->pageNumber = pdf_is_indirect(ctx, pdfPage->obj) ? pdf_to_num(ctx, pdfPage->obj)
                                                                  : pdf_obj_parent_num(ctx, pdfPage->obj);
            loadPageTree(ctx, tree, pdfPage->obj);
        }
    }
    fz_catch(ctx) {
        /* What was read before the damage stays. */
        if (!tree->treeRoot) {
            FPDF_StructTree_Close(tree);
            return NULL;
        }
    }
    return tree;
}

FPDF_EXPORT int FPDF_StructTree_CountChildren(FPDF_STRUCTTREE structTree)
{
    const StandInStructTree *tree = structTree;
    return tree ? tree->kidCount : -1;
}

FPDF_EXPORT FPDF_STRUCTELEMENT FPDF_StructTree_GetChildAtIndex(FPDF_STRUCTTREE structTree, int index)
{
    const StandInStructTree *tree = structTree;
    return tree && index >= 0 && index < tree->kidCount ? tree->kids[index] : NULL;
}

static unsigned long textOf(pdf_obj *dict, pdf_obj *key, void *buffer, unsigned long buflen)
{
    fz_context *ctx = standInContext();
    unsigned long length = 0;
    fz_try(ctx) {
        pdf_obj *value = pdf_dict_get(ctx, dict, key);
        /* An empty text is none, as PDFium gives it. */
        const char *text = pdf_is_string(ctx, value) ? pdf_to_text_string(ctx, value) : NULL;
        if (text && *text)
            length = standInWriteUtf16(text, 0, buffer, buflen);
    }
    fz_catch(ctx)
        length = 0;
    return length;
}

FPDF_EXPORT unsigned long FPDF_StructElement_GetType(FPDF_STRUCTELEMENT element, void *buffer, unsigned long buflen)
{
    const StandInStructElement *e = element;
    return e && *e->type ? standInWriteUtf16(e->type, 0, buffer, buflen) : 0;
}

FPDF_EXPORT unsigned long FPDF_StructElement_GetAltText(FPDF_STRUCTELEMENT element, void *buffer, unsigned long buflen)
{
    const StandInStructElement *e = element;
    return e ? textOf(e->dict, PDF_NAME(Alt), buffer, buflen) : 0;
}

FPDF_EXPORT unsigned long FPDF_StructElement_GetActualText(FPDF_STRUCTELEMENT element, void *buffer,
                                                           unsigned long buflen)
{
    const StandInStructElement *e = element;
    return e ? textOf(e->dict, PDF_NAME(ActualText), buffer, buflen) : 0;
}

FPDF_EXPORT int FPDF_StructElement_CountChildren(FPDF_STRUCTELEMENT element)
{
    const StandInStructElement *e = element;
    return e ? e->kidCount : -1;
}

FPDF_EXPORT FPDF_STRUCTELEMENT FPDF_StructElement_GetChildAtIndex(FPDF_STRUCTELEMENT element, int index)
{
    const StandInStructElement *e = element;
    return e && index >= 0 && index < e->kidCount ? e->kids[index].element : NULL;
}

FPDF_EXPORT int FPDF_StructElement_GetChildMarkedContentID(FPDF_STRUCTELEMENT element, int index)
{
    const StandInStructElement *e = element;
    return e && index >= 0 && index < e->kidCount ? e->kids[index].mcid : -1;
}

FPDF_EXPORT FPDF_STRUCTELEMENT FPDF_StructElement_GetParent(FPDF_STRUCTELEMENT element)
{
    const StandInStructElement *e = element;
    return e ? e->parent : NULL;
}

FPDF_EXPORT int FPDF_StructElement_GetMarkedContentID(FPDF_STRUCTELEMENT element)
{
    const StandInStructElement *e = element;
    fz_context *ctx = standInContext();
    if (!e || !ctx)
        return -1;
    /* Only a K that is the number itself. */
    return e->kidCount == 1 && e->kids[0].kind == KidContent && pdf_is_int(ctx, pdf_dict_get(ctx, e->dict, PDF_NAME(K)))
        ? e->kids[0].mcid
        : -1;
}

FPDF_EXPORT int FPDF_StructElement_GetMarkedContentIdCount(FPDF_STRUCTELEMENT element)
{
    const StandInStructElement *e = element;
    return e && e->kidCount > 0 ? e->kidCount : -1;
}

FPDF_EXPORT int FPDF_StructElement_GetMarkedContentIdAtIndex(FPDF_STRUCTELEMENT element, int index)
{
    return FPDF_StructElement_GetChildMarkedContentID(element, index);
}
