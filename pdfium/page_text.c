/* Builds PDFium's page text from MuPDF's structured text: the lines in content order joined by
   CR LF, right-to-left runs in logical order, Arabic presentation forms folded to their letters,
   UTF-16 with one index per code unit. */

#include "page_text.h"

#include "character_classes.h"
#include "enclosed_letters.h"
#include "glyph_index.h"
#include "kashida.h"
#include "placed_char.h"
#include "pointer_map.h"
#include "right_to_left_row.h"
#include "shared_letter_forms.h"
#include "spacing_accents.h"
#include "text_builder.h"

#include <math.h>
#include <stdlib.h>
#include <string.h>

static const size_t kNoMatch = (size_t)-1;

/* Characters that carry no text: C0 and C1 controls, the byte order mark and noncharacters. */
static int isDropped(uint32_t c)
{
    /* MuPDF gives U+FFFD for a code its font cannot map, which mostly are control codes in the
       content; PDFium drops those. */
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0xFEFF || c == 0xFFFD || c == 0xFFFE || c == 0xFFFF;
}

/* Word gaps narrower than this share of the font size are letter spacing. */
static const float kWordGap = 0.15f;

static float advanceOf(const PlacedChar *p)
{
    return p->end - p->start;
}

/* PDFium ends a line when the text turns, or when it moves off the baseline by more than half a
   character width upwards or three quarters downwards: a superscript starts a line of its own,
   while a subscript or a small shift does not. Text moving backwards on one baseline stays on
   the line. */
static int startsNewRow(const PlacedChar *previous, const PlacedChar *next)
{
    const fz_point a = previous->line->dir, b = next->line->dir;
    if (a.x * b.x + a.y * b.y < 0.999f)
        return 1;
    float along, up;
    offsetBetween(previous, next, &along, &up);
    uint32_t p = previous->c, n = next->c;
    /* Marks and accents are placed above and below their letter, up to most of a line's height, and
       cursive fonts raise and lower joined letters; the narrow joining forms would make that look like
       a line of its own. */
    if (isCombiningMark(p) || isCombiningMark(n) || isSpacingAccent(p) || isSpacingAccent(n))
        return fabsf(up) > 0.75f * fmaxf(previous->ch->size, next->ch->size);
    float threshold = fmaxf(advanceOf(previous), advanceOf(next)) / 4;
    if (isRightToLeft(p) && isRightToLeft(n))
        threshold = fmaxf(threshold, 0.25f * fmaxf(previous->ch->size, next->ch->size));
    if (threshold <= 0)
        threshold = 0.25f * fmaxf(previous->ch->size, next->ch->size);
    return fabsf(up) >= 1 && (up > 2 * threshold || up < -3 * threshold);
}

/* MuPDF sets spaces at word gaps inside its lines. Where it split a row into several lines (at a
   table column, a wide gap, a change of font matrix) the gap between them gets one here. */
static int needsSpaceBetween(const PlacedChar *previous, const PlacedChar *next)
{
    if (previous->line == next->line || previous->c == ' ' || next->c == ' ')
        return 0;
    float size = fminf(previous->ch->size, next->ch->size);
    float gap = next->start - previous->end;
    return gap > kWordGap * size || next->end < previous->start;
}

static void appendLeftToRightRow(Builder *b)
{
    for (size_t i = 0; i < b->rowLength; ++i) {
        if (i > 0 && needsSpaceBetween(&b->row[i - 1], &b->row[i])) {
            takeGeneratedBox(b);
            appendUnit(b, ' ');
        }
        takeBoxOf(b, &b->row[i]);
        appendFolded(b, b->row[i].c);
        if (b->row[i].mark)
            appendUnit(b, (uint16_t)b->row[i].mark);
    }
}

static void flushRow(Builder *b)
{
    if (b->rowLength == 0)
        return;
    b->rowLength = composeEnclosedLetters(b->row, composeSpacingAccents(b->row, b->rowLength));
    int rightToLeft = 0;
    for (size_t i = 0; i < b->rowLength && !rightToLeft; ++i)
        rightToLeft = isRightToLeft(b->row[i].c);

    size_t before = b->length;
    if (before > 0) {
        takeGeneratedBox(b);
        appendUnit(b, '\r');
        appendUnit(b, '\n');
    }
    size_t rowStart = b->length;
    if (rightToLeft) {
        b->rowLength = joinKashidaLeaders(b->row, b->rowLength);
        appendRightToLeftRow(b);
    } else {
        appendLeftToRightRow(b);
    }
    /* Spaces around a row carry nothing, and a row without characters adds no line break. */
    while (b->length > rowStart && b->text[b->length - 1] == ' ')
        --b->length;
    if (b->length == rowStart)
        b->length = before;
    b->rowLength = 0;
    b->repeatNext = kNoMatch;
    glyphIndexClear(&b->earlier);
    b->holeCount = 0;
}

/* How far apart two copies of a glyph may lie. */
static float sameGlyphLimit(const fz_stext_char *ch)
{
    return 0.07f * ch->size;
}

static int isSameGlyph(const fz_stext_char *other, const fz_stext_char *ch)
{
    float limit = sameGlyphLimit(ch);
    float width = ch->quad.lr.x - ch->quad.ll.x;
    /* The width matters too: MuPDF gives the later characters of a ligature no width, at the
       origin where the next glyph starts. */
    return other->c == ch->c && other->font == ch->font && fabsf(other->origin.x - ch->origin.x) < limit
        && fabsf(other->origin.y - ch->origin.y) < limit && width > limit
        && fabsf((other->quad.lr.x - other->quad.ll.x) - width) < limit;
}

