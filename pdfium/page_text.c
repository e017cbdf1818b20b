/* Builds PDFium's page text from MuPDF's structured text: the lines in content order joined by
   CR LF, right-to-left runs in logical order, Arabic presentation forms folded to their letters,
   UTF-16 with one index per code unit. */

#include "stand_in.h"

#include "arabic_forms.h"
#include "enclosed_letters.h"
#include "glyph_index.h"
#include "kashida.h"
#include "placed_char.h"
#include "shared_letter_forms.h"
#include "spacing_accents.h"

#include <math.h>
#include <stdlib.h>
#include <string.h>

/* A visible unit of a right-to-left line: a base character with the combining marks that follow it
   in the content stream. Lines are reordered by cluster so that marks stay with their letter. */
typedef struct Cluster {
    float start; /* extent along the line's reading axis, in page units */
    float end;
    float size;
    int first; /* range in Builder.codes */
    int count;
    int level;                       /* bidi embedding level of the base character */
    const struct PlacedChar *source; /* the glyph whose box its characters get; none for a space set here */
} Cluster;

static const size_t kNoMatch = (size_t)-1;

typedef struct Builder {
    fz_context *ctx;
    uint16_t *text;
    StandInCharBox *boxes; /* as long as the text's capacity */
    size_t length;
    size_t capacity;
    /* The box the next units get, in user space. */
    StandInCharBox current;
    fz_matrix toUserSpace;
    /* The characters of the row being gathered, and scratch space for right-to-left rows; all of
       it is reused from row to row. */
    struct PlacedChar *row;
    size_t rowLength;
    size_t rowCapacity;
    uint32_t *codes;
    size_t codeCapacity;
    Cluster *clusters;
    size_t clusterCapacity;
    uint32_t *bases;
    size_t baseCapacity;
    /* The glyph of the row the next one repeats, while a string is drawn a second time. */
    size_t repeatNext;
    /* The row's glyphs before the last few, for finding where a string drawn again starts. */
    GlyphIndex earlier;
    /* Extents of the row's glyphs that give no character, which leave gaps with nothing to read in them. */
    PageYeh pageYeh;
    float (*holes)[2];
    size_t holeCount;
    size_t holeCapacity;
    int failed;
} Builder;

static int grow(Builder *b, void **buffer, size_t *capacity, size_t needed, size_t elementSize)
{
    if (needed <= *capacity)
        return 1;
    size_t newCapacity = *capacity ? *capacity : 256;
    while (newCapacity < needed)
        newCapacity *= 2;
    void *grown = realloc(*buffer, newCapacity * elementSize);
    if (!grown) {
        b->failed = 1;
        return 0;
    }
    *buffer = grown;
    *capacity = newCapacity;
    return 1;
}

static void appendUnit(Builder *b, uint16_t unit)
{
    if (b->length == b->capacity) {
        size_t textCapacity = b->capacity, boxCapacity = b->capacity;
        if (!grow(b, (void **)&b->text, &textCapacity, b->length + 1, sizeof *b->text)
            || !grow(b, (void **)&b->boxes, &boxCapacity, b->length + 1, sizeof *b->boxes))
            return;
        b->capacity = textCapacity < boxCapacity ? textCapacity : boxCapacity;
    }
    b->boxes[b->length] = b->current;
    b->text[b->length++] = unit;
}

/* The units appended next come from this character. */
static void takeBoxOf(Builder *b, const PlacedChar *placed)
{
    const fz_stext_char *ch = placed->ch;
    fz_rect box = fz_transform_rect(placed->box, b->toUserSpace);
    fz_point origin = fz_transform_point(ch->origin, b->toUserSpace);
    StandInCharBox c = { box.x0, box.y0, box.x1, box.y1, origin.x, origin.y, ch->size, 0 };
    b->current = c;
}

