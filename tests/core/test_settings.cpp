/*
 * Checks how Settings reads, rewrites and refuses its settings.ini in a fresh temporary folder.
 * Each test lays down the file, or a folder or FIFO in its place, constructs Settings on that
 * folder, calls open() and then the save methods. It then inspects both the in-memory values and
 * the bytes or metadata left on disk. Failures surface as Exception with a message that starts
 * with the action and the quoted path. A save writes a UTF-8 mark, a [Settings] section with CR LF
 * breaks and a closing blank line, with mode 0600.
 */
#include "core/Settings.h"
#include "platform/Exception.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The settings file of the program: what it reads, writes and leaves alone.
class SettingsTest : public ::testing::Test
{
protected:
    // Replaces settings.ini with the given bytes and returns its path. It uses EXPECT rather than
    // ASSERT because a gtest ASSERT can only return from a void function.
    QString write(const QByteArray& bytes)
    {
        const QString path = dir.filePath(QStringLiteral("settings.ini"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        return path;
    }
    // Gives "(missing)" when the file cannot be opened, so a comparison against real content fails
    // with a readable value instead of matching an empty array.
    QByteArray read(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
    }

    void expectLeftAlone(mode_t type, const QByteArray& content);

    // Each test gets its own folder, removed with everything in it when the fixture is destroyed.
    QTemporaryDir dir;
};

TEST_F(SettingsTest, AFileThatCannotBeWrittenIsReportedEachTime)
{
    // A folder in the file's place refuses the write whoever runs the test.
    const QString path = dir.filePath(QStringLiteral("settings.ini"));
    ASSERT_TRUE(QDir().mkdir(path));
    // The constructor takes the folder with a trailing slash, and settings.ini lives directly
    // inside it.
    Settings settings(dir.path() + QLatin1Char('/'));
    // Two rounds show the failure is thrown on every save, not only on the first.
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

TEST_F(SettingsTest, SettingsFileThatCannotBeDecodedIsDeletedAtStart)
{
    // These bytes are not valid UTF-8, so open() cannot decode them and must treat the file as
    // damaged.
    const QString path = write("\xFF\xFE[\0S\0]\0");
    Settings settings(dir.path() + QLatin1Char('/'));
    settings.open();
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_FALSE(settings.usesPdfium());
    // The first save after the deletion writes a whole new file holding only the value just saved,
    // not the defaults.
    settings.saveWordWrap(false);
    EXPECT_EQ(read(path), QByteArray("\xEF\xBB\xBF[Settings]\r\nWordWrap=OFF\r\n\r\n"));
}

// A settings file that cannot be read at all is not known to be damaged: it stays as it is, byte for byte, and
// the settings live in memory for the run. A FIFO is refused at once rather than after a writer that never
// comes.
void SettingsTest::expectLeftAlone(mode_t type, const QByteArray& content)
{
    const QString path = dir.filePath(QStringLiteral("settings.ini"));
    struct stat before = {};
    // lstat rather than stat, so the entry itself is measured and not what it might point to. Mode
    // and inode are compared afterwards to show the same entry is still in place.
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
    // Saving after a failed open must neither throw nor write anything, which the checks below
    // confirm.
    EXPECT_NO_THROW(settings.saveWordWrap(false));
    EXPECT_NO_THROW(settings.saveEngine(PdfEngine::Pdfium));
    EXPECT_TRUE(settings.isWordWrapOff() && settings.usesPdfium()) << "changes stay in memory";

    struct stat after = {};
    ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &after), 0);
    EXPECT_EQ(after.st_mode & S_IFMT, type);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_ino, before.st_ino);
    if (type == S_IFREG) {
        // The caller set 0200, so the mode is widened only to read the content back, after the
        // mode has already been compared.
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0600), 0);
        EXPECT_EQ(read(path), content);
    }
    // System and Hidden make the listing include FIFOs, sockets and dot-files, so any temporary
    // file left by a save would show up.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{QStringLiteral("settings.ini")})
        << "no file written beside it";
}

