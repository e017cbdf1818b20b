#include "platform/AtomicFile.h"
#include "platform/Exception.h"
#include "platform/FileNames.h"
#include "platform/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

QByteArray contentOf(const QString& path)
{
    try {
        return readRegularFile(path);
    } catch (const Exception&) {
        return "(missing)";
    }
}

mode_t modeOf(const QString& path)
{
    struct stat status = {};
    return ::stat(encodeFileName(path).constData(), &status) == 0 ? status.st_mode & 07777 : mode_t(-1);
}

// Every entry of the folder, hidden ones too: a file's temporary file must not stay behind.
QStringList entriesOf(const QTemporaryDir& dir)
{
    return QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// A new file appears only at the commit, with its whole content and the mode the umask leaves; a file that is
// replaced keeps its content until then, and its mode afterwards.
TEST(AtomicFileTest, TheFileChangesOnlyAtTheCommit)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("text.txt"));
    const mode_t umaskBefore = ::umask(027);
    {
        AtomicFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // More than the buffer holds, so that the system has part of it before the commit.
        const QByteArray content = QByteArray(200000, 'a') + "end";
        ASSERT_EQ(file.write(content), content.size());
        EXPECT_EQ(contentOf(path), "(missing)");
        ASSERT_TRUE(file.commit()) << file.error();
        EXPECT_EQ(contentOf(path), content);
        EXPECT_EQ(modeOf(path), mode_t(0640));
    }
    ::umask(umaskBefore);
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0604), 0);
    {
        AtomicFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write("new"), 3);
        EXPECT_EQ(contentOf(path).size(), 200003);
        EXPECT_EQ(entriesOf(dir).size(), 2);
        ASSERT_TRUE(file.commit());
    }
    EXPECT_EQ(contentOf(path), "new");
    EXPECT_EQ(modeOf(path), mode_t(0604));
    EXPECT_EQ(entriesOf(dir), QStringList{QStringLiteral("text.txt")});
}

// A file not committed leaves the old one as it was and nothing else, and so does one that cannot be made; a
// name that is not UTF-8 is written as it is.
TEST(AtomicFileTest, WithoutACommitNothingChanges)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("text.txt"));
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    {
        AtomicFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("new");
    }
    EXPECT_EQ(contentOf(path), "old");
    EXPECT_EQ(entriesOf(dir), QStringList{QStringLiteral("text.txt")});

    const struct
    {
        QString path;
        int error;
    } failures[] = {
        {dir.filePath(QStringLiteral("missing/text.txt")), ENOENT},
        {dir.path(), EISDIR},
    };
    for (const auto& failure : failures) {
        AtomicFile file(failure.path);
        EXPECT_FALSE(file.open(QIODevice::WriteOnly));
        EXPECT_EQ(file.error(), failure.error);
        EXPECT_FALSE(file.commit());
    }
    EXPECT_EQ(entriesOf(dir), QStringList{QStringLiteral("text.txt")});

    const QString odd = dir.filePath(decodeFileName("caf\xE9.txt"));
    AtomicFile file(odd);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("odd");
    ASSERT_TRUE(file.commit());
    EXPECT_EQ(contentOf(odd), "odd");
}

} // namespace
