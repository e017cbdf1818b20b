#include "ocr/OcrLanguages.h"

#include <gtest/gtest.h>

namespace {

// English is always installed with the program; the languages are named in their own language, and English is
// read beside any other.
TEST(OcrLanguagesTest, NamesListsAndMissingLanguages)
{
    EXPECT_TRUE(installedOcrLanguages().contains(QStringLiteral("eng")));
    EXPECT_FALSE(installedOcrLanguages().contains(QStringLiteral("osd")));
    const struct
    {
        const char* code;
        const char* name;
        const char* read;
    } cases[] = {{"eng", "English", "eng"}, {"deu", "Deutsch", "deu+eng"}, {"xyz", "xyz", "xyz+eng"}};
    for (const auto& c : cases) {
        EXPECT_EQ(ocrLanguageName(QLatin1String(c.code)), QLatin1String(c.name)) << c.code;
        EXPECT_EQ(ocrLanguagesFor(QLatin1String(c.code)), QLatin1String(c.read)) << c.code;
    }
    EXPECT_EQ(missingOcrLanguage(QStringLiteral("eng")), std::nullopt);
    EXPECT_EQ(missingOcrLanguage(QStringLiteral("eng+xyz")), QStringLiteral("xyz"));
    EXPECT_EQ(missingOcrLanguage(QStringLiteral("eng+")), QString());
}

} // namespace
