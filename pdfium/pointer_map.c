/* An open-addressing hash map of pointers. */

#include "pointer_map.h"

#include <stdint.h>
#include <stdlib.h>

static size_t slotOf(const void *key, size_t capacity)
{
    /* The address is multiplied to spread its bits, and bits from 32 upwards are masked to the
       capacity, which must be a power of two. */
    uint64_t h = (uint64_t)(uintptr_t)key * 0x9E3779B97F4A7C15ull;
    return (size_t)(h >> 32) & (capacity - 1);
}

void *pointerMapFind(const PointerMap *map, const void *key)
{
    if (!map->capacity || !key)
        return NULL;
    /* Probing moves to the next slot and wraps around. It ends because the table is never full,
       and an empty slot, marked by a NULL key, stops the search. */
    for (size_t i = slotOf(key, map->capacity);; i = (i + 1) & (map->capacity - 1)) {
        if (map->keys[i] == key)
            return map->values[i];
        if (!map->keys[i])
            return NULL;
    }
}

static void place(const void **keys, void **values, size_t capacity, const void *key, void *value)
{
    size_t i = slotOf(key, capacity);
    /* Stops at the key's own slot, whose value is then replaced, or at the first empty one. */
    while (keys[i] && keys[i] != key)
        i = (i + 1) & (capacity - 1);
    keys[i] = key;
    values[i] = value;
}

int pointerMapPut(PointerMap *map, const void *key, void *value)
{
    if (!key)
        return 0;
    /* Kept at most half full, so that a probe ends soon. */
    if (2 * (map->count + 1) > map->capacity) {
        /* The first table has 64 slots and each growth doubles it. For example, at count 32 and
           capacity 64 the check 2 * 33 > 64 grows it to 128. When allocation fails the map is left
           as it was. */
        size_t capacity = map->capacity ? 2 * map->capacity : 64;
        const void **keys = calloc(capacity, sizeof *keys);
        void **values = calloc(capacity, sizeof *values);
        if (!keys || !values) {
            free(keys);
            free(values);
            return 0;
        }
        /* Every key is placed again, since its slot depends on the capacity. */
        for (size_t i = 0; i < map->capacity; ++i)
            if (map->keys[i])
                place(keys, values, capacity, map->keys[i], map->values[i]);
        free(map->keys);
        free(map->values);
        map->keys = keys;
        map->values = values;
        map->capacity = capacity;
    }
    /* Only a new key raises the count. */
    if (!pointerMapFind(map, key))
        ++map->count;
    place(map->keys, map->values, map->capacity, key, value);
    return 1;
}

void pointerMapFree(PointerMap *map)
{
    free(map->keys);
    free(map->values);
    /* The map is left empty and can be used or freed again. */
    map->keys = NULL;
    map->values = NULL;
    map->count = map->capacity = 0;
}
