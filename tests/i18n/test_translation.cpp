/*
 * Unit tests of the translation loader run against a temporary program folder. They cover which
 * files are listed, which file start-up picks from LanguageCodes.csv or a given name, how that
 * table is decoded, how a key finds its line, how locale names map to Windows language
 * identifiers, how the language choice is stored in the settings file, and how placeholders are
 * filled. LanguageFolderTest fixes the user's language at 1031 for each case and clears the source
 * afterwards, so no choice depends on the machine running the tests.
 */
#include "core/IniFile.h"
#include "core/LanguageChoice.h"
#include "i18n/Translation.h"
#include "i18n/UserLanguage.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QSysInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A text in UTF-16 of the given byte order, behind its byte-order mark.
QByteArray utf16WithMark(const QString& text, QSysInfo::Endian order)
{
    QByteArray bytes = order == QSysInfo::LittleEndian ? QByteArray("\xFF\xFE") : QByteArray("\xFE\xFF");
    for (const QChar c : text) {
        // Each UTF-16 code unit is split into its low and high byte; little endian writes the low
        // byte first.
        const char low = static_cast<char>(c.unicode() & 0xFF);
        const char high = static_cast<char>(c.unicode() >> 8);
        bytes.append(order == QSysInfo::LittleEndian ? low : high);
        bytes.append(order == QSysInfo::LittleEndian ? high : low);
    }
    return bytes;
}

// A program folder in a temporary directory, with the language files a case needs.
class LanguageFolderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // 1031 is the identifier that languageIdForLocaleName gives for de-DE.
        setUserInterfaceLanguageSource([] { return quint16(1031); });
    }
    void TearDown() override { setUserInterfaceLanguageSource({}); }

    QString languages() const { return dir.filePath(QStringLiteral("Languages")); }
    ProgramFolder program() const { return ProgramFolder(dir.filePath(QStringLiteral("quillory"))); }

    void write(const QString& name, const QByteArray& bytes)
    {
        QDir().mkpath(languages());
        QFile file(languages() + QLatin1Char('/') + name);
        // Truncate makes a rewrite of the same name inside a loop replace the earlier content.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    QTemporaryDir dir;
};

TEST_F(LanguageFolderTest, WithoutTheFolderEveryKeyStaysEnglish)
{
    // With no Languages folder at all, the folder path is still reported, nothing is listed or
    // loaded, and keys come back unchanged.
    loadLanguageFile(QString(), program());
    EXPECT_EQ(languageFolder(), languages());
    EXPECT_TRUE(languageFileList().isEmpty());
    EXPECT_TRUE(languageFile().isEmpty());
    EXPECT_EQ(translate("Send"), "Send");
}

TEST_F(LanguageFolderTest, ListsEveryFileEndingInLangTxt)
{
    for (const char* name :
         {"German.lang.txt", "Germanlang.txt", ".hidden.lang.txt", "lang.txt", "notes.txt", "German.lang.txt.bak"})
        write(QString::fromUtf8(name), "{Send}x\n");
    QDir(languages()).mkdir(QStringLiteral("Folder.lang.txt"));
    loadLanguageFile(QString(), program());
    const QStringList listed = languageFileList();
    // Names ending in "lang.txt" are listed, with or without a dot before it, including hidden
    // names and the bare name. The .bak and .txt names are not listed, and neither is the
    // directory. The size check rules out duplicates.
    EXPECT_EQ(QSet<QString>(listed.begin(), listed.end()),
              (QSet<QString>{"German.lang.txt", "Germanlang.txt", ".hidden.lang.txt", "lang.txt"}));
    EXPECT_EQ(listed.size(), 4);
}

