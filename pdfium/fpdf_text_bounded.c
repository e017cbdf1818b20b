/* FPDFText_GetBoundedText of PDFium's C API (fpdf_text.h): the page's text inside a rectangle. */

#include "stand_in.h"

/* A character counts when its box's centre lies in the rectangle, so that a highlight drawn a little short of a
   letter's edge or a little over the next line's takes the letters it marks and no others. A unit the text page
   added (a word gap's space, a line break) counts between two that count. */
static int isInside(const StandInCharBox *box, double left, double top, double right, double bottom)
{
    const double x = (box->left + box->right) / 2, y = (box->bottom + box->top) / 2;
    return x >= left && x <= right && y >= bottom && y <= top;
}

FPDF_EXPORT int FPDFText_GetBoundedText(FPDF_TEXTPAGE textPage, double left, double top, double right, double bottom,
                                        unsigned short *buffer, int buflen)
{
    const StandInTextPage *tp = textPage;
    if (!tp)
        return 0;
    if (left > right) {
        const double swap = left;
        left = right;
        right = swap;
    }
    if (bottom > top) {
        const double swap = bottom;
        bottom = top;
        top = swap;
    }
    const int limit = buffer && buflen > 0 ? buflen : -1;
    int written = 0;
    int previousInside = 0;
    int pendingFrom = -1;
    for (int i = 0; i < tp->count && written != limit; ++i) {
        const StandInCharBox *box = &tp->boxes[i];
        if (box->generated) {
            if (previousInside && pendingFrom < 0)
                pendingFrom = i;
            continue;
        }
        const int inside = isInside(box, left, top, right, bottom);
        if (inside && pendingFrom >= 0) {
            for (int g = pendingFrom; g < i && written != limit; ++g, ++written)
                if (limit > 0)
                    buffer[written] = tp->text[g];
        }
        pendingFrom = -1;
        if (inside && written != limit) {
            if (limit > 0)
                buffer[written] = tp->text[i];
            ++written;
        }
        previousInside = inside;
    }
    return written;
}
