/*
 * Tests for picturesOfText, which picks page pictures whose content should be read as text and
 * anchors each one after the line above it. They also cover withPictureText, which puts the read
 * text in at that anchor as lines of their own, joined by the page's line separator.
 */
#include "extract/analysis/PicturesOfText.h"
#include "support/MadePage.h"

#include <gtest/gtest.h>

namespace {

TEST(PicturesOfTextTest, LargePicturesWithoutTextAreReadAfterTheLineAboveThem)
{
    const PageCharacters page = madePage({{"Heading", 50, 700},
                                          {"Left column", 50, 650},
                                          {"Right column", 320, 650},
                                          {"Right again", 320, 300},
                                          {"Caption", 50, 380},
                                          {"Heading", 50, 100}});
    // The first and fifth cases share one box and differ only in the picture's second value: 0.2
    // is read, 0.1 is not. The last box covers "Caption" (x 50 to 85, y 378 to 388), so text of
    // the page lies under it and it is not read. A picture above every line anchors to "", and one
    // under the second "Heading" gets occurrence 1.
    const struct
    {
        const char* name;
        PagePicture picture;
        bool read;
        const char* lineAbove;
        int occurrence;
    } cases[] = {
        {"in the left column, under its text", {{50, 400, 290, 600}, 0.2}, true, "Left column", 0},
        {"across the page, under the columns", {{50, 150, 550, 250}, 0.2}, true, "Caption", 0},
        {"at the top, before every line", {{50, 720, 550, 780}, 0.2}, true, "", 0},
        {"under a repeated line", {{50, 0, 550, 90}, 0.2}, true, "Heading", 1},
        {"small, a logo", {{50, 400, 290, 600}, 0.1}, false, "", 0},
        {"under text of the layer, a scan with its words", {{40, 360, 290, 600}, 0.3}, false, "", 0},
    };
    for (const auto& c : cases) {
        const std::vector<PictureOfText> found = picturesOfText({c.picture}, page);
        ASSERT_EQ(found.size(), c.read ? 1u : 0u) << c.name;
        // A picture that is not read has no anchor to check.
        if (!c.read)
            continue;
        EXPECT_EQ(found[0].lineAbove, QLatin1String(c.lineAbove)) << c.name;
        EXPECT_EQ(found[0].occurrence, c.occurrence) << c.name;
    }
}

TEST(PicturesOfTextTest, ThePicturesTextGoesInAsLinesOfItsOwn)
{
    const QString page = QStringLiteral("Heading\r\nBody  text\r\nHeading\r\nEnd");
    const struct
    {
        const char* name;
        const char* lineAbove;
        int occurrence;
        const char* expected;
    } cases[] = {
        {"after a line, its blanks aside", "Body text", 0, "Heading\r\nBody  text\r\nA\r\nB\r\nHeading\r\nEnd"},
        {"after the second of two like lines", "Heading", 1, "Heading\r\nBody  text\r\nHeading\r\nA\r\nB\r\nEnd"},
        {"after the last line", "End", 0, "Heading\r\nBody  text\r\nHeading\r\nEnd\r\nA\r\nB"},
        {"before every line", "", 0, "A\r\nB\r\nHeading\r\nBody  text\r\nHeading\r\nEnd"},
        {"at the end when its line is gone", "Missing", 0, "Heading\r\nBody  text\r\nHeading\r\nEnd\r\nA\r\nB"},
    };
    // The anchor matches with blanks aside, so "Body text" finds "Body  text". Occurrence 1 picks
    // the second "Heading". An empty anchor puts the text first, and an anchor not on the page
    // puts it last. The read "A\nB" is rejoined with the "\r\n" passed in.
    for (const auto& c : cases) {
        PictureOfText picture;
        picture.lineAbove = QLatin1String(c.lineAbove);
        picture.occurrence = c.occurrence;
        EXPECT_EQ(withPictureText(page, picture, QStringLiteral("A\nB"), QStringLiteral("\r\n")),
                  QLatin1String(c.expected))
            << c.name;
    }
    // Another engine may cut the line above in two: the picture's text follows the part that is no mere number.
    PictureOfText underHead;
    // The page holds this line split as "47705" and "Federal Register / Vol. 85"; the text goes
    // after the part that is not only a number.
    underHead.lineAbove = QStringLiteral("47705 Federal Register / Vol. 85");
    EXPECT_EQ(withPictureText(QStringLiteral("47705\nFederal Register / Vol. 85\nBody"), underHead, QStringLiteral("A"),
                              QStringLiteral("\n")),
              QStringLiteral("47705\nFederal Register / Vol. 85\nA\nBody"));
    // A picture where nothing was read leaves the page as it was.
    EXPECT_EQ(withPictureText(page, PictureOfText(), QStringLiteral(" \n"), QStringLiteral("\r\n")), page);
}

} // namespace
