/* A map from pointers to pointers, for finding what the library made of an object it met before: the element of a
   structure dictionary, the text object of a character. */
#ifndef QUILLORY_PDFIUM_POINTER_MAP_H
#define QUILLORY_PDFIUM_POINTER_MAP_H

#include <stddef.h>

typedef struct PointerMap {
    const void **keys;
    void **values;
    size_t count;
    size_t capacity; /* a power of two, or 0 */
} PointerMap;

/* The value of `key`, or NULL. */
void *pointerMapFind(const PointerMap *map, const void *key);
/* Sets the value of a key that is not NULL; returns 0 when memory runs out. */
int pointerMapPut(PointerMap *map, const void *key, void *value);
void pointerMapFree(PointerMap *map);

#endif
