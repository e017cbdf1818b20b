#include "extract/analysis/EightBitCodePage.h"

namespace {

// The characters of the bytes 0x80 to 0xFF, as Python's codecs give them; a null character for a byte left out.
constexpr char16_t kWindows1251[] = u"ЂЃ‚ѓ„…†‡€‰Љ‹ЊЌЋЏђ‘’“”•–—\u0000™љ›њќћџ\u00A0ЎўЈ¤Ґ¦§Ё©Є«¬\u00AD®Ї°±Ііґµ¶·ё№є»јЅѕї"
                                    u"АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдежзийклмнопрстуфхцчшщъыьэюя";
constexpr char16_t kKoi8R[] = u"─│┌┐└┘├┤┬┴┼▀▄█▌▐░▒▓⌠■∙√≈≤≥\u00A0⌡°²·÷═║╒ё╓╔╕╖╗╘╙╚╛╜╝╞╟╠╡Ё╢╣╤╥╦╧╨╩╪╫╬©"
                              u"юабцдефгхийклмнопярстужвьызшэщчъЮАБЦДЕФГХИЙКЛМНОПЯРСТУЖВЬЫЗШЭЩЧЪ";
static_assert(sizeof(kWindows1251) / sizeof(char16_t) == 129 && sizeof(kKoi8R) / sizeof(char16_t) == 129);

// The characters that Windows-1252 gives the bytes 0x80 to 0x9F, which Latin-1 leaves to control codes.
constexpr char16_t kWindows1252Controls[] = u"€\u0081‚ƒ„…†‡ˆ‰Š‹Œ\u008DŽ\u008F\u0090‘’“”•–—˜™š›œ\u009DžŸ";
static_assert(sizeof(kWindows1252Controls) / sizeof(char16_t) == 33);

} // namespace

int latinReadByte(QChar c)
{
    const char16_t unit = c.unicode();
    if (unit >= 0x80 && unit <= 0xFF)
        return unit;
    // Windows-1252's characters of those bytes lie from Œ to ™.
    if (unit < 0x152 || unit > 0x2122)
        return -1;
    for (int i = 0; i < 32; ++i)
        if (kWindows1252Controls[i] == unit)
            return 0x80 + i;
    return -1;
}

QChar characterOfByte(EightBitCodePage codePage, int byte)
{
    if (byte < 0x80 || byte > 0xFF)
        return QChar(char16_t(byte));
    const char16_t* table = codePage == EightBitCodePage::Koi8R ? kKoi8R : kWindows1251;
    return QChar(table[byte - 0x80]);
}
