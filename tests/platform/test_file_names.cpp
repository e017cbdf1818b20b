#include "platform/FileNames.h"
#include "platform/FileSystem.h"
#include "platform/RegularFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// Every name comes back as the bytes it was: UTF-8 decodes as Qt decodes it, and each byte outside a valid UTF-8
// sequence becomes an escape of its own, so that what follows it still decodes.
TEST(FileNamesTest, EveryNameComesBackAsItsBytes)
{
    const struct
    {
        const char* what;
        QByteArray bytes;
        QString name;
    } cases[] = {
        {"ASCII", "report.pdf", QStringLiteral("report.pdf")},
        {"UTF-8 of two, three and four bytes", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x93\x84",
         QStringLiteral("café € ") + QString::fromUcs4(U"\U0001F4C4")},
        {"a Latin-1 byte", "caf\xE9.pdf", QStringLiteral("caf") + QChar(0xDCE9) + QStringLiteral(".pdf")},
        {"a sequence cut short, then ASCII", "a\xE2\x82z", QStringLiteral("a") + QChar(0xDCE2) + QChar(0xDC82) + "z"},
        {"an overlong slash", "\xC0\xAF", QString(QChar(0xDCC0)) + QChar(0xDCAF)},
        {"an encoded surrogate", "\xED\xA0\x80", QString(QChar(0xDCED)) + QChar(0xDCA0) + QChar(0xDC80)},
        {"above U+10FFFF", "\xF4\x90\x80\x80", QString(QChar(0xDCF4)) + QChar(0xDC90) + QChar(0xDC80) + QChar(0xDC80)},
        {"a lone continuation byte at the end", "x\x80", QStringLiteral("x") + QChar(0xDC80)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(decodeFileName(c.bytes), c.name) << c.what;
        EXPECT_EQ(encodeFileName(c.name), c.bytes) << c.what;
    }
    // A pair of surrogates is a character, not two escapes; other lone surrogates encode as Qt encodes them.
    EXPECT_EQ(encodeFileName(QString::fromUcs4(U"\U0001F4C4")), "\xF0\x9F\x93\x84");
    EXPECT_EQ(encodeFileName(QString(QChar(0xD800))), QString(QChar(0xD800)).toUtf8());
}

// A file whose name is not UTF-8, which Qt's own classes can neither list nor open, is listed, looked at and read.
TEST(FileNamesTest, FilesWithNamesThatAreNotUtf8AreListedAndRead)
{
    QTemporaryDir dir;
    const QString name = decodeFileName("caf\xE9\n-x.pdf");
    const QString path = dir.filePath(name);
    const int fd = ::open(encodeFileName(path).constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "text", 4), 4);
    ::close(fd);
    QFile other(dir.filePath(QStringLiteral("other")));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));

    const std::vector<FolderEntry> entries = readFolder(dir.path());
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_TRUE(entries[0].name == name || entries[1].name == name);
    EXPECT_EQ(fileStatus(path).kind, FileKind::RegularFile);
    EXPECT_EQ(readRegularFile(path), "text");
}

} // namespace
