/*
 * Checks readPgmFile on binary gray pictures written to a temporary file. A valid header and its
 * pixel bytes give a GrayImage with the stated size and the resolution passed in. Each malformed
 * file, like a missing one, throws Exception.
 */
#include "ocr/PgmImage.h"
#include "platform/Exception.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A gray picture as pdftoppm -gray writes it, comments in the header included; anything else is refused with
// the file's name.
TEST(PgmImageTest, ReadsGrayPicturesAndRefusesOthers)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("page.pgm"));
    const auto write = [&name](const QByteArray& bytes) {
        QFile file(name);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    };
    // The header gives 3 by 2 pixels with a maximum of 255, followed by exactly six pixel bytes.
    // The explicit length keeps the leading zero byte that would end a C string.
    ASSERT_TRUE(write(QByteArray("P5\n# pdftoppm\n3 2\n255\n") + QByteArray("\x00\x10\x20\x30\x40\xff", 6)));
    const GrayImage image = readPgmFile(name, 300);
    EXPECT_EQ(image.width, 3);
    EXPECT_EQ(image.height, 2);
    EXPECT_EQ(image.resolution, 300);
    EXPECT_EQ(image.pixels, (std::vector<unsigned char>{0x00, 0x10, 0x20, 0x30, 0x40, 0xff}));

    // Refused in turn: a colour header, fewer pixel bytes than width times height, a zero width,
    // and a sixteen-bit maximum.
    for (const QByteArray& bad : {QByteArray("P6\n3 2\n255\n......"), QByteArray("P5\n3 2\n255\n\x00"),
                                  QByteArray("P5\n0 2\n255\n"), QByteArray("P5\n3 2\n65535\n......")}) {
        // Opening with WriteOnly truncates the file, so each bad file fully replaces the last one.
        ASSERT_TRUE(write(bad));
        EXPECT_THROW(readPgmFile(name, 300), Exception) << bad.constData();
    }
    EXPECT_THROW(readPgmFile(dir.filePath(QStringLiteral("missing.pgm")), 300), Exception);
}

} // namespace