/* The units appended next are the text page's own, at the end of the last character. */
static void takeGeneratedBox(Builder *b)
{
    b->current.left = b->current.right;
    b->current.originX = b->current.right;
    b->current.generated = 1;
}

static void appendCodePoint(Builder *b, uint32_t c)
{
    if (c >= 0x10000) {
        c -= 0x10000;
        appendUnit(b, (uint16_t)(0xD800 + (c >> 10)));
        appendUnit(b, (uint16_t)(0xDC00 + (c & 0x3FF)));
    } else {
        appendUnit(b, (uint16_t)c);
    }
}

/* Appends a character, spelling Arabic presentation forms with the letters they show; readers,
   search and spell checking know the letters, not the contextual glyph forms. */
static void appendFolded(Builder *b, uint32_t c)
{
    /* Fonts that draw the name of God as an alef and a ligature of the letters after it still map the
       ligature to the whole word; after the alef it stands for the rest of the word only. */
    if (c == 0xFDF2 && b->length > 0 && b->text[b->length - 1] == 0x0627) {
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
    if (!form || form->length == 0xFF) {
        appendCodePoint(b, c);
        return;
    }
    for (int i = 0; i < form->length; ++i)
        appendUnit(b, kArabicFormPool[form->offset + i]);
}

/* Characters that carry no text: C0 and C1 controls, the byte order mark and noncharacters. */
static int isDropped(uint32_t c)
{
    /* MuPDF gives U+FFFD for a code its font cannot map, which mostly are control codes in the
       content; PDFium drops those. */
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0xFEFF || c == 0xFFFD || c == 0xFFFE || c == 0xFFFF;
}

static int isRightToLeft(uint32_t c)
{
    return (c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFC)
        || (c >= 0x10800 && c <= 0x10FFF) || (c >= 0x1E800 && c <= 0x1EFFF);
}

/* A rough test for strong left-to-right letters, enough to pick a line's base direction. */
static int isLeftToRightLetter(uint32_t c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7)
        || (c >= 0x370 && c <= 0x58F) || (c >= 0x900 && c <= 0x1FFF) || (c >= 0x3040 && c <= 0xD7FF);
}

static int isCombiningMark(uint32_t c)
{
    return (c >= 0x0300 && c <= 0x036F) || (c >= 0x0591 && c <= 0x05BD) || c == 0x05BF || c == 0x05C1 || c == 0x05C2
        || c == 0x05C4 || c == 0x05C5 || c == 0x05C7 || (c >= 0x0610 && c <= 0x061A) || (c >= 0x064B && c <= 0x065F)
        || c == 0x0670 || (c >= 0x06D6 && c <= 0x06DC) || (c >= 0x06DF && c <= 0x06E4) || c == 0x06E7 || c == 0x06E8
        || (c >= 0x06EA && c <= 0x06ED) || (c >= 0xFE20 && c <= 0xFE2F);
}

/* Paired punctuation changes its glyph with the direction it is read in. */
static uint32_t mirrored(uint32_t c)
{
    switch (c) {
    case '(': return ')';
    case ')': return '(';
    case '[': return ']';
    case ']': return '[';
    case '{': return '}';
    case '}': return '{';
    case '<': return '>';
    case '>': return '<';
    case 0xAB: return 0xBB;
    case 0xBB: return 0xAB;
    default: return c;
    }
}

static int compareClusters(const void *a, const void *b)
{
    const Cluster *x = a, *y = b;
    float cx = x->start + x->end, cy = y->start + y->end;
    if (cx != cy)
        return cx < cy ? -1 : 1;
    return x->first - y->first;
}

typedef struct LevelSink {
    Cluster *clusters;
    const uint32_t *bases;
} LevelSink;

static void storeLevels(const uint32_t *fragment, size_t length, int level, int script, void *arg)
{
    (void)script;
    LevelSink *sink = arg;
    size_t first = (size_t)(fragment - sink->bases);
    for (size_t i = 0; i < length; ++i)
        sink->clusters[first + i].level = level;
}

