/*
 * Exercises IniFile and the Settings object built on it, each against a settings.ini in a
 * temporary folder. The IniFile tests pin down loading, integer parsing, refusal of non-UTF-8
 * bytes and the save layout. The Settings tests show three things. A file that cannot be written
 * throws on every save while the new value stays in memory. open deletes a settings.ini that
 * cannot be decoded or is a FIFO, so later saves start a fresh file. Key names match in any case,
 * but values only as exact words.
 */
#include "core/IniFile.h"
#include "core/Settings.h"
#include "platform/Exception.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

class IniFileTest : public ::testing::Test
{
protected:
    // Overwrites settings.ini with exactly these bytes; closing the QFile at scope end puts them
    // on disk before the path is returned.
    QString write(const QByteArray& bytes)
    {
        const QString path = dir.filePath(QStringLiteral("settings.ini"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        return path;
    }
    // Yields "(missing)" for a file that cannot be opened, so comparisons fail readably instead of
    // throwing.
    QByteArray read(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
    }

    QTemporaryDir dir;
};

TEST_F(IniFileTest, ReadingRules)
{
    // Whitespace around section names, names and values is trimmed, and comment lines starting
    // with ";" are skipped.
    IniFile ini(write("\xEF\xBB\xBF"
                      "Left=1\r\n" // before the first section: ignored
                      "; a remark\n"
                      "\t[ Settings ]  \r"
                      "  Width = 0x2A0 \r\n"
                      "Height=$1F\n"
                      "width=999\n" // the same name in other case: the first one counts
                      "Flag\n"      // no "=": an entry without a value
                      "Name =  two words \n"
                      "Empty=\n"
                      "\n"
                      "[settings]\n" // the same section again
                      "Top=-12\n"
                      "[Other]\n"
                      "Top=5\n"));
    ini.load();
    const QString s = QStringLiteral("SETTINGS");
    EXPECT_FALSE(ini.contains(s, "Left"));
    EXPECT_EQ(ini.readInteger(s, "Width"), 672);
    EXPECT_EQ(ini.readInteger(s, "height"), 31);
    EXPECT_TRUE(ini.contains(s, "Flag"));
    EXPECT_EQ(ini.readString(s, "Flag"), "");
    EXPECT_EQ(ini.readString(s, "Name"), "two words");
    EXPECT_TRUE(ini.contains(s, "Empty"));
    EXPECT_EQ(ini.readInteger(s, "Top"), -12);
    EXPECT_EQ(ini.readInteger("other", "Top"), 5);
    EXPECT_EQ(ini.readString(s, "Missing", "fallback"), "fallback");
}

TEST_F(IniFileTest, Integers)
{
    const struct
    {
        const char* text;
        int value;
    } cases[] = {
        {"672", 672},      {"-5", -5},         {"+7", 7},         {"0x2A0", 672}, {"0X2a0", 672}, {"$2A0", 672},
        {"$FFFFFFFF", -1}, {"0x", 0},          {"$", 0},          {"12abc", 0},   {"", 0},        {"1.5", 0},
        {"0x1G", 0},       {"99999999999", 0}, {"$123456789", 0}, {"-", 0},
    };
    // 0x2A0 and $2A0 are both 2×256 + 10×16 = 672. Overflowing text such as 99999999999 falls back
    // to 0 rather than wrapping, while $FFFFFFFF, which fits 32 bits, reads as -1.
    for (const auto& c : cases)
        EXPECT_EQ(IniFile::toInteger(QString::fromLatin1(c.text), 0), c.value) << c.text;
}

TEST_F(IniFileTest, RefusesFilesThatAreNotUtf8)
{
    // Each file must throw from load; the second is valid except for one byte inside a value.
    for (const QByteArray& bytes : {QByteArray("\xFF\xFE[\0S\0]\0", 8), QByteArray("[Settings]\nName=caf\xE9\n")}) {
        IniFile ini(write(bytes));
        EXPECT_THROW(ini.load(), Exception);
    }
}

TEST_F(IniFileTest, WritesSectionsAndEntriesInFirstWrittenOrder)
{
    IniFile ini(write("[Settings]\nB=1\nflag\n"));
    ini.load();
    ini.writeString("Settings", "A", "x");
    ini.writeString("settings", "b", "2");
    ini.writeInteger("Other", "N", -3);
    ini.save();
    // The entry B keeps its first place and spelling although written as "b"; the section Other,
    // first written after Settings, comes after it.
    EXPECT_EQ(read(ini.fileName()),
              QByteArray("\xEF\xBB\xBF[Settings]\r\nB=2\r\nflag\r\nA=x\r\n\r\n[Other]\r\nN=-3\r\n\r\n"));
}

TEST_F(IniFileTest, AFileThatCannotBeWrittenIsReportedEachTime)
{
    // A folder in the file's place refuses the write whoever runs the test.
    const QString path = dir.filePath(QStringLiteral("settings.ini"));
    ASSERT_TRUE(QDir().mkdir(path));
    // Settings takes the folder with a trailing slash and, as the expected message shows, works on
    // settings.ini inside it.
    Settings settings(dir.path() + QLatin1Char('/'));
    // Two attempts, because the second save must throw as well and not be silently skipped after
    // the first failure.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            settings.saveEngine(PdfEngine::Pdfium);
            FAIL() << "no error";
        } catch (const Exception& error) {
            // Only the start of the message is fixed; the text after the quoted path is left open.
            EXPECT_TRUE(error.message().startsWith(QStringLiteral("Cannot create file \"%1\". ").arg(path)))
                << qPrintable(error.message());
        }
    }
    EXPECT_TRUE(settings.usesPdfium()) << "the new value stays in memory";
}

