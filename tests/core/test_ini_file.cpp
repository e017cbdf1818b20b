#include "core/IniFile.h"
#include "core/Settings.h"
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
    QString write(const QByteArray& bytes)
    {
        const QString path = dir.filePath(QStringLiteral("settings.ini"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        return path;
    }
    QByteArray read(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
    }

    void expectLeftAlone(mode_t type, const QByteArray& content);

    QTemporaryDir dir;
};

TEST_F(IniFileTest, ReadingRules)
{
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
    for (const auto& c : cases)
        EXPECT_EQ(IniFile::toInteger(QString::fromLatin1(c.text), 0), c.value) << c.text;
}

TEST_F(IniFileTest, RefusesFilesThatAreNotUtf8)
{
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
    EXPECT_EQ(read(ini.fileName()),
              QByteArray("\xEF\xBB\xBF[Settings]\r\nB=2\r\nflag\r\nA=x\r\n\r\n[Other]\r\nN=-3\r\n\r\n"));
}

TEST_F(IniFileTest, AFileThatCannotBeWrittenIsReportedEachTime)
{
    // A folder in the file's place refuses the write whoever runs the test.
    const QString path = dir.filePath(QStringLiteral("settings.ini"));
    ASSERT_TRUE(QDir().mkdir(path));
    Settings settings(dir.path() + QLatin1Char('/'));
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            settings.saveEngine(PdfEngine::Pdfium);
            FAIL() << "no error";
        } catch (const Exception& error) {
            EXPECT_TRUE(error.message().startsWith(QStringLiteral("Cannot create file \"%1\". ").arg(path)))
                << qPrintable(error.message());
        }
    }
    EXPECT_TRUE(settings.usesPdfium()) << "the new value stays in memory";
}

TEST_F(IniFileTest, SettingsFileThatCannotBeDecodedIsDeletedAtStart)
{
    const QString path = write("\xFF\xFE[\0S\0]\0");
    Settings settings(dir.path() + QLatin1Char('/'));
    settings.open();
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_FALSE(settings.usesPdfium());
    settings.saveWordWrap(false);
    EXPECT_EQ(read(path), QByteArray("\xEF\xBB\xBF[Settings]\r\nWordWrap=OFF\r\n\r\n"));
}

// A settings file that cannot be read at all is not known to be damaged: it stays as it is, byte for byte, and
// the settings live in memory for the run. A FIFO is refused at once rather than after a writer that never
// comes.
void IniFileTest::expectLeftAlone(mode_t type, const QByteArray& content)
{
    const QString path = dir.filePath(QStringLiteral("settings.ini"));
    struct stat before = {};
    ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &before), 0);
    Settings settings(dir.path() + QLatin1Char('/'));
    try {
        settings.open();
        ADD_FAILURE() << "no error";
    } catch (const Exception& error) {
        EXPECT_TRUE(error.message().startsWith(QStringLiteral("Cannot read file \"%1\". ").arg(path)))
            << qPrintable(error.message());
    }
    EXPECT_FALSE(settings.usesPdfium()) << "the defaults";
    EXPECT_NO_THROW(settings.saveWordWrap(false));
    EXPECT_NO_THROW(settings.saveEngine(PdfEngine::Pdfium));
    EXPECT_TRUE(settings.isWordWrapOff() && settings.usesPdfium()) << "changes stay in memory";

    struct stat after = {};
    ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &after), 0);
    EXPECT_EQ(after.st_mode & S_IFMT, type);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_ino, before.st_ino);
    if (type == S_IFREG) {
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0600), 0);
        EXPECT_EQ(read(path), content);
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{QStringLiteral("settings.ini")})
        << "no file written beside it";
}

TEST_F(IniFileTest, ASettingsFileThatCannotBeReadIsLeftAlone)
{
    const QString path = dir.filePath(QStringLiteral("settings.ini"));
    {
        SCOPED_TRACE("FIFO");
        ASSERT_EQ(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        expectLeftAlone(S_IFIFO, {});
        ASSERT_TRUE(QFile::remove(path));
    }
    {
        SCOPED_TRACE("folder");
        ASSERT_TRUE(QDir().mkdir(path));
        expectLeftAlone(S_IFDIR, {});
    }
}

TEST_F(IniFileTest, ASettingsFileWithoutReadPermissionIsLeftAlone)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads files whatever their permission bits say";
    const QByteArray content("\xEF\xBB\xBF[Settings]\r\nEngine=PDFium\r\n\r\n");
    ASSERT_EQ(::chmod(QFile::encodeName(write(content)).constData(), 0200), 0);
    expectLeftAlone(S_IFREG, content);
}

// The settings file is the user's alone, whatever the umask, an older file with a wider mode included.
TEST_F(IniFileTest, TheSettingsFileIsForTheUserAlone)
{
    const mode_t oldMask = ::umask(0);
    const QString path = dir.filePath(QStringLiteral("settings.ini"));
    auto modeOf = [&] {
        struct stat status = {};
        return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777 : mode_t(-1);
    };
    Settings settings(dir.path() + QLatin1Char('/'));
    settings.open();
    settings.saveWordWrap(false);
    EXPECT_EQ(modeOf(), mode_t(0600));
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0644), 0);
    settings.saveEngine(PdfEngine::Pdfium);
    EXPECT_EQ(modeOf(), mode_t(0600));
    EXPECT_EQ(read(path), QByteArray("\xEF\xBB\xBF[Settings]\r\nWordWrap=OFF\r\nEngine=PDFium\r\n\r\n"));
    ::umask(oldMask);
}

TEST_F(IniFileTest, SettingsUseExactWords)
{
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
    for (const auto& c : cases) {
        write(c.file);
        Settings settings(dir.path() + QLatin1Char('/'));
        settings.open();
        EXPECT_EQ(settings.usesPdfium(), c.pdfium) << c.file;
        EXPECT_EQ(settings.isWordWrapOff(), c.wrapOff) << c.file;
        EXPECT_EQ(settings.geometry().maximized, c.maximized) << c.file;
        EXPECT_EQ(settings.geometry().position.has_value(), c.positioned) << c.file;
    }
}

} // namespace
