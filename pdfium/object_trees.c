/* Name and number trees walked with a bound on their depth. */

#include "object_trees.h"

#include "pointer_map.h"

#include <string.h>

/* A balanced tree of this depth would hold far more entries than a file can. */
enum { kMaxTreeDepth = 32 };

static const char *keyText(fz_context *ctx, pdf_obj *key)
{
    return pdf_is_name(ctx, key) ? pdf_to_name(ctx, key) : pdf_to_str_buf(ctx, key);
}

static int keyLength(fz_context *ctx, pdf_obj *key)
{
    return pdf_is_name(ctx, key) ? (int)strlen(pdf_to_name(ctx, key)) : (int)pdf_to_str_len(ctx, key);
}

/* Keys compare by their bytes over the shorter length, and on a tie the shorter key sorts first:
   "ab" against "abc" gives memcmp 0 over two bytes, then 2 - 3 = -1. */
static int compareKeys(fz_context *ctx, pdf_obj *a, pdf_obj *b)
{
    int la = keyLength(ctx, a), lb = keyLength(ctx, b);
    int c = memcmp(keyText(ctx, a), keyText(ctx, b), (size_t)(la < lb ? la : lb));
    return c ? c : la - lb;
}

/* Each node is visited once, so that kids leading back to a node met before cost nothing. */
static pdf_obj *lookup(fz_context *ctx, pdf_obj *node, int number, pdf_obj *name, int depth, PointerMap *visited)
{
    /* The node is resolved before it goes in the map, so a kid reached by several references is
       seen as one node. This branch ends with NULL when the node is not a dictionary, lies deeper
       than kMaxTreeDepth, was visited before, or cannot be recorded. */
    node = pdf_resolve_indirect(ctx, node);
    if (!pdf_is_dict(ctx, node) || depth > kMaxTreeDepth || pointerMapFind(visited, node)
        || !pointerMapPut(visited, node, node))
        return NULL;
    /* A non-NULL name selects the Names array, otherwise Nums; entries are key and value pairs,
       and a last key without a value is skipped. */
    pdf_obj *entries = pdf_dict_get(ctx, node, name ? PDF_NAME(Names) : PDF_NAME(Nums));
    int n = pdf_array_len(ctx, entries);
    for (int i = 0; i + 1 < n; i += 2) {
        pdf_obj *key = pdf_array_get(ctx, entries, i);
        if (name ? (pdf_is_string(ctx, key) || pdf_is_name(ctx, key)) && compareKeys(ctx, key, name) == 0
                 : pdf_is_int(ctx, key) && pdf_to_int(ctx, key) == number)
            return pdf_array_get(ctx, entries, i + 1);
    }
    pdf_obj *kids = pdf_dict_get(ctx, node, PDF_NAME(Kids));
    n = pdf_array_len(ctx, kids);
    for (int i = 0; i < n; ++i) {
        pdf_obj *kid = pdf_array_get(ctx, kids, i);
        pdf_obj *limits = pdf_dict_get(ctx, kid, PDF_NAME(Limits));
        /* A kid with fewer than two Limits is searched anyway; otherwise the key must lie within
           them, both ends included, so 7 skips a kid with Limits [10 20]. */
        if (pdf_array_len(ctx, limits) >= 2) {
            pdf_obj *low = pdf_array_get(ctx, limits, 0), *high = pdf_array_get(ctx, limits, 1);
            if (name ? compareKeys(ctx, name, low) < 0 || compareKeys(ctx, name, high) > 0
                     : number < pdf_to_int(ctx, low) || number > pdf_to_int(ctx, high))
                continue;
        }
        pdf_obj *found = lookup(ctx, kid, number, name, depth + 1, visited);
        if (found)
            return found;
    }
    return NULL;
}

pdf_obj *standInLookupNumber(fz_context *ctx, pdf_obj *root, int key)
{
    /* One map serves the whole walk and is freed whether the lookup returns or throws; the throw
       is then passed on. */
    PointerMap visited = { 0 };
    pdf_obj *found = NULL;
    fz_var(found);
    fz_try(ctx)
        found = lookup(ctx, root, key, NULL, 0, &visited);
    fz_always(ctx)
        pointerMapFree(&visited);
    fz_catch(ctx)
        fz_rethrow(ctx);
    return found;
}

pdf_obj *standInLookupName(fz_context *ctx, pdf_obj *root, pdf_obj *key)
{
    PointerMap visited = { 0 };
    pdf_obj *found = NULL;
    fz_var(found);
    fz_try(ctx)
        found = lookup(ctx, root, 0, key, 0, &visited);
    fz_always(ctx)
        pointerMapFree(&visited);
    fz_catch(ctx)
        fz_rethrow(ctx);
    return found;
}
