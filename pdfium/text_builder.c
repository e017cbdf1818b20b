/* The units of the page text and their boxes. */

#include "text_builder.h"

#include "arabic_forms.h"
#include "pointer_map.h"

#include <stdlib.h>

int builderGrow(Builder *b, void **buffer, size_t *capacity, size_t needed, size_t elementSize)
{
    if (needed <= *capacity)
        return 1;
    /* Capacity starts at 256 and doubles until it covers needed: with capacity 0 and needed 300,
       it goes 256 then 512. */
    size_t newCapacity = *capacity ? *capacity : 256;
    while (newCapacity < needed)
        newCapacity *= 2;
    void *grown = realloc(*buffer, newCapacity * elementSize);
    if (!grown) {
        /* On failure the buffer and its capacity stay as they were, so the elements already stored
           remain usable. */
        b->failed = 1;
        return 0;
    }
    *buffer = grown;
    *capacity = newCapacity;
    return 1;
}

void appendUnit(Builder *b, uint16_t unit)
{
    if (b->length == b->capacity) {
        /* Text and boxes grow separately through copies of the shared capacity; if the second
           fails, the unit is dropped and b->capacity keeps its old value. */
        size_t textCapacity = b->capacity, boxCapacity = b->capacity;
        if (!builderGrow(b, (void **)&b->text, &textCapacity, b->length + 1, sizeof *b->text)
            || !builderGrow(b, (void **)&b->boxes, &boxCapacity, b->length + 1, sizeof *b->boxes))
            return;
        /* Taking the smaller of the two keeps the rule that both arrays hold at least capacity
           elements. */
        b->capacity = textCapacity < boxCapacity ? textCapacity : boxCapacity;
    }
    /* Source indices have their own capacity and are kept only while charSources is set; each unit
       gets the source current when it was appended. */
    if (b->charSources) {
        if (!builderGrow(b, (void **)&b->unitSources, &b->unitSourceCapacity, b->length + 1, sizeof *b->unitSources))
            return;
        b->unitSources[b->length] = b->currentSource;
    }
    b->boxes[b->length] = b->current;
    b->text[b->length++] = unit;
}

void takeBoxOf(Builder *b, const PlacedChar *placed)
{
    const fz_stext_char *ch = placed->ch;
    fz_rect box = fz_transform_rect(placed->box, b->toUserSpace);
    fz_point origin = fz_transform_point(ch->origin, b->toUserSpace);
    StandInCharBox c = { box.x0, box.y0, box.x1, box.y1, origin.x, origin.y, ch->size, 0, ch->font };
    b->current = c;
    if (b->charSources)
        b->currentSource = (int)(intptr_t)pointerMapFind(b->charSources, ch) - 1;
}

void takeGeneratedBox(Builder *b)
{
    /* A generated unit gets a box of no width at the right edge of the last character, keeping its
       top, bottom and size. */
    b->current.left = b->current.right;
    b->current.originX = b->current.right;
    b->current.generated = 1;
    b->currentSource = -1;
    b->current.font = NULL;
}

static void appendCodePoint(Builder *b, uint32_t c)
{
    /* For U+1F600, c becomes 0xF600, giving the units 0xD83D and 0xDE00. */
    if (c >= 0x10000) {
        c -= 0x10000;
        appendUnit(b, (uint16_t)(0xD800 + (c >> 10)));
        appendUnit(b, (uint16_t)(0xDC00 + (c & 0x3FF)));
    } else {
        appendUnit(b, (uint16_t)c);
    }
}

void appendFolded(Builder *b, uint32_t c)
{
    /* Fonts that draw the name of God as an alef and a ligature of the letters after it still map the
       ligature to the whole word; after the alef it stands for the rest of the word only. */
    if (c == 0xFDF2 && b->length > 0 && b->text[b->length - 1] == 0x0627) {
        /* After the alef the ligature becomes lam, lam, heh, so the alef is not spelled twice. */
        appendUnit(b, 0x0644);
        appendUnit(b, 0x0644);
        appendUnit(b, 0x0647);
        return;
    }
    const struct ArabicForm *form = NULL;
    if (c >= 0xFB50 && c <= 0xFDFF)
        form = &kArabicFormsFB50[c - 0xFB50];
    else if (c >= 0xFE70 && c <= 0xFEFF)
        form = &kArabicFormsFE70[c - 0xFE70];
    /* A length of 0xFF marks a code point with no folding, which is appended as it is. */
    if (!form || form->length == 0xFF) {
        appendCodePoint(b, c);
        return;
    }
    /* The letters are form->length units from the shared pool, starting at form->offset. */
    for (int i = 0; i < form->length; ++i)
        appendUnit(b, kArabicFormPool[form->offset + i]);
}
