// A language file: its lines and the lookups of both kinds over them.
#include "core/TextDecoding.h"
#include "i18n/Translation.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The first byte picks how much of the rest is the key, so keys that the file names get tried too.
    if (size == 0)
        return 0;
    const size_t keyLength = data[0] % 32 < size - 1 ? data[0] % 32 : size - 1;
    const QString key = QString::fromUtf8(reinterpret_cast<const char*>(data) + 1, static_cast<qsizetype>(keyLength));
    const QByteArrayView file(data + 1, static_cast<qsizetype>(size - 1));
    // Read as readLanguageLines reads a language file.
    const QStringList lines = TextDecoding::splitLines(TextDecoding::decode(
        TextDecoding::withoutUtf8Mark(file), TextDecoding::Encoding::Utf8, TextDecoding::InvalidUtf8::Replace));
    translateFromLines(key, lines);
    translateFromLines(QStringLiteral("&File"), lines);
    translateFromLines(QString(), lines);
    for (const QString& line : lines) {
        static_cast<void>(TextDecoding::trimmedOfControls(line).toString());
        languageNameOf(line);
    }
    return 0;
}
