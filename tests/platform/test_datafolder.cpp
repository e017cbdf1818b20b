#include "platform/DataFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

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

} // namespace
