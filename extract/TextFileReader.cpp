/*
 * Reads a file's bytes, chooses a decoding from a leading byte-order mark or else from the
 * caller's encoding, and splits the decoded text into lines. decode removes the mark, passes
 * Windows-1252 to decodeWindows1252 and throws only for invalid UTF-8. readTextLines then walks
 * the text once, cutting it at each CR, LF or CR LF.
 */
#include "extract/TextFileReader.h"

#include "platform/Exception.h"
#include "platform/RegularFile.h"

#include <QStringDecoder>

namespace {

QString decodeWindows1252(QByteArrayView bytes)
{
    QStringDecoder decoder("windows-1252");
    if (decoder.isValid())
        return decoder.decode(bytes);
    // Without ICU, Qt has no Windows-1252; the five bytes the code page leaves undefined map to the C1
    // controls of the same value, as Windows maps them.
    static const char16_t high[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    // Each byte gives exactly one UTF-16 unit, so the string is sized to the byte count and filled
    // in place. For example, 0x41 becomes 'A', and bytes from 0xA0 up keep their value.
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        *out++ = (byte >= 0x80 && byte < 0xA0) ? QChar(high[byte - 0x80]) : QChar(byte);
    }
    return text;
}

QString decode(QByteArrayView bytes, TextEncoding encoding)
{
    QStringConverter::Encoding unicode = QStringConverter::Utf8;
    qsizetype bomLength = 0;
    // A mark overrides the caller's encoding, so a UTF-16 file asked for as Windows1252 still
    // decodes as UTF-16.
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        bomLength = 3;
    } else if (bytes.startsWith("\xFF\xFE")) {
        unicode = QStringConverter::Utf16LE;
        bomLength = 2;
    } else if (bytes.startsWith("\xFE\xFF")) {
        unicode = QStringConverter::Utf16BE;
        bomLength = 2;
    } else if (encoding == TextEncoding::Windows1252) {
        return decodeWindows1252(bytes);
    }
    // The mark has been taken off; a second one after it is text and stays.
    QStringDecoder decoder(unicode, QStringConverter::Flag::ConvertInitialBom);
    QString text = decoder.decode(bytes.sliced(bomLength));
    // Errors in UTF-16 are not thrown; the decoder's text is returned as it is.
    if (decoder.hasError() && unicode == QStringConverter::Utf8)
        throw Exception(
            QStringLiteral("No mapping for the Unicode character exists in the target multi-byte code page"));
    return text;
}

} // namespace

QStringList readTextLines(const QString& fileName, TextEncoding encoding)
{
    const QString text = decode(readRegularFile(fileName), encoding);
    QStringList lines;
    const qsizetype size = text.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        lines.append(text.mid(start, i - start));
        // CR LF counts as one break: skipping the LF keeps it from ending an empty line of its
        // own. "a\r\nb" gives "a", "b", while "a\n\nb" gives "a", "", "b".
        if (c == QLatin1Char('\r') && i + 1 < size && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    // A break at the very end leaves start equal to size, so no empty line is added. Empty text
    // gives an empty list.
    if (start < size)
        lines.append(text.mid(start));
    return lines;
}
