/*
 * Turns raw file bytes into text and text into lines. byteOrderMarkOf reports a leading mark and
 * its length. decodeByMark uses that mark to choose the encoding and strips it before decode runs.
 * decode hands the bytes to a built-in Windows-1252 table or to Qt's converters, and its strict
 * UTF-8 path throws on any error. splitLines and trimmedOfControls then work on the decoded text
 * without changing it.
 */
#include "core/TextDecoding.h"

#include "platform/Exception.h"

#include <QStringDecoder>

namespace TextDecoding {

std::optional<ByteOrderMark> byteOrderMarkOf(QByteArrayView bytes)
{
    // The UTF-8 mark is checked first, and the two UTF-16 marks differ only in byte order, so at
    // most one of the three can match.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return ByteOrderMark{Encoding::Utf8, 3};
    if (bytes.startsWith("\xFF\xFE"))
        return ByteOrderMark{Encoding::Utf16LE, 2};
    if (bytes.startsWith("\xFE\xFF"))
        return ByteOrderMark{Encoding::Utf16BE, 2};
    return std::nullopt;
}

QByteArrayView withoutUtf8Mark(QByteArrayView bytes)
{
    return bytes.startsWith("\xEF\xBB\xBF") ? bytes.sliced(3) : bytes;
}

QString decodeWindows1252(QByteArrayView bytes)
{
    // The table is built in rather than asked of Qt, whose converter for this code page exists only in builds
    // with ICU. Bytes below 0x80 and from 0xA0 on are the Latin-1 characters of the same value.
    static const char16_t high[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
    };
    // Each byte becomes exactly one UTF-16 unit, so the string is sized to the byte count and left
    // uninitialized, since the loop writes every slot.
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char c : bytes) {
        // char may be signed, so the cast keeps bytes from 0x80 up positive: 0x85 reads high[5],
        // while 0xE9 becomes U+00E9 directly.
        const auto byte = static_cast<unsigned char>(c);
        *out++ = (byte >= 0x80 && byte < 0xA0) ? QChar(high[byte - 0x80]) : QChar(byte);
    }
    return text;
}

QString decode(QByteArrayView bytes, Encoding encoding, InvalidUtf8 invalidUtf8)
{
    switch (encoding) {
    case Encoding::Windows1252:
        return decodeWindows1252(bytes);
    case Encoding::Utf16LE:
    case Encoding::Utf16BE: {
        // ConvertInitialBom makes a leading mark come out as U+FEFF instead of being skipped, so a
        // second mark after a stripped one stays in the text.
        QStringDecoder decoder(encoding == Encoding::Utf16LE ? QStringConverter::Utf16LE : QStringConverter::Utf16BE,
                               QStringConverter::Flag::ConvertInitialBom);
        return decoder.decode(bytes);
    }
    case Encoding::Utf8:
        break;
    }
    if (invalidUtf8 == InvalidUtf8::Replace) {
        QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
        return decoder.decode(bytes);
    }
    // A stateless decoder reports a sequence cut off at the end as an error instead of waiting for more bytes.
    QStringDecoder decoder(QStringConverter::Utf8,
                           QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        throw Exception(
            QStringLiteral("No mapping for the Unicode character exists in the target multi-byte code page"));
    return text;
}

QString decodeByMark(QByteArrayView bytes, Encoding withoutMark, InvalidUtf8 invalidUtf8)
{
    if (const std::optional<ByteOrderMark> mark = byteOrderMarkOf(bytes))
        return decode(bytes.sliced(mark->length), mark->encoding, invalidUtf8);
    return decode(bytes, withoutMark, invalidUtf8);
}

QStringList splitLines(QStringView text)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        lines.append(text.mid(start, i - start).toString());
        // A CR followed by an LF is one break: "a\r\nb" gives two lines, while "a\r\rb" gives
        // three, with an empty one in the middle.
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines.append(text.mid(start).toString());
    return lines;
}

QStringView trimmedOfControls(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin].unicode() <= 0x20)
        ++begin;
    while (end > begin && text[end - 1].unicode() <= 0x20)
        --end;
    return text.mid(begin, end - begin);
}

} // namespace TextDecoding
