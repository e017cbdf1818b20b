#include "platform/OsError.h"
#include "platform/RegularFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// Only a regular file is read; what is not one gives its error at once, where reading a FIFO would wait for a
// writer for ever and reading /dev/zero would fill the memory.
TEST(RegularFileTest, ReadsRegularFilesAndRefusesEverythingElse)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("file"));
    const QString fifo = dir.filePath(QStringLiteral("fifo"));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    const QByteArray content = QByteArray(3 << 20, 'a') + "end";
    ASSERT_EQ(out.write(content), content.size());
    out.close();
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);

    EXPECT_EQ(readRegularFile(file), content);
    const struct
    {
        QString path;
        int error;
    } failures[] = {
        {dir.filePath(QStringLiteral("missing")), ENOENT},
        {dir.path(), EISDIR},
        {fifo, EINVAL},
        {QStringLiteral("/dev/zero"), EINVAL},
    };
    for (const auto& failure : failures) {
        try {
            readRegularFile(failure.path);
            ADD_FAILURE() << qPrintable(failure.path) << ": no error";
        } catch (const OsError& error) {
            EXPECT_EQ(error.code(), failure.error) << qPrintable(failure.path);
        }
    }
}

} // namespace