static int computeLevels(Builder *b, int clusterCount, fz_bidi_direction direction)
{
    LevelSink sink = { b->clusters, b->bases };
    int ok = 1;
    fz_var(ok);
    fz_try(b->ctx)
        fz_bidi_fragment_text(b->ctx, b->bases, (size_t)clusterCount, &direction, storeLevels, &sink, 0);
    fz_catch(b->ctx) {
        ok = 0;
        b->failed = 1;
    }
    return ok;
}

static void reverseClusters(Cluster *clusters, int from, int to)
{
    for (--to; from < to; ++from, --to) {
        Cluster t = clusters[from];
        clusters[from] = clusters[to];
        clusters[to] = t;
    }
}

/* Word gaps narrower than this share of the font size are letter spacing. */
static const float kWordGap = 0.15f;

/* Arabic fonts set narrow spaces; a tenth of the font size still lies well above the gaps that
   hinting and kerning leave between joined letters. */
static const float kRightToLeftWordGap = 0.1f;

/* A line squeezed by justification can leave its words a mere twentieth of the font size apart;
   its letters then abut, so that even three hundredths of the font size tell words apart. */
static const float kSqueezedWordGap = 0.03f;

static int isSpaceCluster(const Builder *b, const Cluster *cluster)
{
    uint32_t c = b->codes[cluster->first];
    return cluster->count == 1 && (c == ' ' || c == 0xA0);
}

static float gapBetween(const Cluster *left, const Cluster *right)
{
    return (right->start - left->end) / fminf(left->size, right->size);
}

static int inRanges(uint32_t c, const uint16_t (*ranges)[2], size_t count)
{
    for (size_t i = 0; i < count; ++i)
        if (c >= ranges[i][0] && c <= ranges[i][1])
            return 1;
    return 0;
}

/* A letter shaped to join the one read after it, or the tatweel that stretches such a join. */
static int joinsOnward(uint32_t c)
{
    return c == 0x0640 || inRanges(c, kArabicJoiningForms, sizeof kArabicJoiningForms / sizeof *kArabicJoiningForms);
}

/* A letter shaped to join the one read before it, or a tatweel. */
static int joinsBackward(uint32_t c)
{
    return c == 0x0640
        || inRanges(c, kArabicBackwardJoiningForms,
                    sizeof kArabicBackwardJoiningForms / sizeof *kArabicBackwardJoiningForms);
}

/* A glyph that gives no character lies in the gap between two clusters. */
static int hasHoleBetween(const Builder *b, const Cluster *left, const Cluster *right)
{
    for (size_t i = 0; i < b->holeCount; ++i)
        if (b->holes[i][1] > left->end && b->holes[i][0] < right->start)
            return 1;
    return 0;
}

/* MuPDF measures word gaps in drawing order, which misses the gaps of text drawn from right to
   left; in visual order a gap is where two glyphs stand apart with no space between them. */
static int isWordGap(const Builder *b, const Cluster *left, const Cluster *right, float wordGap)
{
    if (isSpaceCluster(b, left) || isSpaceCluster(b, right))
        return 0;
    /* Between a letter shaped to join the one read after it and a letter shaped to join the one read
       before it lies a join, whatever its length: kashida drawn as a rule stretches it and leaves no glyph
       to see. A gap after a letter that should join but meets none is left by a glyph that gives no
       character, and may part words. */
    if (joinsOnward(b->codes[right->first]) && joinsBackward(b->codes[left->first]) && !hasHoleBetween(b, left, right))
        return 0;
    return gapBetween(left, right) > wordGap;
}

/* The smallest gap, as a share of the font size, that parts two words of a row in visual order.
   A row with no ordinary word gap but several narrow ones, and letters that otherwise abut, was
   squeezed; half its widest gap parts its words. */
