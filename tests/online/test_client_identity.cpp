/*
 * Checks the helpers that describe the running machine and system. readMachineGuid turns a
 * machine-id file into a lowercase GUID through machineGuidFor, and localeCodeFor gives a
 * language-country code. formatOsVersionText, editionText and systemOsVersionText build the text
 * describing the system.
 */
#include "online/ClientIdentity.h"
#include "platform/Exception.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(MachineGuid, IsALowerCaseGuidDerivedFromTheMachineIdButNotRevealingIt)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("machine-id");
    // Written below with a trailing newline. The GUID must still equal machineGuidFor of the bare
    // id, so the reader drops that newline.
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
    // Without its hyphens the GUID must still differ from the id, so the id is transformed and not
    // just regrouped.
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
    // A directory exists but cannot be read as a file. It throws, unlike a missing or empty file,
    // which gives an empty result.
    EXPECT_THROW(readMachineGuid(dir.path()), Exception);
}

// One row of the locale table. The name labels the generated test, and code is what localeCodeFor
// must return.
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

// The C locale has no real language or country and maps to xx. The last lambda names each
// generated test after its case.
INSTANTIATE_TEST_SUITE_P(
    Locales, LocaleCodeTable,
    ::testing::Values(LocaleCase{"EnglishUnitedStates", QLocale(QLocale::English, QLocale::UnitedStates), "en-US"},
                      LocaleCase{"GermanAustria", QLocale(QLocale::German, QLocale::Austria), "de-AT"},
                      LocaleCase{"PortugueseBrazil", QLocale(QLocale::Portuguese, QLocale::Brazil), "pt-BR"},
                      LocaleCase{"CLocale", QLocale::c(), "xx"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(OsVersionText, BothFormats)
{
    // With a service pack number of 0 no Service Pack words appear. With 1 they follow the product
    // name, before the parentheses.
    EXPECT_EQ(formatOsVersionText("Windows 10", 10, 0, 19041, 0, "64-bit Edition"),
              "Windows 10 (Version 10.0, Build 19041, 64-bit Edition)");
    EXPECT_EQ(formatOsVersionText("Windows 7", 6, 1, 7601, 1, "32-bit Edition"),
              "Windows 7 Service Pack 1 (Version 6.1, Build 7601, 32-bit Edition)");
}

TEST(OsVersionText, EditionWords)
{
    EXPECT_EQ(editionText("x86_64"), "64-bit Edition");
    EXPECT_EQ(editionText("i386"), "32-bit Edition");
    // Any architecture other than x86_64 reads as 32-bit, arm64 included.
    EXPECT_EQ(editionText("arm64"), "32-bit Edition");
}

TEST(OsVersionText, DescribesTheRunningSystemInTheFirstFormat)
{
    EXPECT_TRUE(QRegularExpression("^.+ \\(Version \\d+\\.\\d+, Build \\d+, (64|32)-bit Edition\\)$")
                    .match(systemOsVersionText())
                    .hasMatch())
        << systemOsVersionText().toStdString();
}

} // namespace
