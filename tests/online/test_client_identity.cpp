#include "online/Check.h"
#include "online/Scrambler.h"
#include "platform/Exception.h"
#include "support/Fixtures.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct TagCase
{
    const char* name;
    QString line;
    QString tag;
    QString value;
};

// Names the case in test listings.
[[maybe_unused]] void PrintTo(const TagCase& c, std::ostream* os)
{
    *os << c.name;
}

class ExtractTagTable : public ::testing::TestWithParam<TagCase>
{
};

TEST_P(ExtractTagTable, ReadsTheValueBetweenExactLowerCaseTags)
{
    EXPECT_EQ(extractTag(GetParam().line, GetParam().tag), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ExtractTagTable,
    ::testing::Values(TagCase{"LowerCaseTag", "<version>1.5</version>", "version", "1.5"},
                      TagCase{"UpperCaseTagArgument", "<version>1.5</version>", "VERSION", "1.5"},
                      TagCase{"CapitalisedTagsInLine", "<Version>1.5</Version>", "version", ""},
                      TagCase{"LeadingSpace", " <version>1.5</version>", "version", ""},
                      TagCase{"TrailingSpace", "<version>1.5</version> ", "version", ""},
                      TagCase{"OnlyTheTags", "<version></version>", "version", ""},
                      TagCase{"OtherTag", "<url>1.5</url>", "version", ""},
                      TagCase{"MissingClosingTag", "<version>1.5", "version", ""},
                      TagCase{"EmptyLine", "", "version", ""}, TagCase{"EmptyTag", "<>1.5</>", "", ""},
                      TagCase{"InnerSpacesKept", "<important> Read me </important>", "important", " Read me "}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CheckErrors, BlankMessagesAreNotRecorded)
{
    clearCheckErrors();
    addCheckError(QStringLiteral(" \t\r\n "));
    EXPECT_FALSE(checkFailed());
    EXPECT_EQ(checkErrors(), "");
}

TEST(CheckErrors, MessagesAreJoinedByTwoCarriageReturnsUntilCleared)
{
    clearCheckErrors();
    addCheckError(QStringLiteral("a"));
    addCheckError(QStringLiteral(" b "));
    EXPECT_TRUE(checkFailed());
    EXPECT_EQ(checkErrors(), "a\r\r b ");
    clearCheckErrors();
    EXPECT_FALSE(checkFailed());
    EXPECT_EQ(checkErrors(), "");
}

TEST(MachineGuid, IsALowerCaseGuidDerivedFromTheMachineIdButNotRevealingIt)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("machine-id");
    const QByteArray rawId = "4c4c4544004d3510804bb3c04f4d3432";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(rawId + "\n");
    file.close();

    const QString guid = readMachineGuid(path);
    EXPECT_TRUE(
        QRegularExpression("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$").match(guid).hasMatch())
        << guid.toStdString();
    EXPECT_EQ(guid, machineGuidFor(rawId));
    QString digits = guid;
    digits.remove('-');
    EXPECT_NE(digits, QString::fromLatin1(rawId));
    EXPECT_NE(machineGuidFor("another machine"), guid);
}

TEST(MachineGuid, IsEmptyWithoutAMachineId)
{
    QTemporaryDir dir;
    EXPECT_EQ(readMachineGuid(dir.filePath("missing")), "");
    QFile empty(dir.filePath("empty"));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    EXPECT_EQ(readMachineGuid(dir.filePath("empty")), "");
}

TEST(MachineGuid, AMachineIdThatCannotBeReadRaises)
{
    QTemporaryDir dir;
    EXPECT_THROW(readMachineGuid(dir.path()), Exception);
}

struct LocaleCase
{
    const char* name;
    QLocale locale;
    QString code;
};

// Names the case in test listings.
[[maybe_unused]] void PrintTo(const LocaleCase& c, std::ostream* os)
{
    *os << c.name;
}

class LocaleCodeTable : public ::testing::TestWithParam<LocaleCase>
{
};

TEST_P(LocaleCodeTable, NamesLanguageAndCountry)
{
    EXPECT_EQ(localeCodeFor(GetParam().locale), GetParam().code);
}

INSTANTIATE_TEST_SUITE_P(
    Locales, LocaleCodeTable,
    ::testing::Values(LocaleCase{"EnglishUnitedStates", QLocale(QLocale::English, QLocale::UnitedStates), "en-US"},
                      LocaleCase{"GermanAustria", QLocale(QLocale::German, QLocale::Austria), "de-AT"},
                      LocaleCase{"PortugueseBrazil", QLocale(QLocale::Portuguese, QLocale::Brazil), "pt-BR"},
                      LocaleCase{"CLocale", QLocale::c(), "xx"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(OsVersionText, BothFormats)
{
    EXPECT_EQ(formatOsVersionText("Windows 10", 10, 0, 19041, 0, "64-bit Edition"),
              "Windows 10 (Version 10.0, Build 19041, 64-bit Edition)");
    EXPECT_EQ(formatOsVersionText("Windows 7", 6, 1, 7601, 1, "32-bit Edition"),
              "Windows 7 Service Pack 1 (Version 6.1, Build 7601, 32-bit Edition)");
}

TEST(OsVersionText, EditionWords)
{
    EXPECT_EQ(editionText("x86_64"), "64-bit Edition");
    EXPECT_EQ(editionText("i386"), "32-bit Edition");
    EXPECT_EQ(editionText("arm64"), "32-bit Edition");
}

TEST(OsVersionText, DescribesTheRunningSystemInTheFirstFormat)
{
    EXPECT_TRUE(QRegularExpression("^.+ \\(Version \\d+\\.\\d+, Build \\d+, (64|32)-bit Edition\\)$")
                    .match(systemOsVersionText())
                    .hasMatch())
        << systemOsVersionText().toStdString();
}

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
    EXPECT_NE(scramble(text, ScrambleInitial), QString::fromLatin1(text.toUtf8().toHex().toUpper()));
}

TEST(Unscramble, ANonHexadecimalPairGivesAnEmptyText)
{
    const QString scrambled = scramble(QStringLiteral("abc"), ScrambleInitial);
    EXPECT_EQ(unscramble(scrambled.left(2) + "G1" + scrambled.mid(4), ScrambleInitial), "");
    EXPECT_EQ(unscramble(QStringLiteral(" 1"), ScrambleInitial), "");
}

TEST(Unscramble, AFinalSingleDigitIsIgnored)
{
    const QString scrambled = scramble(QStringLiteral("abc"), ScrambleInitial);
    EXPECT_EQ(unscramble(scrambled + "F", ScrambleInitial), "abc");
}

struct LinkCase
{
    const char* name;
    QString downloadUrl;
    QString opened;
};

// Names the case in test listings.
[[maybe_unused]] void PrintTo(const LinkCase& c, std::ostream* os)
{
    *os << c.name;
}

class DownloadLinkTable : public ::testing::TestWithParam<LinkCase>
{
};

TEST_P(DownloadLinkTable, OpensOnlyWebAddressesElseTheHomePage)
{
    EXPECT_EQ(downloadLink(GetParam().downloadUrl, "vendor.test").toString(), GetParam().opened);
}

INSTANTIATE_TEST_SUITE_P(Addresses, DownloadLinkTable,
                         ::testing::Values(LinkCase{"Https", "https://dl.test/q.zip", "https://dl.test/q.zip"},
                                           LinkCase{"Http", "http://dl.test/q.zip", "http://dl.test/q.zip"},
                                           LinkCase{"SchemeInCapitals", "HTTPS://dl.test/q.zip",
                                                    "https://dl.test/q.zip"},
                                           LinkCase{"Empty", "", "https://vendor.test/"},
                                           LinkCase{"File", "file:///etc/passwd", "https://vendor.test/"},
                                           LinkCase{"Script", "javascript:alert(1)", "https://vendor.test/"},
                                           LinkCase{"Ftp", "ftp://dl.test/q.zip", "https://vendor.test/"},
                                           LinkCase{"NoHost", "http:///q.zip", "https://vendor.test/"},
                                           LinkCase{"NotAnAddress", "download here", "https://vendor.test/"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