static float rowWordGap(const Builder *b, const Cluster *clusters, int count)
{
    float widest = 0;
    int narrow = 0, loose = 0;
    for (int i = 1; i < count; ++i) {
        if (isSpaceCluster(b, &clusters[i - 1]) || isSpaceCluster(b, &clusters[i]))
            return kRightToLeftWordGap;
        float gap = gapBetween(&clusters[i - 1], &clusters[i]);
        if (gap > kRightToLeftWordGap)
            return kRightToLeftWordGap;
        if (gap > kSqueezedWordGap)
            ++narrow;
        else if (gap > 0.005f)
            ++loose;
        widest = fmaxf(widest, gap);
    }
    if (narrow < 2 || loose > narrow)
        return kRightToLeftWordGap;
    return fmaxf(kSqueezedWordGap, widest / 2);
}

/* A run of combining marks in a row and the glyphs on either side of it, found once for all its marks. */
typedef struct MarkRun {
    size_t before;          /* the run's first mark */
    size_t after;           /* the glyph after its last mark, or the row's end */
    int betweenRightToLeft; /* a glyph before it, and a right-to-left one after it */
    float beforeStart, afterStart;
} MarkRun;

static MarkRun findMarkRun(const Builder *b, size_t mark)
{
    MarkRun run = { mark, mark + 1, 0, 0.0f, 0.0f };
    while (run.before > 0 && isCombiningMark(b->row[run.before - 1].c))
        --run.before;
    while (run.after < b->rowLength && isCombiningMark(b->row[run.after].c))
        ++run.after;
    if (run.before > 0 && run.after < b->rowLength && isRightToLeft(b->row[run.after].c)) {
        run.beforeStart = b->row[run.before - 1].start;
        run.afterStart = b->row[run.after].start;
        run.betweenRightToLeft = 1;
    }
    return run;
}

/* Text drawn in visual order draws the marks of a right-to-left letter before the letter itself,
   as the mirror image of reading order; text drawn in reading order draws them after it. Which one a
   row does shows in the glyphs around the marks (the run the mark is in): visual order moves rightwards. */
static int marksFollowingLetter(const Builder *b, const MarkRun *run, size_t mark)
{
    if (!run->betweenRightToLeft || !isRightToLeft(b->row[mark].c))
        return 0;
    /* A glyph that stands for a whole word gives its later characters, marks and letters alike, no width;
       a mark before a letter of no width is one of them and stays with the glyph. */
    const PlacedChar *after = &b->row[run->after];
    if (after->end - after->start < 0.01f)
        return 0;
    const float markStart = b->row[mark].start;
    /* A line typeset from left to right with its letters in reading order draws its marks after
       their letter as well; the mark is placed nearer the start of its own letter. */
    return run->afterStart > run->beforeStart
        && fabsf(markStart - run->afterStart) < fabsf(markStart - run->beforeStart);
}

/* Shaping draws a zero width non-joiner (and joiner) as a space glyph of no advance, which text
   drawn in visual order puts right before the glyph of the letter read before it. The letter tells
   the two apart: one shaped to join onward was followed by a joiner. */
static int isZeroWidthNonJoiner(const Builder *b, size_t space)
{
    if (space + 1 >= b->rowLength || (space > 0 && b->row[space - 1].c == 0x0640))
        return 0;
    const PlacedChar *next = &b->row[space + 1];
    uint32_t c = next->c;
    if (c == ' ' || c == 0xA0 || !isRightToLeft(c) || joinsOnward(c))
        return 0;
    float along, up;
    offsetBetween(&b->row[space], next, &along, &up);
    return fabsf(along) < 0.02f * b->row[space].ch->size && fabsf(up) < 0.02f * b->row[space].ch->size;
}

/* A row with right-to-left letters: MuPDF hands it out in the order it was drawn, which for such
   text is usually the visual order and sometimes the reverse. The clusters are put in visual order
   by position, spaces are set where the glyphs leave a word gap, and the Unicode bidi algorithm
   turns the visual order back into reading order (it is its own inverse on ordinary text). */