// Which file start-up loads for the user's language 1031, from the table and the files in the folder.
TEST_F(LanguageFolderTest, ChoosesTheFileByTheLanguageTable)
{
    // From the cases: the first table line with the identifier decides, even when its file is
    // missing. The identifier is compared as text, and the file name is compared ignoring case
    // only in A to Z. The table is decoded by its byte-order mark, or as Windows-1252 without one.
    // A non-blank given name replaces the table and is used untrimmed.
    const struct
    {
        const char* what;
        QByteArray table; // empty: no table at all
        QStringList files;
        const char* fileName; // the name handed to loadLanguageFile
        const char* loaded;   // the file loaded, empty for none
        const char* languageName;
    } cases[] = {
        {"no table", {}, {"German.lang.txt"}, "", "", ""},
        {"blanks around both fields, other case of A-Z",
         "LANGID,File\r\n \t1031 ,  german.LANG.TXT  \r\n",
         {"German.lang.txt"},
         "",
         "German.lang.txt",
         "German"},
        {"first line with the identifier decides",
         "1031,Missing.lang.txt\n1031,German.lang.txt\n",
         {"German.lang.txt"},
         "",
         "",
         ""},
        {"further commas belong to the file name",
         "1031,a,b.lang.txt\n",
         {"a,b.lang.txt", "a.lang.txt"},
         "",
         "a,b.lang.txt",
         "a,b"},
        {"blank lines, remarks and other identifiers are passed over; CR alone ends a line",
         "\n\nremark without comma\n1036,French.lang.txt\r1031,German.lang.txt",
         {"French.lang.txt", "German.lang.txt"},
         "",
         "German.lang.txt",
         "German"},
        {"the identifier is compared as text",
         "01031,German.lang.txt\n1031.0,German.lang.txt\n",
         {"German.lang.txt"},
         "",
         "",
         ""},
        {"only A to Z are folded",
         "\xEF\xBB\xBF"
         "1031,\xC3\x87"
         "eviri.lang.txt\n",
         {"\xC3\xA7"
          "eviri.lang.txt"},
         "",
         "",
         ""},
        {"UTF-8 with byte-order mark",
         "\xEF\xBB\xBF"
         "1031,\xC3\x87"
         "eviri.lang.txt\n",
         {"\xC3\x87"
          "eviri.lang.txt"},
         "",
         "\xC3\x87"
         "eviri.lang.txt",
         "\xC3\x87"
         "eviri"},
        {"UTF-16 little endian",
         utf16WithMark(QStringLiteral("1031,D.lang.txt"), QSysInfo::LittleEndian),
         {"D.lang.txt"},
         "",
         "D.lang.txt",
         "D"},
        {"UTF-16 big endian",
         utf16WithMark(QStringLiteral("1031,D.lang.txt"), QSysInfo::BigEndian),
         {"D.lang.txt"},
         "",
         "D.lang.txt",
         "D"},
        {"without byte-order mark the table is Windows-1252",
         "1031,Fran\xE7"
         "ais \x80.lang.txt\r\n",
         {"Fran\xC3\xA7"
          "ais \xE2\x82\xAC.lang.txt"},
         "",
         "Fran\xC3\xA7"
         "ais \xE2\x82\xAC.lang.txt",
         "Fran\xC3\xA7"
         "ais \xE2\x82\xAC"},
        {"a directory named like a language file is no file", "1031,Folder.lang.txt\n", {}, "", "", ""},
        {"a named file takes the table's place",
         "1031,German.lang.txt\n",
         {"German.lang.txt", "French.lang.txt"},
         "French.lang.txt",
         "French.lang.txt",
         "French"},
        {"a named file is used untrimmed", "1031,German.lang.txt\n", {"French.lang.txt"}, " French.lang.txt", "", ""},
        {"a blank name lets the table decide",
         "1031,German.lang.txt\n",
         {"German.lang.txt"},
         " \t",
         "German.lang.txt",
         "German"},
        {"a named file that is not in the folder",
         "1031,German.lang.txt\n",
         {"German.lang.txt"},
         "English.lang.txt",
         "",
         ""},
        {"a name ending in lang.txt without the dot", {}, {"Germanlang.txt"}, "Germanlang.txt", "Germanlang.txt", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an empty folder. The directory named like a language file is made
        // again every time.
        QDir(languages()).removeRecursively();
        QDir().mkpath(languages() + QStringLiteral("/Folder.lang.txt"));
        if (!c.table.isEmpty())
            write(QStringLiteral("LanguageCodes.csv"), c.table);
        for (const QString& name : c.files)
            write(name, "{Send}Senden\n");
        loadLanguageFile(QString::fromUtf8(c.fileName), program());
        const QString loaded = QString::fromUtf8(c.loaded);
        EXPECT_EQ(languageFile(), loaded.isEmpty() ? QString() : languages() + QLatin1Char('/') + loaded);
        // The language name is the file name without ".lang.txt", so "a,b.lang.txt" gives "a,b". A
        // file without the dot before lang.txt gives an empty name.
        EXPECT_EQ(languageName(), QString::fromUtf8(c.languageName));
        EXPECT_EQ(translate("Send"), loaded.isEmpty() ? "Send" : "Senden");
    }
}

// The line rule of both lookups on the lines of one language file.
TEST_F(LanguageFolderTest, LooksUpTheFirstLineThatBeginsWithTheBracedKey)
{
    // The key must open the line with its braces, matching case exactly, and the first such line
    // wins. When that first wording is empty, translate falls back to the key, while
    // translateFromLines returns the empty wording.
    const struct
    {
        const char* what;
        QByteArray file;
        const char* key;
        const char* translated; // translate
        const char* fromList;   // translateFromLines
    } cases[] = {
        {"a plain line", "{Send}Senden\n", "Send", "Senden", "Senden"},
        {"a blank before the brace", " {Send}Senden\n", "Send", "Send", "Send"},
        {"keys differ in case", "{send}senden\n", "Send", "Send", "Send"},
        {"a longer key that begins alike", "{Sender}Absender\n", "Send", "Send", "Send"},
        {"the upper of two lines wins", "{Send}Erste\n{Send}Zweite\n", "Send", "Erste", "Erste"},
        {"an empty upper line still decides", "{Send}\r\n{Send}Zweite\r\n", "Send", "Send", ""},
        {"blanks around the translation are kept", "{Send}  Senden \t\n", "Send", "  Senden \t", "  Senden \t"},
        {"a byte-order mark before the first line", "\xEF\xBB\xBF{Send}Senden", "Send", "Senden", "Senden"},
        {"CR alone ends a line", "{Yes}Ja\r{Send}Senden\r", "Send", "Senden", "Senden"},
        {"placeholders stay for the caller",
         "{About %s}\xC3\x9C"
         "ber %s\n",
         "About %s",
         "\xC3\x9C"
         "ber %s",
         "\xC3\x9C"
         "ber %s"},
        {"no line for the key", "; remark\n\n{Other}x\n", "Send", "Send", "Send"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        write(QStringLiteral("Test.lang.txt"), c.file);
        loadLanguageFile(QStringLiteral("Test.lang.txt"), program());
        ASSERT_FALSE(languageFile().isEmpty());
        const QString key = QString::fromUtf8(c.key);
        EXPECT_EQ(translate(key), QString::fromUtf8(c.translated));
        EXPECT_EQ(translateFromLines(key, languageLines()), QString::fromUtf8(c.fromList));
    }
    // With no lines at all, the key itself comes back.
    EXPECT_EQ(translateFromLines("Send", {}), "Send");
}

TEST(UserLanguageTest, MapsLocaleNamesToWindowsLanguageIdentifiers)
{
    const struct
    {
        const char* name;
        quint16 id;
    } cases[] = {
        {"en-US", 1033},      {"de-DE", 1031}, {"de_AT.UTF-8", 3079}, {"de-BE", 1031},      {"DE-ch", 2055},
        {"fr-CA", 3084},      {"es", 3082},    {"es-419", 22538},     {"pt", 1046},         {"pt-PT", 2070},
        {"tr-TR", 1055},      {"it-CH", 2064}, {"zh-Hant-TW", 1028},  {"zh-Hans-CN", 2052}, {"zh-Hant-XX", 1028},
        {"sr-Latn-RS", 9242}, {"xx-YY", 1033}, {"C", 1033},           {"", 1033},
    };
    for (const auto& c : cases)
        EXPECT_EQ(languageIdForLocaleName(QString::fromUtf8(c.name)), c.id) << c.name;
}

TEST(LanguageChoiceTest, TheChoiceIsAnEntryOfTheSettingsFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("settings.ini"));
    {
        // The inner scope ends this IniFile before the file is read again.
        IniFile file(path);
        file.load();
        EXPECT_EQ(readLanguageChoice(file), "");
        file.writeString("Settings", "Engine", "PDFium");
        writeLanguageChoice(file, "French.lang.txt");
        file.save();
    }
    IniFile reread(path);
    reread.load();
    EXPECT_EQ(readLanguageChoice(reread), "French.lang.txt");
    EXPECT_EQ(reread.readString("Settings", "Engine"), "PDFium");
    // The choice is stored as Language in the Settings section after the entries already there,
    // with CRLF line ends, and other entries survive the save.
    EXPECT_TRUE(reread.toBytes().contains("[Settings]\r\nEngine=PDFium\r\nLanguage=French.lang.txt\r\n"));
}

// Values go where the translation put the placeholders, in order; a value that holds a placeholder is shown as
// it is, and placeholders beyond the values stay.
TEST(PlaceholderTest, FillsThePlaceholdersInOrderAndNeverWhatWasFilledIn)
{
    const struct
    {
        const char* text;
        const char* placeholder;
        QStringList values;
        const char* filled;
    } cases[] = {
        {"%d of %d", "%d", {"3", "17"}, "3 of 17"},
        {"Loading %s...", "%s", {"/tmp/%s %d.pdf"}, "Loading /tmp/%s %d.pdf..."},
        {"%s wird geladen...", "%s", {"a.pdf"}, "a.pdf wird geladen..."},
        {"%d of %d", "%d", {"3"}, "3 of %d"},
        {"No placeholder", "%s", {"x"}, "No placeholder"},
    };
    // The placeholder sign is passed in, so only that one kind is replaced, from left to right.
    // Values left over when the text has no more placeholders are ignored.
    for (const auto& c : cases)
        EXPECT_EQ(fillPlaceholders(QString::fromUtf8(c.text), QLatin1String(c.placeholder), c.values), c.filled)
            << c.text;
}

} // namespace
