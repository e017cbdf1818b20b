/* The initial and medial forms of yeh read as the letter the page writes. */

#include "shared_letter_forms.h"

/* One letter decides a page when the other stands for at most a twentieth of its count; a page that mixes
   both languages keeps what its fonts say. */
static const int kDominance = 20;

PageYeh pageYehOf(const fz_stext_page *page)
{
    int arabic = 0, farsi = 0;
    for (const fz_stext_block *block = page->first_block; block; block = block->next) {
        if (block->type != FZ_STEXT_BLOCK_TEXT)
            continue;
        for (const fz_stext_line *line = block->u.t.first_line; line; line = line->next)
            for (const fz_stext_char *ch = line->first_char; ch; ch = ch->next) {
                /* The isolated and final forms of yeh (U+064A) and of Farsi yeh (U+06CC). */
                if (ch->c == 0xFEF1 || ch->c == 0xFEF2)
                    ++arabic;
                else if (ch->c == 0xFBFC || ch->c == 0xFBFD)
                    ++farsi;
            }
    }
    if (arabic > 0 && farsi * kDominance <= arabic)
        return kPageYehArabic;
    if (farsi > 0 && arabic * kDominance <= farsi)
        return kPageYehFarsi;
    return kPageYehMixed;
}

uint32_t readSharedLetterForm(PageYeh yeh, uint32_t c)
{
    /* The initial and medial forms of yeh are U+FEF3 and U+FEF4, those of Farsi yeh U+FBFE and U+FBFF. */
    if (yeh == kPageYehArabic && (c == 0xFBFE || c == 0xFBFF))
        return c - 0xFBFE + 0xFEF3;
    if (yeh == kPageYehFarsi && (c == 0xFEF3 || c == 0xFEF4))
        return c - 0xFEF3 + 0xFBFE;
    return c;
}