static void appendRightToLeftRow(Builder *b)
{
    const size_t charCount = b->rowLength;
    if (!grow(b, (void **)&b->codes, &b->codeCapacity, 2 * charCount + 1, sizeof *b->codes)
        || !grow(b, (void **)&b->clusters, &b->clusterCapacity, 2 * charCount, sizeof *b->clusters)
        || !grow(b, (void **)&b->bases, &b->baseCapacity, 2 * charCount, sizeof *b->bases))
        return;

    Cluster *clusters = b->clusters;
    int codeCount = 0, clusterCount = 0;
    int previousZeroWidth = 0;
    /* Marks waiting for the letter they sit on, which text drawn in visual order draws after them. */
    int pendingFirst = -1;
    /* The run of marks the last mark was in; a long run is looked over once, not once a mark. */
    MarkRun markRun = { 0, 0, 0, 0.0f, 0.0f };
    for (size_t i = 0; i < charCount; ++i) {
        const fz_stext_char *ch = b->row[i].ch;
        uint32_t c = b->row[i].c;
        const float start = b->row[i].start, end = b->row[i].end;
        int zeroWidth = end - start < 0.01f;
        int isMark = isCombiningMark(c);
        if (isMark && i >= markRun.after)
            markRun = findMarkRun(b, i);
        if (isMark && marksFollowingLetter(b, &markRun, i)) {
            if (pendingFirst < 0)
                pendingFirst = codeCount;
            b->codes[codeCount++] = c;
            continue;
        }
        /* A space inside the characters of one glyph belongs to the text that glyph stands for.
           Other spaces are set again from the gaps in visual order: MuPDF adds its own at gaps in
           drawing order, which inside right-to-left words are no gaps at all. */
        int isSpace = c == ' ' || c == 0xA0;
        if (isSpace && !zeroWidth && isZeroWidthNonJoiner(b, i)) {
            /* It parts two words of the reader's spelling that are written without a space. */
            Cluster *cl = &clusters[clusterCount++];
            *cl = (Cluster){ start, start, ch->size, codeCount, 1, 0, &b->row[i] };
            b->codes[codeCount++] = 0x200C;
            previousZeroWidth = 0;
            continue;
        }
        int dropped = isSpace && !(zeroWidth && previousZeroWidth);
        previousZeroWidth = zeroWidth;
        if (dropped)
            continue;
        if (pendingFirst >= 0) {
            /* The letter goes in front of its marks, which keep their reading order. */
            memmove(&b->codes[pendingFirst + 1], &b->codes[pendingFirst],
                    (size_t)(codeCount - pendingFirst) * sizeof *b->codes);
            b->codes[pendingFirst] = c;
            for (int from = pendingFirst + 1, to = codeCount; from < to; ++from, --to) {
                uint32_t t = b->codes[from];
                b->codes[from] = b->codes[to];
                b->codes[to] = t;
            }
        } else {
            b->codes[codeCount] = c;
        }
        int first = pendingFirst >= 0 ? pendingFirst : codeCount;
        int added = codeCount + 1 - first;
        pendingFirst = -1;
        /* A glyph that stands for several characters (a ligature, or a whole word shaped as one)
           gives MuPDF's later characters no width; they stay with the glyph in content order,
           which is their reading order, like marks stay with their letter. */
        if (clusterCount > 0 && added == 1 && (isCombiningMark(c) || zeroWidth)) {
            ++clusters[clusterCount - 1].count;
        } else {
            Cluster *cl = &clusters[clusterCount++];
            cl->start = start;
            cl->end = end;
            cl->size = ch->size;
            cl->first = first;
            cl->count = added;
            cl->level = 0;
            cl->source = &b->row[i];
        }
        codeCount = first + added;
        if (b->row[i].mark) {
            b->codes[codeCount++] = b->row[i].mark;
            ++clusters[clusterCount - 1].count;
        }
    }
    /* Marks with no letter after them stay with the glyph before them. */
    if (pendingFirst >= 0 && clusterCount > 0)
        clusters[clusterCount - 1].count += codeCount - pendingFirst;
    if (clusterCount == 0)
        return;
    qsort(clusters, (size_t)clusterCount, sizeof *clusters, compareClusters);

    int rtl = 0, ltr = 0;
    for (int i = 0; i < clusterCount; ++i) {
        uint32_t c = b->codes[clusters[i].first];
        rtl += isRightToLeft(c);
        ltr += isLeftToRightLetter(c);
    }

    /* Spaces become clusters of their own so that they take part in the reordering. The cluster
       array was sized for twice the characters, so spreading the clusters out from the back leaves
       room for a space in front of each gap. */
    const float wordGap = rowWordGap(b, clusters, clusterCount);
    int gapCount = 0;
    for (int i = 1; i < clusterCount; ++i)
        gapCount += isWordGap(b, &clusters[i - 1], &clusters[i], wordGap);
    const int spaceCode = codeCount;
    b->codes[spaceCode] = ' ';
    int out = clusterCount + gapCount;
    for (int i = clusterCount - 1; i >= 0; --i) {
        Cluster current = clusters[i];
        clusters[--out] = current;
        if (i > 0 && isWordGap(b, &clusters[i - 1], &current, wordGap)) {
            Cluster space = { clusters[i - 1].end, current.start, current.size, spaceCode, 1, 0, NULL };
            clusters[--out] = space;
        }
    }
    clusterCount += gapCount;
    for (int i = 0; i < clusterCount; ++i)
        b->bases[i] = b->codes[clusters[i].first];

    /* The line's base direction is that of most of its letters. */
    if (!computeLevels(b, clusterCount, rtl > ltr ? FZ_BIDI_RTL : FZ_BIDI_LTR))
        return;

    /* The bidi algorithm's reordering: from the highest level down to the lowest odd one, every run of
       clusters at or above that level is reversed. */
    int highest = 0, lowestOdd = 255;
    for (int i = 0; i < clusterCount; ++i) {
        int level = clusters[i].level;
        if (level > highest)
            highest = level;
        if ((level & 1) && level < lowestOdd)
            lowestOdd = level;
    }
    for (int level = highest; level >= lowestOdd; --level) {
        for (int i = 0; i < clusterCount;) {
            if (clusters[i].level < level) {
                ++i;
                continue;
            }
            int j = i;
            while (j < clusterCount && clusters[j].level >= level)
                ++j;
            reverseClusters(clusters, i, j);
            i = j;
        }
    }

    for (int i = 0; i < clusterCount; ++i) {
        const Cluster *cl = &clusters[i];
        if (isSpaceCluster(b, cl) && (b->length == 0 || b->text[b->length - 1] == ' '))
            continue;
        if (cl->source)
            takeBoxOf(b, cl->source);
        else
            takeGeneratedBox(b);
        for (int k = 0; k < cl->count; ++k) {
            uint32_t c = b->codes[cl->first + k];
            appendFolded(b, (cl->level & 1) ? mirrored(c) : c);
        }
    }
}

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
    if (!grow(b, (void **)&b->holes, &b->holeCapacity, b->holeCount + 1, sizeof *b->holes))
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
    if (!grow(b, (void **)&b->row, &b->rowCapacity, b->rowLength + 1, sizeof *b->row))
        return;
    b->row[b->rowLength++] = placed;
}

int buildPageText(const fz_stext_page *page, fz_matrix toUserSpace, StandInTextPage *out)
{
    Builder b;
    memset(&b, 0, sizeof b);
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
        return 0;
    }
    out->text = b.text;
    out->boxes = b.boxes;
    out->count = (int)b.length;
    return 1;
}
