#pragma once

#include <QChar>

// The 8-bit code pages whose letters a PDF reader can give as Latin-1 letters: a font with a custom encoding and
// no map to Unicode draws Cyrillic letters at the codes of a code page, and its glyph names or the reader take the
// codes for Latin-1.
enum class EightBitCodePage
{
    Windows1251,
    Koi8R,
};

inline constexpr EightBitCodePage kEightBitCodePages[] = {EightBitCodePage::Windows1251, EightBitCodePage::Koi8R};

// The byte that a reading as Latin-1 or Windows-1252 gave as this character (0xE0 for "à", 0x80 for "€"), or -1
// for a character that no such byte gives; bytes below 0x80 are ASCII in every code page and count as none.
int latinReadByte(QChar c);

// The character a byte of 0x80 to 0xFF stands for in the code page; a null character for a byte it leaves out.
QChar characterOfByte(EightBitCodePage codePage, int byte);
