#include "ocr/SampleBand.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// A white page with black lines of text: each line `height` rows from its top, the gaps between them white.
GrayImage linesOfText(int width, int pageHeight, const std::vector<std::pair<int, int>>& lines)
{
    GrayImage image{width, pageHeight, 300, std::vector<unsigned char>(size_t(width) * size_t(pageHeight), 255)};
    for (const auto& [top, height] : lines)
        for (int y = top; y < top + height; ++y)
            for (int x = 20; x < width - 20; x += 3)
                image.pixels[size_t(y) * size_t(width) + size_t(x)] = 0;
    return image;
}

// The band holds whole lines of text, from the one a third down the page's lines, and leaves out what is taller than a
// line (a formula, a picture); lines with no gaps between them give a band of as many lines of print, a page without
// ink the whole picture.
TEST(SampleBandTest, TheBandHoldsWholeLinesFromAThirdOfThePage)
{
    std::vector<std::pair<int, int>> lines;
    for (int top = 200; top < 3200; top += 60)
        lines.push_back({top, 40});
    // A picture where the band would start, between two lines.
    std::vector<std::pair<int, int>> withPicture;
    for (const auto& line : lines)
        withPicture.push_back(line.first == 1220 ? std::make_pair(1180, 300) : line);
    const struct
    {
        const char* what;
        std::vector<std::pair<int, int>> lines;
    } pages[] = {{"lines", lines}, {"lines and a picture", withPicture}};
    for (const auto& page : pages) {
        const GrayImage picture = linesOfText(1000, 3500, page.lines);
        for (const int count : {1, 3, 6}) {
            const SampleBand band = sampleBand(picture, count);
            int whole = 0;
            for (const auto& [top, height] : page.lines) {
                const bool inside = top >= band.top && top + height <= band.bottom;
                const bool outside = top + height <= band.top || top >= band.bottom;
                EXPECT_TRUE(inside || outside) << page.what << count << " cuts the line at " << top;
                whole += inside && height == 40 ? 1 : 0;
            }
            EXPECT_EQ(whole, count) << page.what;
            // Near the third of the lines: within two lines of it, and a band's height more past a picture.
            const int slack = 120 + (page.what == std::string("lines") ? 0 : 60 * count);
            EXPECT_GE(band.top, 200 + 3000 / 3 - slack) << page.what << count;
            EXPECT_LE(band.top, 200 + 3000 / 3 + slack) << page.what << count;
            // The picture, which runs into the lines above and below it (1160 to 1500), stays out of the band.
            EXPECT_TRUE(band.top >= 1500 || band.bottom <= 1160 || page.what == std::string("lines"))
                << count << ": " << band.top << " to " << band.bottom;
        }
    }

    const GrayImage block = linesOfText(1000, 3500, {{500, 2000}});
    const SampleBand cut = sampleBand(block, 3);
    EXPECT_EQ(cut.top, 500 + 2000 / 3);
    EXPECT_EQ(cut.bottom - cut.top, 3 * 300 / 6);

    const GrayImage blank = linesOfText(100, 50, {});
    const SampleBand whole = sampleBand(blank, 3);
    EXPECT_EQ(whole.top, 0);
    EXPECT_EQ(whole.bottom, 50);
}

} // namespace
