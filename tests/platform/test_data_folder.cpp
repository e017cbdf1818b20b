#include "platform/DataFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

TEST(DataFolderTest, TheProgramFolderWhenItIsWritable)
{
    QTemporaryDir program;
    QTemporaryDir user;
    EXPECT_TRUE(isFolderWritable(program.path()));
    EXPECT_FALSE(QFile::exists(program.filePath(QStringLiteral("chk.tmp"))));
    EXPECT_EQ(chooseDataFolder(program.path(), user.path(), "KALVARO", "Quillory"), program.path() + "/");
    EXPECT_TRUE(QDir(user.path()).isEmpty());
}

TEST(DataFolderTest, TheUsersFolderOtherwise)
{
    QTemporaryDir program;
    QTemporaryDir user;
    // A "chk.tmp" left behind makes the folder count as not writable, whoever runs the test.
    QFile marker(program.filePath(QStringLiteral("chk.tmp")));
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.close();
    EXPECT_FALSE(isFolderWritable(program.path()));
    EXPECT_FALSE(isFolderWritable(program.filePath(QStringLiteral("missing"))));

    const QString expected = user.path() + "/KALVARO/Quillory/";
    EXPECT_EQ(chooseDataFolder(program.path(), user.path(), "KALVARO", "Quillory"), expected);
    EXPECT_TRUE(QDir(expected).exists());
    // Existing folders are fine, and a data root that does not exist yet is made.
    EXPECT_EQ(chooseDataFolder(program.path(), user.path(), "KALVARO", "Quillory"), expected);
    const QString fresh = user.filePath(QStringLiteral("new/share"));
    EXPECT_EQ(chooseDataFolder(program.path(), fresh, "KALVARO", "Quillory"), fresh + "/KALVARO/Quillory/");
    EXPECT_TRUE(QDir(fresh + "/KALVARO/Quillory").exists());
}

// The permission bits of a file or folder.
mode_t modeOf(const QString& path)
{
    struct stat status = {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return mode_t(-1);
    return status.st_mode & 07777;
}

// Sets a permissive umask for the test's lifetime, so that the modes checked come from the program.
struct PermissiveUmask
{
    PermissiveUmask()
        : old(::umask(0))
    {
    }
    ~PermissiveUmask() { ::umask(old); }
    mode_t old;
};

TEST(DataFolderTest, NewFoldersAreForTheUserAlone)
{
    const PermissiveUmask umask;
    QTemporaryDir program;
    QTemporaryDir user;
    ASSERT_TRUE(QFile::setPermissions(program.path(),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::WriteGroup
                                          | QFile::ReadGroup | QFile::ExeGroup));
    ASSERT_EQ(::chmod(QFile::encodeName(user.path()).constData(), 0755), 0);
    const QString root = user.filePath(QStringLiteral("new/share"));
    EXPECT_EQ(chooseDataFolder(program.path(), root, "KALVARO", "Quillory"), root + "/KALVARO/Quillory/");
    for (const QString& made : {user.filePath("new"), root, root + "/KALVARO", root + "/KALVARO/Quillory"})
        EXPECT_EQ(modeOf(made), mode_t(0700)) << qPrintable(made);
    EXPECT_EQ(modeOf(user.path()), mode_t(0755)) << "an existing parent stays as it was";

    // Existing folders keep their modes.
    ASSERT_EQ(::chmod(QFile::encodeName(root + "/KALVARO").constData(), 0755), 0);
    EXPECT_EQ(chooseDataFolder(program.path(), root, "KALVARO", "Quillory"), root + "/KALVARO/Quillory/");
    EXPECT_EQ(modeOf(root + "/KALVARO"), mode_t(0755));
}

// The program folder serves only when others cannot change what is in it.
TEST(DataFolderTest, TheProgramFolderOnlyWhenItIsPrivate)
{
    const PermissiveUmask umask;
    const struct
    {
        const char* what;
        mode_t mode;
        bool otherOwner;
        bool chosen;
    } cases[] = {
        {"the user's, 0755", 0755, false, true},
        {"the user's, 0700", 0700, false, true},
        {"writable by the group", 0775, false, false},
        {"writable by others", 0757, false, false},
        {"writable by everyone, sticky", 01777, false, false},
        // Only root can hand a folder to someone else and still write to it; other users leave this row out.
        {"another user's", 0755, true, false},
    };
    for (const auto& c : cases) {
        if (c.otherOwner && ::geteuid() != 0)
            continue;
        QTemporaryDir program;
        QTemporaryDir user;
        const QByteArray path = QFile::encodeName(program.path());
        ASSERT_EQ(::chmod(path.constData(), c.mode), 0) << c.what;
        if (c.otherOwner) {
            ASSERT_EQ(::chown(path.constData(), 65534, 65534), 0) << c.what;
        }
        const QString chosen = chooseDataFolder(program.path(), user.path(), "KALVARO", "Quillory");
        EXPECT_EQ(chosen, c.chosen ? program.path() + "/" : user.path() + "/KALVARO/Quillory/") << c.what;
    }
}

} // namespace
