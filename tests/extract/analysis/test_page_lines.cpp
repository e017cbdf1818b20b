#include "core/TextRules.h"
#include "extract/analysis/PageLines.h"
#include "extract/analysis/PageTextPlacement.h"

#include <gtest/gtest.h>

namespace {

using PageBreak = RunningHeads::PageBreak;

// Every line of a file's text, as the editor splits it, knows its page; the empty line between two pages
// belongs to the page before.
TEST(PageLinesTest, EachLineOfTheTextKnowsItsPage)
{
    const struct
    {
        QString text;
        PageBreak pageBreak;
        int firstPage;
        std::vector<int> pages;
    } cases[] = {
        {QStringLiteral("a\r\nb\r\rc"), PageBreak::DoubleCarriageReturn, 1, {1, 1, 1, 2}},
        {QStringLiteral("a\r\n\r\rb\r\nc"), PageBreak::DoubleCarriageReturn, 1, {1, 1, 1, 2, 2}},
        // Pages without text between pages with text, and before the first (which the text leaves out).
        {QStringLiteral("one\r\r\r\r\r\rfour"), PageBreak::DoubleCarriageReturn, 1, {1, 1, 2, 2, 3, 3, 4}},
        {QStringLiteral("x\r\ny"), PageBreak::DoubleCarriageReturn, 3, {3, 3}},
        // A page that starts with an empty line.
        {QStringLiteral("a\r\r\r\nb"), PageBreak::DoubleCarriageReturn, 1, {1, 1, 2, 2}},
        // pdftotext: a form feed starts each page after the first and ends the text.
        {QStringLiteral("a\r\nb\r\n\fc\r\n\f"), PageBreak::FormFeed, 1, {1, 1, 2, 2}},
        {QStringLiteral("\f\fc\n\f"), PageBreak::FormFeed, 1, {3, 3}},
        {QStringLiteral("Hello\n\n\f\n"), PageBreak::FormFeed, 1, {1, 1, 1, 1}},
        // A lone carriage return in pdftotext's text is a line break, not a page break.
        {QStringLiteral("a\r\rb"), PageBreak::FormFeed, 1, {1, 1, 1}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PageLines::pageOfEachLine(c.text, c.pageBreak, c.firstPage), c.pages) << c.text.toStdString();
        // One entry for each line the editor makes of the text.
        EXPECT_EQ(qsizetype(c.pages.size()), TextRules::splitForEditor(c.text).lines.count(QLatin1Char('\n')) + 1);
    }
}

// A file's text is read by its engine's page breaks, except the PDF library's text that an Xpdf batch gives
// when its tool is missing.
TEST(PageLinesTest, AFilesTextIsReadByTheBreaksItHas)
{
    EXPECT_EQ(PageLines::pageOfEachLineOfFile(QStringLiteral("a\r\rb"), PageBreak::FormFeed, 2),
              std::vector<int>({3, 3, 4}));
    EXPECT_EQ(PageLines::pageOfEachLineOfFile(QStringLiteral("a\n\fb\n\f"), PageBreak::FormFeed, 0),
              std::vector<int>({1, 2, 2}));
    EXPECT_EQ(PageLines::pageOfEachLineOfFile(QStringLiteral("a\r\rb"), PageBreak::DoubleCarriageReturn, 0),
              std::vector<int>({1, 1, 2}));
}

QString unitsAt(const QString& page, const PageTextPlacement& placement, int line)
{
    QString units;
    for (const PageTextPlacement::Match& match : placement.matchesOf(line))
        units += page[match.unit];
    return units;
}

// Lines are found by their letters and digits in another order than the page's, across a joined hyphen, in their
// order when a line repeats; a line that is not on the page has no place.
TEST(PageTextPlacementTest, LinesAreFoundAmongThePagesUnits)
{
    const QString page =
        QStringLiteral("Right column\r\nTotal 12\r\nLeft column with a distri-\r\nbution\r\nTotal 12\r\n");
    PageTextPlacement placement(page);
    placement.place({QStringLiteral("Left column with a distribution"), QStringLiteral("TOTAL  12"),
                     QStringLiteral("Right column"), QStringLiteral("Total 12"), QStringLiteral("not here"),
                     QStringLiteral("  ")});
    EXPECT_EQ(unitsAt(page, placement, 0), QStringLiteral("Leftcolumnwithadistribution"));
    // The first "Total 12" after the line before it, then the first on the page once none follows.
    EXPECT_EQ(placement.matchesOf(1).front().unit, page.lastIndexOf(QStringLiteral("Total")));
    EXPECT_EQ(placement.matchesOf(3).front().unit, page.indexOf(QStringLiteral("Total")));
    EXPECT_TRUE(placement.matchesOf(4).empty());
    EXPECT_TRUE(placement.matchesOf(5).empty());

    // A unit of the page gives back its line and the place in it.
    const auto at = placement.lineAt(page.indexOf(QStringLiteral("bution")));
    ASSERT_TRUE(at);
    EXPECT_EQ(at->line, 0);
    EXPECT_EQ(at->position, QStringLiteral("Left column with a distribution").indexOf(QStringLiteral("bution")));
    EXPECT_FALSE(placement.lineAt(page.indexOf(QLatin1Char('\r'))));
}

// A line read otherwise than the page's text (OCR of another picture, a ligature) is placed by most of its words.
TEST(PageTextPlacementTest, ALineReadOtherwiseIsPlacedByItsWords)
{
    const QString page = QStringLiteral("The quick brown fox jumps over\nthe lazy dog while seven old\nclocks strike");
    PageTextPlacement placement(page);
    placement.place({QStringLiteral("The quick brovvn fox jumps over"), QStringLiteral("tbe lazv d0g whi1e"),
                     QStringLiteral("clocks strike twelve")});
    EXPECT_EQ(unitsAt(page, placement, 0), QStringLiteral("Thequickfoxjumpsover"));
    // Three words of four not found: no place.
    EXPECT_TRUE(placement.matchesOf(1).empty());
    EXPECT_EQ(unitsAt(page, placement, 2), QStringLiteral("clocksstrike"));
}

} // namespace
