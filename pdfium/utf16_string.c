/* Strings of the C API as UTF-16LE. */

#include "utf16_string.h"

#include <mupdf/fitz.h>

static unsigned long putUnit(unsigned char *out, unsigned long at, unsigned long buflen, unsigned unit)
{
    /* Units that would pass buflen, and every unit of the measuring pass, are not written, but the
       position still advances, so the result is the full size. */
    if (out && at + 2 <= buflen) {
        out[at] = (unsigned char)(unit & 0xFF);
        out[at + 1] = (unsigned char)(unit >> 8);
    }
    return at + 2;
}

unsigned long standInWriteUtf16(const char *text, int blankControls, void *buffer, unsigned long buflen)
{
    /* The string is measured first, so that a buffer too small for it stays untouched. */
    for (int pass = 0; pass < 2; ++pass) {
        unsigned char *out = pass == 0 ? NULL : buffer;
        unsigned long at = 0;
        for (const char *s = text ? text : ""; *s;) {
            int c;
            s += fz_chartorune(&c, s);
            /* Tab, newline and the other controls up to U+0020 all become a space; a NUL byte ends
               the string before this. */
            if (blankControls && c <= 0x20)
                c = 0x20;
            if (c >= 0x10000) {
                c -= 0x10000;
                at = putUnit(out, at, buflen, 0xD800 + (c >> 10));
                at = putUnit(out, at, buflen, 0xDC00 + (c & 0x3FF));
            } else {
                at = putUnit(out, at, buflen, (unsigned)c);
            }
        }
        /* The two zero bytes count in the result: "a" needs 4 bytes. */
        at = putUnit(out, at, buflen, 0);
        /* The measuring pass returns without touching a null or too-small buffer; otherwise the
           second pass writes. */
        if (pass == 0 && (!buffer || at > buflen))
            return at;
        if (pass == 1)
            return at;
    }
    return 0;
}
