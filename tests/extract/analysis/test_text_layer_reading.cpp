#include "extract/analysis/TextLayerReading.h"
#include "support/LanguageFileText.h"

#include <QDir>
#include <QFile>
#include <QList>

#include <gtest/gtest.h>

namespace {

// Every character moved by the same number of code points, as a font whose map to Unicode is off gives them.
QString shifted(const QString& text, int shift)
{
    QString out;
    for (const char32_t c : QStringView(text).toUcs4()) {
        const char32_t moved = QChar::isSpace(c) ? c : char32_t(int(c) + shift);
        out += QString::fromUcs4(&moved, 1);
    }
    return out;
}

const char* const kEnglish = "Scanned letters and reports often reach the office in poor shape. A page may lie on "
                             "the glass upside down, and the reader still expects every word of it.";

// Text in every language and script the program reads, code and tables of numbers all read as they are; the same
// texts with their letters shifted do not.
TEST(TextLayerReadingTest, RealTextReadsAndShiftedLettersDoNot)
{
    QStringList latinTexts{QString::fromUtf8(kEnglish)};
    const QDir languages(QStringLiteral(LANGUAGES_DIR));
    for (const QString& file : languages.entryList({QStringLiteral("*.lang.txt")}, QDir::Files))
        latinTexts << translations(languages.filePath(file));
    ASSERT_GE(latinTexts.size(), 7);
    const QStringList otherTexts{
        QString::fromUtf8("يقرأ البرنامج النص من ملفات المستندات ويعرضه في المحرر حتى يمكن البحث فيه ونسخه."),
        QString::fromUtf8("این برنامه متن فایل‌های سند را می‌خواند")
            + QString::fromUtf8(
                " و آن را در ویرایشگر نشان می‌دهد تا بتوان جستجو کرد."),
        QString::fromUtf8("התוכנה קוראת את הטקסט של המסמך ומציגה אותו בעורך כדי שאפשר יהיה לחפש ולהעתיק."),
        QStringLiteral("for (int i = 0; i < n; ++i) {\n    if (x[i] > max)\n        max = x[i];\n}\nreturn max;\n"
                       "> summary(lm(y ~ x, data = df))$coefficients[2, 4]\n"),
        QStringLiteral("Year  Q1      Q2      Q3      Q4\n2021  1,204.5 1,377.0 1,498.2 1,612.9\n"
                       "2022  1,702.3 1,810.4 1,955.1 2,040.7\n2023  2,133.8 2,270.0 2,391.6 2,488.3\n"),
        QStringLiteral("0x7ffd3a2b 0x00ab19ef 0xdeadbeef 0xcafebabe 0x0000ffff 0x1234abcd 0xfeedface 0xbadc0ffe"),
    };
    for (const QString& text : latinTexts + otherTexts)
        EXPECT_EQ(judgeTextLayer(text), TextLayerReading::Reads) << qPrintable(text.left(80));
    // Letters shifted by one either way, and by the distance of glyph numbers from the letters.
    for (const QString& text : latinTexts)
        for (int shift : {1, -1, -29})
            EXPECT_EQ(judgeTextLayer(shifted(text, shift)), TextLayerReading::ShiftedLetters)
                << shift << qPrintable(text.left(80));
}

TEST(TextLayerReadingTest, StrangeCharactersDoNotReadUnlessTooFewToTell)
{
    const QString english = QString::fromUtf8(kEnglish);
    QString replaced = english;
    for (int i = 0; i < replaced.size(); i += 3)
        replaced[i] = QChar(0xFFFD);
    const struct
    {
        QString text;
        TextLayerReading expected;
    } cases[] = {
        {QString(60, QChar(0xFFFD)), TextLayerReading::StrangeCharacters},
        {QString(60, QChar(0xE012)), TextLayerReading::StrangeCharacters},
        {QString(30, QChar(0xFFFD)), TextLayerReading::Reads},
        // A third replaced leaves a text that mostly reads.
        {replaced, TextLayerReading::Reads},
        {QString(), TextLayerReading::Reads},
    };
    for (const auto& c : cases)
        EXPECT_EQ(judgeTextLayer(c.text), c.expected) << qPrintable(c.text.left(40));
}

} // namespace
