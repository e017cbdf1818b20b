/*
 * Loads a binary PGM file into a GrayImage. The whole file is read into memory, and readNumber
 * parses the width, height and gray maximum of the header. The pixels are then copied, scaled to
 * 0..255 when the maximum is below 255. The resolution is stored as the caller gives it, since the
 * file has none.
 */
#include "ocr/PgmImage.h"

#include "platform/Exception.h"

#include <QFile>

#include <cstring>
#include <limits>

namespace {

// The next number of the header, after blanks and comments; -1 when there is none.
qint64 readNumber(const QByteArray& data, qsizetype& position)
{
    for (;;) {
        // std::strchr also matches the string's closing NUL, so the separate '\0' test keeps NUL
        // bytes from counting as blanks.
        while (position < data.size() && std::strchr(" \t\r\n", data[position]) && data[position] != '\0')
            ++position;
        if (position < data.size() && data[position] == '#') {
            while (position < data.size() && data[position] != '\n')
                ++position;
            continue;
        }
        break;
    }
    qint64 value = -1;
    while (position < data.size() && data[position] >= '0' && data[position] <= '9') {
        // The value starts at -1 so that a header with no digits here reports -1.
        value = (value < 0 ? 0 : value) * 10 + (data[position] - '0');
        // An overflowing number gives -1, which the caller rejects as "<= 0".
        if (value > std::numeric_limits<int>::max())
            return -1;
        ++position;
    }
    return value;
}

} // namespace

GrayImage readPgmFile(const QString& fileName, int resolution)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Cannot read file \"%1\"").arg(fileName));
    const QByteArray data = file.readAll();
    const auto invalid = [&] { return Exception(QStringLiteral("File \"%1\" is no gray picture").arg(fileName)); };
    if (!data.startsWith("P5"))
        throw invalid();
    qsizetype position = 2;
    const qint64 width = readNumber(data, position);
    const qint64 height = readNumber(data, position);
    const qint64 maximum = readNumber(data, position);
    // One blank ends the header; the pixels follow.
    if (width <= 0 || height <= 0 || maximum <= 0 || maximum > 255 || position >= data.size())
        throw invalid();
    // Both numbers fit in an int, so width * height fits in the 64-bit comparison.
    ++position;
    if (data.size() - position < width * height)
        throw invalid();

    GrayImage image;
    image.width = int(width);
    image.height = int(height);
    image.resolution = resolution;
    const auto* pixels = reinterpret_cast<const unsigned char*>(data.constData() + position);
    if (maximum == 255) {
        image.pixels.assign(pixels, pixels + width * height);
    } else {
        image.pixels.resize(size_t(width * height));
        for (size_t i = 0; i < image.pixels.size(); ++i)
            image.pixels[i] = static_cast<unsigned char>(pixels[i] * 255 / maximum);
    }
    return image;
}
