// A language file: its lines and the lookups of both kinds over them.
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
    const QStringList lines = languageLinesOf(file);
    TranslateFromList(key, lines);
    TranslateFromList(QStringLiteral("&File"), lines);
    TranslateFromList(QString(), lines);
    for (const QString& line : lines) {
        trimmedOfControls(line);
        languageNameOf(line);
    }
    return 0;
}
