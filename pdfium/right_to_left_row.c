/* Right-to-left rows: clusters of a letter and its marks, put in visual order by position, the word gaps
   between them, and the bidi algorithm's reordering into reading order. */

#include "right_to_left_row.h"

#include "arabic_forms.h"
#include "character_classes.h"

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

/* A rough test for strong left-to-right letters, enough to pick a line's base direction. */
static int isLeftToRightLetter(uint32_t c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7)
        || (c >= 0x370 && c <= 0x58F) || (c >= 0x900 && c <= 0x1FFF) || (c >= 0x3040 && c <= 0xD7FF);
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

void appendRightToLeftRow(Builder *b)
{
    const size_t charCount = b->rowLength;
    if (!builderGrow(b, (void **)&b->codes, &b->codeCapacity, 2 * charCount + 1, sizeof *b->codes)
        || !builderGrow(b, (void **)&b->clusters, &b->clusterCapacity, 2 * charCount, sizeof *b->clusters)
        || !builderGrow(b, (void **)&b->bases, &b->baseCapacity, 2 * charCount, sizeof *b->bases))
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
