/*
 * Tests reading version data from an executable. readVersionStrings fills a VersionStrings record
 * from a JSON table stored in an ELF section, and readFileVersion gives the fixed file version
 * packed into 32 bits. AppIdentity turns both into a title and version text. Failures throw
 * OsError with an errno code and the message osErrorMessage builds for it.
 */
#include "core/AppIdentity.h"
#include "core/VersionInfo.h"
#include "platform/OsError.h"
#include "support/ElfWriter.h"

#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <gtest/gtest.h>

namespace {

class VersionInfoTest : public ::testing::Test
{
protected:
    QString writeFile(const QByteArray& bytes)
    {
        // A counter gives each written file its own name, so one test can keep several files at
        // once.
        const QString path = dir.filePath(QStringLiteral("file%1").arg(++count));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    QString writeTable(const char* json, ElfClass elfClass = ElfClass::Elf64)
    {
        // makeElf builds the image with the given sections, and the table goes in as raw JSON
        // text.
        return writeFile(makeElf(elfClass, {{".text", QByteArray(32, '\x90')}, {".versioninfo", json}}));
    }

    QTemporaryDir dir;
    int count = 0;
};

TEST_F(VersionInfoTest, ReadsTheTableOfTheFirstTranslationWithoutRegardToCase)
{
    for (const ElfClass elfClass : {ElfClass::Elf32, ElfClass::Elf64}) {
        const QString path = writeTable(R"({
            "fixedfileinfo": {"FileVersion": [2, 17, 3, 9]},
            "VarFileInfo": {"Translation": [[1031, 1200], [1033, 1252]]},
            "StringFileInfo": {
                "040704B0": {"COMPANYNAME": "Maker", "OriginalFilename": "tool.exe", "ProductName": "",
                             "Comments": "first\u0000hidden", "ProgramID": "x"},
                "040904e4": {"CompanyName": "Other", "SpecialBuild": "only in English"}
            }})",
                                        elfClass);
        VersionStrings record;
        record.privateBuild = QStringLiteral("kept");
        // The first Translation pair, 1031 and 1200, is 0x0407 and 0x04B0, so the table keyed
        // 040704B0 is read. Its keys match regardless of case, and each value is cut at U+0000.
        readVersionStrings(path, record);
        EXPECT_EQ(record.companyName, "Maker");
        EXPECT_EQ(record.originalFileName, "tool.exe");
        EXPECT_EQ(record.productName, "");
        EXPECT_EQ(record.comments, "first");
        EXPECT_EQ(record.specialBuild, "") << "an entry of another language's table is not read";
        EXPECT_EQ(record.privateBuild, "kept") << "a missing entry leaves its field alone";
        EXPECT_EQ(record.fileDescription, "");
        // FileVersion 2, 17, 3, 9 packs as 2 << 16 | 17, giving 0x00020011; the last two parts are
        // not included.
        EXPECT_EQ(readFileVersion(path), 0x00020011u);
    }
}

TEST_F(VersionInfoTest, FailsBeforeAssigningAnythingWhenThereIsNoTable)
{
    const struct
    {
        const char* what;
        QString path;
        int code;
    } cases[] = {
        {"a text file", writeFile("just text\n"), ENODATA},
        {"an ELF file without the section", writeFile(makeElf(ElfClass::Elf64, {{".text", "code"}})), ENODATA},
        {"a table without translations", writeTable(R"({"VarFileInfo": {"Translation": []}})"), ENODATA},
        {"a section that is no table", writeTable("garbage"), EBADMSG},
        {"an empty file", writeFile(""), ENODATA},
        {"a missing file", dir.filePath(QStringLiteral("missing")), ENOENT},
    };
    for (const auto& c : cases) {
        VersionStrings record;
        try {
            // Every failure must come before any field is written, so companyName stays empty
            // below.
            readVersionStrings(c.path, record);
            ADD_FAILURE() << c.what << ": no error";
        } catch (const OsError& error) {
            EXPECT_EQ(error.code(), c.code) << c.what;
            EXPECT_EQ(error.message(), osErrorMessage(c.code)) << c.what;
        }
        EXPECT_EQ(record.companyName, "") << c.what;
        // readFileVersion does not throw on these files; it returns 0xFFFFFFFF instead.
        EXPECT_EQ(readFileVersion(c.path), 0xFFFFFFFFu) << c.what;
    }
}

TEST(OsErrorTest, MessageFormat)
{
    // Two blanks follow the first full stop, and CR LF comes before the system text. A second
    // argument is appended as given, and code 0 gives a generic sentence.
    EXPECT_EQ(osErrorMessage(ENOENT), "System Error.  Code: 2.\r\nNo such file or directory");
    EXPECT_EQ(osErrorMessage(ENOENT, ".\n\nlibpdfium.so"),
              "System Error.  Code: 2.\r\nNo such file or directory.\n\nlibpdfium.so");
    EXPECT_EQ(osErrorMessage(0), "A call to an OS function failed");
}

TEST(ProgramIdentityTest, TheExecutableCarriesTheProgramsIdentity)
{
    VersionStrings record;
    // The path comes from a macro set at build time, so this reads the built program itself.
    readVersionStrings(QStringLiteral(QUILLORY_EXECUTABLE), record);
    const AppIdentity identity = AppIdentity::from(record, readFileVersion(QStringLiteral(QUILLORY_EXECUTABLE)));
    EXPECT_EQ(identity.title, "KALVARO - Quillory");
    EXPECT_EQ(identity.version, "1.4");
    EXPECT_EQ(record.originalFileName, "quillory.exe");
    EXPECT_EQ(record.productVersion, "1.4.0.0");
}

TEST(ProgramIdentityTest, VersionTextWithoutAFixedPart)
{
    // A default record and 0xFFFFFFFF give 65535 for each half, with the high 16 bits before the
    // low.
    EXPECT_EQ(AppIdentity::from({}, 0xFFFFFFFF).version, "65535.65535");
}

} // namespace
