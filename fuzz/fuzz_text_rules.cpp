// Splitting a whole text for the editor, adding a file's text to it, and writing the lines back out.
#include "core/TextRules.h"

#include <QBuffer>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2 || size % 2 != 0)
        return 0;
    // Raw UTF-16 units, so lone surrogates and every break character turn up.
    const uint8_t flags = data[0];
    const QString text(reinterpret_cast<const QChar*>(data + 2), static_cast<qsizetype>(size / 2 - 1));
    const TextRules::EditorLines whole = TextRules::splitForEditor(text);
    if (whole.lines.contains(QLatin1Char('\r')) || whole.lines.contains(QChar(0x2028)))
        std::abort();
    const TextRules::Addition added = TextRules::appendFileText(flags & 1, flags & 2, text);
    if (added.lines.contains(QLatin1Char('\r')))
        std::abort();

    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    const QByteArray utf8 = whole.lines.toUtf8();
    if (!TextRules::writeLines(buffer, utf8, whole.style))
        std::abort();
    // Splitting the written text again gives the same lines.
    if (TextRules::splitForEditor(QString::fromUtf8(buffer.data())).lines != QString::fromUtf8(utf8))
        std::abort();
    return 0;
}
