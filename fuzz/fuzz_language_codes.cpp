// "LanguageCodes.csv": the table's bytes in any of its encodings, mapped for a language identifier.
#include "i18n/Translation.h"
#include "i18n/UserLanguage.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const quint16 languageId = static_cast<quint16>(data[0] | data[1] << 8);
    const QByteArrayView table(data + 2, static_cast<qsizetype>(size - 2));
    static const QStringList files = {QStringLiteral("Deutsch.lang.txt"), QStringLiteral("Français.lang.txt"),
                                      QStringLiteral("Magyar.lang.txt"), QStringLiteral("")};
    languageFileInTable(table, languageId, files);
    languageFileInTable(table, 1031, files);
    // The locale names the identifier comes from are outside input as well.
    languageIdForLocaleName(QString::fromLatin1(table.first(table.size() < 24 ? table.size() : 24)));
    return 0;
}
