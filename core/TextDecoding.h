#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

// How the program turns the bytes of the text files it reads (the settings file, language files, the language
// table, the text the engines write) into lines.
namespace TextDecoding {

enum class Encoding
{
    Utf8,
    Utf16LE,
    Utf16BE,
    Windows1252
};

// What becomes of a byte sequence that is not UTF-8: an error, or U+FFFD in its place.
enum class InvalidUtf8
{
    Throw,
    Replace
};

// A byte-order mark at the start of a text.
struct ByteOrderMark
{
    Encoding encoding;
    qsizetype length;
};

// The UTF-8, UTF-16 LE or UTF-16 BE mark at the start of `bytes`; none for anything else.
std::optional<ByteOrderMark> byteOrderMarkOf(QByteArrayView bytes);

// `bytes` without a leading UTF-8 mark; only one mark is taken off.
QByteArrayView withoutUtf8Mark(QByteArrayView bytes);

// Windows-1252 as Windows converts it: every byte is a character, and the five bytes the code page leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) become the C1 controls of the same value.
QString decodeWindows1252(QByteArrayView bytes);

// The text of `bytes` in `encoding`. A byte-order mark is text here: the caller takes off the one that chose
// the encoding. With InvalidUtf8::Throw, UTF-8 is strict: any invalid or unfinished sequence throws Exception
// "No mapping for the Unicode character exists in the target multi-byte code page". With
// InvalidUtf8::Replace, each invalid sequence becomes U+FFFD and an unfinished one at the very end is dropped;
// UTF-16 is always read that way.
QString decode(QByteArrayView bytes, Encoding encoding, InvalidUtf8 invalidUtf8 = InvalidUtf8::Throw);

// The text of `bytes` in the encoding its byte-order mark names, without the mark (a second mark is text);
// `withoutMark` when there is no mark. `invalidUtf8` as for decode().
QString decodeByMark(QByteArrayView bytes, Encoding withoutMark, InvalidUtf8 invalidUtf8 = InvalidUtf8::Throw);

// The lines of a text as a line reader gives them: lines end at CR LF, LF or CR, the breaks are not part of
// the lines, and a break at the very end starts no further line.
QStringList splitLines(QStringView text);

// The text without blanks and control characters (everything up to U+0020) at either end; other white space,
// such as U+00A0, stays.
QStringView trimmedOfControls(QStringView text);

} // namespace TextDecoding
