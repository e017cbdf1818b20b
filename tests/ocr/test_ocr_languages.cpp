#include "ocr/OcrLanguages.h"

#include <QDir>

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

// Each interface language shipped has an OCR language of its own, named in that language, for its readers' default;
// others read English.
TEST(OcrLanguagesTest, EveryShippedInterfaceLanguageHasItsOcrLanguage)
{
    const QStringList files = QDir(QStringLiteral(SOURCE_DIR "/resources/Languages"))
                                  .entryList({QStringLiteral("*.lang.txt")}, QDir::Files, QDir::Name);
    ASSERT_FALSE(files.isEmpty());
    for (const QString& file : files) {
        const QString interfaceLanguage = file.section(QLatin1Char('.'), 0, 0);
        const QString code = ocrLanguageOfInterface(interfaceLanguage);
        EXPECT_NE(code, QStringLiteral("eng")) << interfaceLanguage.toStdString();
        EXPECT_NE(ocrLanguageName(code), code) << interfaceLanguage.toStdString();
    }
    EXPECT_EQ(ocrLanguageOfInterface(QStringLiteral("English")), QStringLiteral("eng"));
    EXPECT_EQ(ocrLanguageOfInterface(QStringLiteral("Klingon")), QStringLiteral("eng"));
}

// Each language is found by the script Tesseract's script detection names: the shipped ones by the table, others
// a user installs by what Qt knows of them, and named in English in the log.
TEST(OcrLanguagesTest, ScriptsAndEnglishNamesOfLanguages)
{
    const struct
    {
        const char* code;
        const char* script;
        const char* englishName;
    } cases[] = {
        {"eng", "Latin", "English"},
        {"deu", "Latin", "German"},
        {"tur", "Latin", "Turkish"},
        {"ara", "Arabic", "Arabic"},
        {"fas", "Arabic", "Persian"},
        {"rus", "Cyrillic", "Russian"},
        {"ell", "Greek", "Greek"},
        {"heb", "Hebrew", "Hebrew"},
        {"hin", "Devanagari", "Hindi"},
        {"chi_sim", "Han", "Chinese"},
        {"jpn", "Japanese", "Japanese"},
        {"kor", "Hangul", "Korean"},
        {"xyz", "", "xyz"},
    };
    for (const auto& c : cases) {
        const QStringList scripts = ocrLanguageScripts(QLatin1String(c.code));
        if (*c.script)
            EXPECT_TRUE(scripts.contains(QLatin1String(c.script))) << c.code << " " << qPrintable(scripts.join(','));
        else
            EXPECT_TRUE(scripts.isEmpty()) << c.code;
        EXPECT_EQ(ocrLanguageEnglishName(QLatin1String(c.code)), QLatin1String(c.englishName)) << c.code;
    }
    EXPECT_EQ(ocrLanguagesFor(QStringLiteral("auto")), QStringLiteral("auto"));
    EXPECT_EQ(missingOcrLanguage(QStringLiteral("auto")), std::nullopt);
}

} // namespace
