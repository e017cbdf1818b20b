/* Classes of characters that decide how a row of the page text reads. */
#ifndef QUILLORY_PDFIUM_CHARACTER_CLASSES_H
#define QUILLORY_PDFIUM_CHARACTER_CLASSES_H

#include <stdint.h>

static inline int isRightToLeft(uint32_t c)
{
    /* Nonzero for the blocks from Hebrew through the Arabic extended ones, the Hebrew and Arabic
       presentation forms, and the supplementary right-to-left blocks. */
    return (c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFC)
        || (c >= 0x10800 && c <= 0x10FFF) || (c >= 0x1E800 && c <= 0x1EFFF);
}

static inline int isCombiningMark(uint32_t c)
{
    /* Only the combining diacritics, the listed Hebrew points and Arabic marks, and the combining
       half marks count; other marks return 0. */
    return (c >= 0x0300 && c <= 0x036F) || (c >= 0x0591 && c <= 0x05BD) || c == 0x05BF || c == 0x05C1 || c == 0x05C2
        || c == 0x05C4 || c == 0x05C5 || c == 0x05C7 || (c >= 0x0610 && c <= 0x061A) || (c >= 0x064B && c <= 0x065F)
        || c == 0x0670 || (c >= 0x06D6 && c <= 0x06DC) || (c >= 0x06DF && c <= 0x06E4) || c == 0x06E7 || c == 0x06E8
        || (c >= 0x06EA && c <= 0x06ED) || (c >= 0xFE20 && c <= 0xFE2F);
}

#endif