TEST_F(SettingsTest, ASettingsFileThatCannotBeReadIsLeftAlone)
{
    const QString path = dir.filePath(QStringLiteral("settings.ini"));
    {
        SCOPED_TRACE("FIFO");
        ASSERT_EQ(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        expectLeftAlone(S_IFIFO, {});
        // The FIFO is removed so the folder case can take the same name.
        ASSERT_TRUE(QFile::remove(path));
    }
    {
        SCOPED_TRACE("folder");
        ASSERT_TRUE(QDir().mkdir(path));
        expectLeftAlone(S_IFDIR, {});
    }
}

TEST_F(SettingsTest, ASettingsFileWithoutReadPermissionIsLeftAlone)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads files whatever their permission bits say";
    const QByteArray content("\xEF\xBB\xBF[Settings]\r\nEngine=PDFium\r\n\r\n");
    // Mode 0200 lets the owner write the file but not read it.
    ASSERT_EQ(::chmod(QFile::encodeName(write(content)).constData(), 0200), 0);
    expectLeftAlone(S_IFREG, content);
}

// The settings file is the user's alone, whatever the umask, an older file with a wider mode included.
TEST_F(SettingsTest, TheSettingsFileIsForTheUserAlone)
{
    // With a zero umask nothing narrows the mode the file is created with, so 0600 must come from
    // Settings itself.
    const mode_t oldMask = ::umask(0);
    const QString path = dir.filePath(QStringLiteral("settings.ini"));
    auto modeOf = [&] {
        struct stat status = {};
        // A missing file yields mode_t(-1), which never equals 0600.
        return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777 : mode_t(-1);
    };
    Settings settings(dir.path() + QLatin1Char('/'));
    settings.open();
    settings.saveWordWrap(false);
    EXPECT_EQ(modeOf(), mode_t(0600));
    // Widening the mode between saves shows that each save sets 0600 again rather than keeping the
    // file's old mode.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0644), 0);
    settings.saveEngine(PdfEngine::Pdfium);
    EXPECT_EQ(modeOf(), mode_t(0600));
    // The second save keeps the earlier WordWrap value and writes Engine after it.
    EXPECT_EQ(read(path), QByteArray("\xEF\xBB\xBF[Settings]\r\nWordWrap=OFF\r\nEngine=PDFium\r\n\r\n"));
    ::umask(oldMask);
}

TEST_F(SettingsTest, SettingsUseExactWords)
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
    // Values match only in their exact case, while the key engine in lower case is still read.
    // Left alone or Top alone gives no position.
    for (const auto& c : cases) {
        // write() truncates, so each case reads only its own file.
        write(c.file);
        Settings settings(dir.path() + QLatin1Char('/'));
        settings.open();
        EXPECT_EQ(settings.usesPdfium(), c.pdfium) << c.file;
        EXPECT_EQ(settings.isWordWrapOff(), c.wrapOff) << c.file;
        EXPECT_EQ(settings.geometry().maximized, c.maximized) << c.file;
        EXPECT_EQ(settings.geometry().position.has_value(), c.positioned) << c.file;
    }
}

// The choices of Convert to Text Files come back as they were saved; a file without them, or with words the
// program does not write, gives the defaults.
TEST_F(SettingsTest, TextFileChoicesComeBack)
{
    // These lower-case words are not the ones the program writes, so all three choices fall back
    // to their defaults.
    write("[Settings]\nTextFilesPlace=folder\nTextFilesExisting=replace\nTextFilesFormat=windows\n");
    Settings settings(dir.path() + QLatin1Char('/'));
    settings.open();
    const TextFileChoices defaults = settings.textFileChoices();
    EXPECT_EQ(defaults.place, TextFileChoices::Place::BesideEachPdf);
    EXPECT_EQ(defaults.existingFile, TextFileChoices::ExistingFile::Skip);
    EXPECT_EQ(defaults.format, TextFileFormat::Linux);

    for (const auto existing : {TextFileChoices::ExistingFile::Replace, TextFileChoices::ExistingFile::KeepBoth}) {
        // A folder with a space and a non-ASCII letter checks that the path comes back from the
        // file unchanged.
        const TextFileChoices chosen{TextFileChoices::Place::InFolder, QStringLiteral("/home/user/Texte für mich"),
                                     existing, TextFileFormat::Windows};
        settings.saveTextFileChoices(chosen);
        // A second Settings reads the file afresh, so the values come from disk and not from the
        // first object's memory.
        Settings reread(dir.path() + QLatin1Char('/'));
        reread.open();
        const TextFileChoices back = reread.textFileChoices();
        EXPECT_EQ(back.place, chosen.place);
        EXPECT_EQ(back.folder, chosen.folder);
        EXPECT_EQ(back.existingFile, chosen.existingFile);
        EXPECT_EQ(back.format, chosen.format);
    }
}

} // namespace
