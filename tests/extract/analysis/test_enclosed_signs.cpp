#include "extract/analysis/EnclosedSigns.h"

#include <gtest/gtest.h>

namespace {

TEST(EnclosedSignsTest, CirclesTheLibraryReadsAsSignsBecomeThemWhereverPdftotextPutTheLetter)
{
    const struct
    {
        const char* name;
        const char* tool;    // pdftotext's page
        const char* library; // the PDF library's page
        const char* expected;
    } cases[] = {
        {"letter before the circle", "Copyright c\u20DD 2000 A. Author\n", "Copyright \u00A9 2000 A. Author",
         "Copyright \u00A9 2000 A. Author\n"},
        {"letter after the circle", "\u20DDc 2024 Name\n", "\u00A92024 Name", "\u00A9 2024 Name\n"},
        {"letter on a line of its own after", "Copyright \u20DD2000\nc\nNext line\n",
         "Copyright \u00A92000\r\nNext line", "Copyright \u00A92000\nNext line\n"},
        {"letter on the page's last line", "Copyright \u20DD2000\nc", "Copyright \u00A92000", "Copyright \u00A92000"},
        {"circle on a line of its own after the word", "BrandR\n\u25EF\nmore\n", "Brand\u00AE\r\nmore",
         "Brand\u00AE\nmore\n"},
        {"circle on a line of its own before the letter", "\u20DD\nc 2024 Name\n", "\u00A92024 Name",
         "\u00A9 2024 Name\n"},
        // Two signs whose letters pdftotext put on lines of their own: each takes one.
        {"two signs, two letter lines", "A \u20DD1999\nc\nB \u20DD2000\nc\n", "A \u00A91999\r\nB \u00A92000",
         "A \u00A91999\nB \u00A92000\n"},
        // A circle that encloses nothing stays beside one that does.
        {"a circle that stays", "x \u20DD c\u25EF and c\u20DD\n", "x \u20DD c\u25EF and \u00A9",
         "x \u20DD c\u25EF and \u00A9\n"},
        // A "c" that begins a word is not the sign's letter; the circle becomes the sign all the same.
        {"word after the circle", "\u20DDcopy\n", "\u00A9copy", "\u00A9copy\n"},
        // The two texts disagree on the number of circles: the page stays.
        {"counts differ", "c\u20DD and \u20DD\n", "\u00A9", "c\u20DD and \u20DD\n"},
        {"library keeps the circle", "x \u20DD\nc\n", "x \u20DD c", "x \u20DD\nc\n"},
        // A sign that was one glyph in the file is one in both texts.
        {"a real sign", "\u00A9 2020 and c\u20DD\n", "\u00A9 2020 and \u00A9", "\u00A9 2020 and \u00A9\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(withEnclosedSigns(QString::fromUtf8(c.tool), QString::fromUtf8(c.library)),
                  QString::fromUtf8(c.expected))
            << c.name;
}

TEST(EnclosedSignsTest, OnlyCirclesCallForTheLibrary)
{
    EXPECT_TRUE(hasEnclosingCircle(QString::fromUtf8("Copyright \u20DD2000")));
    EXPECT_TRUE(hasEnclosingCircle(QString::fromUtf8("Brand\u25EF")));
    EXPECT_FALSE(hasEnclosingCircle(QString::fromUtf8("Copyright \u00A9 2000 \u00AE")));
}

} // namespace