/* Fake bold draws the same text twice, a hair apart, glyph by glyph or a whole string after the
   other; PDFium keeps one copy. A string drawn again starts with a step back onto a glyph of the
   row, and its later glyphs are then checked against the ones after that. */
static int isRepeatedGlyph(Builder *b, const fz_stext_char *ch)
{
    int isSpace = ch->c == ' ';
    if (b->repeatNext != kNoMatch) {
        /* MuPDF's own spaces at word gaps need not fall alike in both copies. */
        int expectsSpace = b->repeatNext < b->rowLength && b->row[b->repeatNext].ch->c == ' ';
        if (isSpace && expectsSpace) {
            ++b->repeatNext;
            return 1;
        }
        if (expectsSpace)
            ++b->repeatNext;
        if (!isSpace && b->repeatNext < b->rowLength && isSameGlyph(b->row[b->repeatNext].ch, ch)) {
            ++b->repeatNext;
            return 1;
        }
        b->repeatNext = kNoMatch;
    }
    if (isSpace)
        return 0;
    size_t stop = b->rowLength > 7 ? b->rowLength - 7 : 0;
    for (size_t i = b->rowLength; i > stop; --i)
        if (isSameGlyph(b->row[i - 1].ch, ch))
            return 1;
    const PlacedChar *last = &b->row[b->rowLength - 1];
    float along = (ch->origin.x - last->ch->origin.x) * last->line->dir.x
        + (ch->origin.y - last->ch->origin.y) * last->line->dir.y;
    if (along >= 0 || stop == 0)
        return 0;
    /* The first earlier copy, found through the index: a scan of the row for every step back would
       make a long row cost the square of its length. */
    while (b->earlier.count < stop) {
        if (!glyphIndexAdd(&b->earlier, b->row[b->earlier.count].ch)) {
            b->failed = 1;
            return 0;
        }
    }
    size_t first = glyphIndexFind(&b->earlier, ch, sameGlyphLimit(ch), isSameGlyph, &b->failed);
    if (first == kNoGlyph)
        return 0;
    b->repeatNext = first + 1;
    return 1;
}

static void addHole(Builder *b, const fz_stext_line *line, const fz_stext_char *ch)
{
    if (!builderGrow(b, (void **)&b->holes, &b->holeCapacity, b->holeCount + 1, sizeof *b->holes))
        return;
    glyphExtent(line, ch, &b->holes[b->holeCount][0], &b->holes[b->holeCount][1]);
    ++b->holeCount;
}

static void addChar(Builder *b, const fz_stext_line *line, const fz_stext_char *ch)
{
    if (isDropped((uint32_t)ch->c)) {
        if (ch->c == 0xFFFD)
            addHole(b, line, ch);
        return;
    }
    /* A text matrix that squeezes the glyph to nothing gives the line no direction; the character
       cannot be seen and would otherwise break its row. */
    if (fabsf(line->dir.x) + fabsf(line->dir.y) < 0.5f)
        return;
    PlacedChar placed = {
        line, ch, readSharedLetterForm(b->pageYeh, (uint32_t)ch->c), 0, 0.0f, 0.0f, fz_rect_from_quad(ch->quad)
    };
    glyphExtent(line, ch, &placed.start, &placed.end);
    if (b->rowLength > 0) {
        if (startsNewRow(&b->row[b->rowLength - 1], &placed))
            flushRow(b);
        else if (isRepeatedGlyph(b, ch))
            return;
    }
    if (!builderGrow(b, (void **)&b->row, &b->rowCapacity, b->rowLength + 1, sizeof *b->row))
        return;
    b->row[b->rowLength++] = placed;
}

int buildPageText(const fz_stext_page *page, fz_matrix toUserSpace, StandInTextPage *out)
{
    return buildPageTextWithSources(page, toUserSpace, NULL, out, NULL);
}

int buildPageTextWithSources(const fz_stext_page *page, fz_matrix toUserSpace, const PointerMap *charSources,
                             StandInTextPage *out, int **unitSources)
{
    Builder b;
    memset(&b, 0, sizeof b);
    b.charSources = charSources;
    b.currentSource = -1;
    b.ctx = standInContext();
    b.toUserSpace = toUserSpace;
    b.repeatNext = kNoMatch;
    b.pageYeh = pageYehOf(page);

    /* The characters are gathered into rows, the lines PDFium would see. Each row but the page's
       last ends with one line break; PDFium puts no blank line between paragraphs. */
    for (const fz_stext_block *block = page->first_block; block && !b.failed; block = block->next) {
        if (block->type != FZ_STEXT_BLOCK_TEXT)
            continue;
        for (const fz_stext_line *line = block->u.t.first_line; line; line = line->next)
            for (const fz_stext_char *ch = line->first_char; ch; ch = ch->next)
                addChar(&b, line, ch);
    }
    flushRow(&b);

    free(b.row);
    free(b.codes);
    free(b.clusters);
    free(b.bases);
    free(b.holes);
    glyphIndexFree(&b.earlier);
    if (b.failed || b.length > 0x7FFFFFFF) {
        free(b.text);
        free(b.boxes);
        free(b.unitSources);
        return 0;
    }
    if (unitSources)
        *unitSources = b.unitSources;
    else
        free(b.unitSources);
    out->text = b.text;
    out->boxes = b.boxes;
    out->count = (int)b.length;
    return 1;
}
