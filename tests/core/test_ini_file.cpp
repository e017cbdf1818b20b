/*
 * Exercises IniFile on files written into a temporary folder. It covers which lines load and how
 * names match, how integers in decimal and hex forms are parsed, that bytes which are not UTF-8
 * make load throw Exception, and how save lays out sections and entries. Section and entry names
 * match in any letter case, and the first entry of a name wins.
 */
#include "core/IniFile.h"
#include "platform/Exception.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class IniFileTest : public ::testing::Test
{
protected:
    // Replaces settings.ini with exactly these bytes and returns its path; the QFile closes at the
    // end of scope, so the bytes are on disk before IniFile opens the path.
    QString write(const QByteArray& bytes)
    {
        const QString path = dir.filePath(QStringLiteral("settings.ini"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        return path;
    }
    // Returns "(missing)" instead of throwing when the file cannot be opened, so a failed
    // comparison still shows a readable value.
    QByteArray read(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
    }

    QTemporaryDir dir;
};

TEST_F(IniFileTest, ReadingRules)
{
    // Lines before the first section are dropped, and a repeated section in any case adds to the
    // first one. Names and values are trimmed of surrounding whitespace, so Name reads as "two
    // words".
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
    // The fallback 0 comes back for every unparsable row. $FFFFFFFF fits 32 bits and reads as -1,
    // while 99999999999 and the nine-digit $123456789 do not fit and give 0.
    for (const auto& c : cases)
        EXPECT_EQ(IniFile::toInteger(QString::fromLatin1(c.text), 0), c.value) << c.text;
}

TEST_F(IniFileTest, RefusesFilesThatAreNotUtf8)
{
    // Neither 0xFF nor a lone 0xE9 before a newline can occur in UTF-8; the second file is valid
    // up to one byte inside a value, so checking only the start would not reject it.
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
    // save writes a UTF-8 byte-order mark, CRLF line ends and a blank line after each section. A
    // rewritten entry keeps its place and first spelling (B=2), new entries follow in write order,
    // and the valueless flag survives.
    EXPECT_EQ(read(ini.fileName()),
              QByteArray("\xEF\xBB\xBF[Settings]\r\nB=2\r\nflag\r\nA=x\r\n\r\n[Other]\r\nN=-3\r\n\r\n"));
}

} // namespace