TEST_F(IniFileTest, SettingsFileThatCannotBeDecodedIsDeletedAtStart)
{
    // The same bytes that make IniFile::load throw in the test above.
    const QString path = write("\xFF\xFE[\0S\0]\0");
    Settings settings(dir.path() + QLatin1Char('/'));
    // open deletes the file that cannot be decoded instead of throwing, and the defaults apply, so
    // usesPdfium is false.
    settings.open();
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_FALSE(settings.usesPdfium());
    settings.saveWordWrap(false);
    // The save creates a new file holding only the one entry written since.
    EXPECT_EQ(read(path), QByteArray("\xEF\xBB\xBF[Settings]\r\nWordWrap=OFF\r\n\r\n"));
}

// A FIFO in the settings file's place is no settings file: it is dropped like one that cannot be read, at once
// rather than after a writer that never comes.
TEST_F(IniFileTest, AFifoInTheSettingsFilesPlaceIsDroppedAtStart)
{
    const QString path = dir.filePath(QStringLiteral("settings.ini"));
    // mkfifo returns 0 on success, after which the path names a FIFO rather than a regular file.
    ASSERT_EQ(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    Settings settings(dir.path() + QLatin1Char('/'));
    settings.open();
    EXPECT_FALSE(QFile::exists(path));
    settings.saveWordWrap(false);
    // With the FIFO gone the path is free, so the save writes a regular file in the usual layout.
    EXPECT_EQ(read(path), QByteArray("\xEF\xBB\xBF[Settings]\r\nWordWrap=OFF\r\n\r\n"));
}

TEST_F(IniFileTest, SettingsUseExactWords)
{
    // Each row is a whole settings file and the four results Settings must report for it.
    const struct
    {
        const char* file;
        bool pdfium;
        bool wrapOff;
        bool maximized;
        bool positioned;
    } cases[] = {
        {"[Settings]\nEngine=PDFium\nWordWrap=OFF\nWindowState=Maximized\nLeft=1\nTop=2\n", true, true, true, true},
        {"[Settings]\nEngine=pdfium\nWordWrap=off\nWindowState=maximized\nLeft=1\n", false, false, false, false},
        {"[Settings]\nengine=PDFium\nTop=4\n", true, false, false, false},
    };
    // Every row overwrites the same file and builds a new Settings, so nothing carries over from
    // the row before.
    for (const auto& c : cases) {
        write(c.file);
        Settings settings(dir.path() + QLatin1Char('/'));
        settings.open();
        // Values compare case-sensitively: PDFium, OFF and Maximized are recognized but pdfium,
        // off and maximized are not, while the key written as engine still selects PDFium.
        EXPECT_EQ(settings.usesPdfium(), c.pdfium) << c.file;
        EXPECT_EQ(settings.isWordWrapOff(), c.wrapOff) << c.file;
        EXPECT_EQ(settings.geometry().maximized, c.maximized) << c.file;
        // A position needs both Left and Top: the second row has only Left and the third only Top,
        // so neither is positioned.
        EXPECT_EQ(settings.geometry().position.has_value(), c.positioned) << c.file;
    }
}

} // namespace
