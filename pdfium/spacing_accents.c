/* Spacing accents put back on the letters they are drawn over or under. */

#include "spacing_accents.h"

#include "accent_compositions.h"

#include <math.h>
#include <stdlib.h>
#include <string.h>

typedef enum AccentPlace { kAccentAbove, kAccentBelow } AccentPlace;

typedef struct SpacingAccent {
    uint16_t spacing;
    uint16_t mark; /* the combining mark of the same accent */
    AccentPlace place;
} SpacingAccent;

/* The spacing accents that fonts name grave, dieresis, macron, acute, cedilla, circumflex, caron, breve,
   dotaccent, ring, ogonek, tilde and hungarumlaut, sorted by character. */
static const SpacingAccent kSpacingAccents[] = {
    { 0x0060, 0x0300, kAccentAbove }, { 0x00A8, 0x0308, kAccentAbove }, { 0x00AF, 0x0304, kAccentAbove },
    { 0x00B4, 0x0301, kAccentAbove }, { 0x00B8, 0x0327, kAccentBelow }, { 0x02C6, 0x0302, kAccentAbove },
    { 0x02C7, 0x030C, kAccentAbove }, { 0x02D8, 0x0306, kAccentAbove }, { 0x02D9, 0x0307, kAccentAbove },
    { 0x02DA, 0x030A, kAccentAbove }, { 0x02DB, 0x0328, kAccentBelow }, { 0x02DC, 0x0303, kAccentAbove },
    { 0x02DD, 0x030B, kAccentAbove },
};

static const SpacingAccent *findSpacingAccent(uint32_t c)
{
    for (size_t i = 0; i < sizeof kSpacingAccents / sizeof *kSpacingAccents; ++i)
        if (kSpacingAccents[i].spacing == c)
            return &kSpacingAccents[i];
    return NULL;
}

int isSpacingAccent(uint32_t c)
{
    return findSpacingAccent(c) != NULL;
}

static int compareCompositions(const void *key, const void *entry)
{
    const AccentComposition *a = key, *b = entry;
    if (a->mark != b->mark)
        return a->mark < b->mark ? -1 : 1;
    return a->base < b->base ? -1 : a->base > b->base;
}

/* The precomposed letter of base and the accent, or 0 when Unicode has none. */
static uint32_t composed(uint32_t base, const SpacingAccent *accent)
{
    /* An accent over i or j is set on the dotless letter, which the accent's own dot replaces. */
    if (accent->place == kAccentAbove && base == 0x0131)
        base = 'i';
    else if (accent->place == kAccentAbove && base == 0x0237)
        base = 'j';
    if (base > 0xFFFF)
        return 0;
    AccentComposition key = { accent->mark, (uint16_t)base, 0 };
    const AccentComposition *found =
        bsearch(&key, kAccentCompositions, sizeof kAccentCompositions / sizeof *kAccentCompositions,
                sizeof *kAccentCompositions, compareCompositions);
    return found ? found->composed : 0;
}

/* How far the accent's middle lies from the letter's, as a share of the letter's width, when the accent
   covers the letter: its middle over the letter's box, its baseline where typesetters put such an accent
   (on the letter's, or raised over a capital; on or under it for an accent below). Otherwise -1. */
static float coverage(const PlacedChar *accentGlyph, const SpacingAccent *accent, const PlacedChar *letter)
{
    const float size = fmaxf(accentGlyph->ch->size, letter->ch->size);
    const float width = letter->end - letter->start;
    if (width <= 0 || accentGlyph->ch->size > 2 * letter->ch->size || letter->ch->size > 2 * accentGlyph->ch->size)
        return -1;
    /* The two boxes overlap by most of the narrower one, where glyphs set side by side (an opening quote
       before a letter) touch at most. Slanted letters carry their accent a little to the right of the
       upright box, so its middle may lie just outside the letter's. */
    const float accentWidth = accentGlyph->end - accentGlyph->start;
    const float overlap = fminf(accentGlyph->end, letter->end) - fmaxf(accentGlyph->start, letter->start);
    const float middle = (accentGlyph->start + accentGlyph->end) / 2;
    const float slack = 0.1f * size;
    if (overlap < 0.5f * fminf(accentWidth, width) || middle < letter->start - slack || middle > letter->end + slack)
        return -1;
    float along, up;
    offsetBetween(letter, accentGlyph, &along, &up);
    if (accent->place == kAccentAbove ? (up < -0.1f * size || up > 0.9f * size)
                                      : (up < -0.5f * size || up > 0.1f * size))
        return -1;
    return fabsf(middle - (letter->start + letter->end) / 2) / width;
}

/* Letters that take an accent: Latin, Greek and Cyrillic. */
static int isAccentedScriptLetter(uint32_t c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7)
        || (c >= 0x370 && c <= 0x3FF && c != 0x37E && c != 0x387)
        || (c >= 0x400 && c <= 0x52F && (c < 0x482 || c > 0x489)) || (c >= 0x1E00 && c <= 0x1EFF);
}

/* Math sets dots and other accents side by side over one letter (three dots for a third derivative);
   such a row of accents has no letter of its own, so none of them goes on the letter. */
static int isBesideAnotherAccent(const PlacedChar *accent, const PlacedChar *other)
{
    if (!other || !findSpacingAccent(other->c))
        return 0;
    const float reach = 0.1f * fmaxf(accent->ch->size, other->ch->size);
    return other->start < accent->end + reach && accent->start < other->end + reach;
}

size_t composeSpacingAccents(PlacedChar *row, size_t length)
{
    size_t out = 0;
    for (size_t i = 0; i < length; ++i) {
        const SpacingAccent *accent = findSpacingAccent(row[i].c);
        /* The glyph drawn just before the accent is row[out - 1], already written; the one after it is
           still row[i + 1]. */
        PlacedChar *before = out > 0 ? &row[out - 1] : NULL, *after = i + 1 < length ? &row[i + 1] : NULL;
        if (!accent || isBesideAnotherAccent(&row[i], before) || isBesideAnotherAccent(&row[i], after)) {
            row[out++] = row[i];
            continue;
        }
        /* The accent goes on the letter it covers nearer its middle: as the precomposed letter, or as the
           letter and its combining mark where Unicode has no precomposed form. */
        PlacedChar *candidates[2] = { before, after };
        PlacedChar *letter = NULL;
        float best = 0;
        for (int k = 0; k < 2; ++k) {
            PlacedChar *candidate = candidates[k];
            if (!candidate || candidate->mark || !isAccentedScriptLetter(candidate->c))
                continue;
            float distance = coverage(&row[i], accent, candidate);
            if (distance >= 0 && (!letter || distance < best)) {
                letter = candidate;
                best = distance;
            }
        }
        if (!letter) {
            row[out++] = row[i];
            continue;
        }
        uint32_t precomposed = composed(letter->c, accent);
        if (precomposed)
            letter->c = precomposed;
        else
            letter->mark = accent->mark;
        letter->box = fz_union_rect(letter->box, row[i].box);
        /* MuPDF judges word gaps from glyph to glyph, so the gap between a letter's neighbour and an accent
           set over the letter's middle reads as a space. With the accent on its letter, that space stays only
           where the letter itself stands apart from the neighbour. */
        if (letter == after && out >= 2 && row[out - 1].c == ' ' && !standApart(&row[out - 2], letter))
            --out;
        else if (letter == before && i + 2 < length && row[i + 1].c == ' ' && !standApart(letter, &row[i + 2]))
            ++i;
    }
    return out;
}
