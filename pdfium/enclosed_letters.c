/* Letters and digits put together with the circle drawn around them. */

#include "enclosed_letters.h"

#include <math.h>

static int isEnclosingCircle(uint32_t c)
{
    return c == 0x20DD || c == 0x25CB || c == 0x25EF;
}

/* The sign of a glyph in a circle, or 0 for none. A circled c, r and p are the copyright, registered and sound
   recording signs that typesetters draw this way. */
static uint32_t enclosedForm(uint32_t c)
{
    switch (c) {
    case 'c':
    case 'C': return 0x00A9;
    case 'r':
    case 'R': return 0x00AE;
    case 'p':
    case 'P': return 0x2117;
    default: break;
    }
    if (c >= 'A' && c <= 'Z')
        return 0x24B6 + (c - 'A');
    if (c >= 'a' && c <= 'z')
        return 0x24D0 + (c - 'a');
    if (c == '0')
        return 0x24EA;
    if (c >= '1' && c <= '9')
        return 0x2460 + (c - '1');
    return 0;
}

/* The circle holds the glyph: the glyph lies inside the circle's extent, about its middle, on about its baseline.
   A circle drawn beside a letter, as a symbol of its own, shares none of its extent. */
static int encloses(const PlacedChar *circle, const PlacedChar *glyph)
{
    const float width = circle->end - circle->start, glyphWidth = glyph->end - glyph->start;
    const float size = fmaxf(circle->ch->size, glyph->ch->size), slack = 0.1f * size;
    if (glyphWidth <= 0 || glyphWidth > width || glyph->start < circle->start - slack
        || glyph->end > circle->end + slack)
        return 0;
    const float middle = (glyph->start + glyph->end) / 2, circleMiddle = (circle->start + circle->end) / 2;
    if (fabsf(middle - circleMiddle) > 0.2f * width)
        return 0;
    float along, up;
    offsetBetween(circle, glyph, &along, &up);
    return fabsf(up) < 0.5f * size;
}

static int canBeEnclosed(const PlacedChar *glyph, const PlacedChar *circle)
{
    return glyph && !glyph->mark && enclosedForm(glyph->c) && encloses(circle, glyph);
}

size_t composeEnclosedLetters(PlacedChar *row, size_t length)
{
    size_t out = 0;
    for (size_t i = 0; i < length; ++i) {
        PlacedChar *circle = &row[i];
        if (!isEnclosingCircle(circle->c)) {
            row[out++] = row[i];
            continue;
        }
        /* The glyph drawn just before the circle is row[out - 1], already written; the one after it is row[i + 1],
           which is written here and passed over. */
        PlacedChar *before = out > 0 ? &row[out - 1] : NULL, *after = i + 1 < length ? &row[i + 1] : NULL;
        PlacedChar *letter = canBeEnclosed(before, circle) ? before : canBeEnclosed(after, circle) ? after : NULL;
        if (!letter) {
            row[out++] = row[i];
            continue;
        }
        letter->c = enclosedForm(letter->c);
        letter->start = fminf(letter->start, circle->start);
        letter->end = fmaxf(letter->end, circle->end);
        letter->box = fz_union_rect(letter->box, circle->box);
        if (letter == after) {
            row[out++] = *after;
            ++i;
        }
        /* MuPDF judges word gaps from glyph to glyph, so a gap between the letter inside the circle and a
           neighbour reads as a space. The space stays only where the sign stands apart from its neighbour. */
        if (out >= 3 && row[out - 2].c == ' ' && !standApart(&row[out - 3], &row[out - 1])) {
            row[out - 2] = row[out - 1];
            --out;
        }
        if (i + 2 < length && row[i + 1].c == ' ' && !standApart(&row[out - 1], &row[i + 2]))
            ++i;
    }
    return out;
}
