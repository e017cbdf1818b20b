/*
 * Tests scramble and unscramble with ScrambleInitial as the key. Scrambling must yield two
 * uppercase hexadecimal digits per UTF-8 byte, and unscramble must restore the text, accepting
 * lowercase digits too. Further tests check that the output differs from the plain hex of the
 * bytes, that a non-hexadecimal pair empties the whole result, and that an odd trailing digit is
 * dropped.
 */
#include "online/Scrambler.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

struct TextCase
{
    const char* name;
    QString text;
};

// Names the case in test listings.
[[maybe_unused]] void PrintTo(const TextCase& c, std::ostream* os)
{
    *os << c.name;
}

class ScrambleRoundTrip : public ::testing::TestWithParam<TextCase>
{
};

TEST_P(ScrambleRoundTrip, UnscrambleGivesTheTextBack)
{
    const QString& text = GetParam().text;
    const QString scrambled = scramble(text, ScrambleInitial);
    // Size is counted in UTF-8 bytes rather than characters, so the emoji and Japanese cases need
    // several pairs per character.
    EXPECT_EQ(scrambled.size(), 2 * text.toUtf8().size());
    EXPECT_TRUE(QRegularExpression("^[0-9A-F]*$").match(scrambled).hasMatch());
    EXPECT_EQ(unscramble(scrambled, ScrambleInitial), text);
    EXPECT_EQ(unscramble(scrambled.toLower(), ScrambleInitial), text);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ScrambleRoundTrip,
    ::testing::Values(TextCase{"Empty", QString()},
                      TextCase{"Ascii", QStringLiteral("https://www.kalvaro.com/download/quillory.exe")},
                      TextCase{"JapaneseAndGerman", QString::fromUtf8("https://例え.jp/ダウンロード?q=Grüße")},
                      TextCase{"SymbolsEmojiTurkishControls", QString::fromUtf8("€ 😀 \t\r\n ĞğŞşİı")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Scramble, HidesTheText)
{
    const QString text = QStringLiteral("http://www.kalvaro.com/");
    // The output must differ from the plain uppercase hex of the bytes, so scrambling has to
    // change at least one byte.
    EXPECT_NE(scramble(text, ScrambleInitial), QString::fromLatin1(text.toUtf8().toHex().toUpper()));
}

TEST(Unscramble, ANonHexadecimalPairGivesAnEmptyText)
{
    const QString scrambled = scramble(QStringLiteral("abc"), ScrambleInitial);
    // Replacing the second pair with G1 gives an empty text rather than a partly decoded one; a
    // space as the first digit fails the same way.
    EXPECT_EQ(unscramble(scrambled.left(2) + "G1" + scrambled.mid(4), ScrambleInitial), "");
    EXPECT_EQ(unscramble(QStringLiteral(" 1"), ScrambleInitial), "");
}

TEST(Unscramble, AFinalSingleDigitIsIgnored)
{
    const QString scrambled = scramble(QStringLiteral("abc"), ScrambleInitial);
    // A digit after the full pairs cannot form a byte and is dropped without affecting the rest.
    EXPECT_EQ(unscramble(scrambled + "F", ScrambleInitial), "abc");
}

} // namespace
