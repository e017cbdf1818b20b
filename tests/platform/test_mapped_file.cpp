#include "platform/MappedFile.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

int openFileOf(const QString& path, qint64 size)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(QByteArray(size, 'x')) != size)
        return -1;
    file.close();
    return ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
}

// Another process shortens the file while it is mapped: the pages past the new end read as zeros and the
// mapping says so, where plain mmap would end the program with SIGBUS. Another mapping is not affected.
TEST(MappedFileTest, PagesLostToAShorterFileReadAsZeros)
{
    QTemporaryDir dir;
    const long pageSize = sysconf(_SC_PAGESIZE);
    const int fd = openFileOf(dir.filePath("shortened"), 3 * pageSize);
    const int otherFd = openFileOf(dir.filePath("other"), 10);
    ASSERT_GE(fd, 0);
    ASSERT_GE(otherFd, 0);
    MappedFile mapping;
    MappedFile other;
    ASSERT_TRUE(mapping.map(fd, 3 * pageSize));
    ASSERT_TRUE(other.map(otherFd, 10));
    const auto* bytes = static_cast<const char*>(mapping.data());
    EXPECT_EQ(bytes[0], 'x');
    EXPECT_FALSE(mapping.wasShortened());

    ASSERT_EQ(::truncate(QFile::encodeName(dir.filePath("shortened")).constData(), pageSize), 0);
    EXPECT_EQ(bytes[pageSize - 1], 'x');
    EXPECT_FALSE(mapping.wasShortened());
    EXPECT_EQ(bytes[2 * pageSize + 5], '\0');
    EXPECT_EQ(bytes[pageSize], '\0');
    EXPECT_TRUE(mapping.wasShortened());
    EXPECT_FALSE(other.wasShortened());
    EXPECT_EQ(static_cast<const char*>(other.data())[9], 'x');

    // A new mapping in the same place starts clean.
    mapping.unmap();
    ASSERT_TRUE(mapping.map(otherFd, 10));
    EXPECT_FALSE(mapping.wasShortened());
    ::close(fd);
    ::close(otherFd);
}

// A bus error that does not come from a live mapping still ends the program, as it would without the class (by
// SIGBUS, or by the abort of a sanitizer that reports it).
TEST(MappedFileDeathTest, OtherBusErrorsKeepTheirEffect)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    QTemporaryDir dir;
    const long pageSize = sysconf(_SC_PAGESIZE);
    const QByteArray plainPath = QFile::encodeName(dir.filePath("plain"));
    const int fd = openFileOf(dir.filePath("mapped"), pageSize);
    const int plainFd = openFileOf(dir.filePath("plain"), 2 * pageSize);
    ASSERT_GE(fd, 0);
    ASSERT_GE(plainFd, 0);
    MappedFile mapping;
    ASSERT_TRUE(mapping.map(fd, pageSize));
    auto* plain = static_cast<const volatile char*>(mmap(nullptr, 2 * pageSize, PROT_READ, MAP_PRIVATE, plainFd, 0));
    ASSERT_NE(plain, MAP_FAILED);
    const auto endedBySignal = [](int status) {
        return WIFSIGNALED(status) && (WTERMSIG(status) == SIGBUS || WTERMSIG(status) == SIGABRT);
    };

    EXPECT_EXIT(
        {
            if (::truncate(plainPath.constData(), 0) == 0)
                (void)plain[pageSize];
            std::_Exit(0);
        },
        endedBySignal, "");
    EXPECT_EXIT(raise(SIGBUS), endedBySignal, "");
    ::close(fd);
    ::close(plainFd);
}

} // namespace
