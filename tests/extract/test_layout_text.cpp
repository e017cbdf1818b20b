#include "extract/LayoutText.h"

#include <gtest/gtest.h>

namespace {

// A table whose cells are stored column by column comes out a row on each line, its columns side by side where
// they stand on the page; a wider gap between rows keeps a blank line.
TEST(LayoutTextTest, TableCellsStaySideBySide)
{
    const struct
    {
        const char* text;
        double left;
        double baseline;
    } cells[] = {{"Name", 72, 700}, {"Ann", 72, 686},   {"Bo", 72, 672},    {"Score", 172, 700},
                 {"91", 172, 686},  {"7", 172, 672},    {"Note", 272, 700}, {"top", 272, 686},
                 {"new", 272, 672}, {"Total", 72, 630}, {"98", 172, 630}};
    PageCharacters page;
    for (const auto& cell : cells) {
        if (!page.empty()) {
            PageCharacter lineEnd = page.back();
            lineEnd.generated = true;
            for (const char unit : {'\r', '\n'}) {
                lineEnd.unit = QLatin1Char(unit);
                page.push_back(lineEnd);
            }
        }
        const QString text = QLatin1String(cell.text);
        for (qsizetype i = 0; i < text.size(); ++i) {
            PageCharacter c;
            c.unit = text[i];
            c.left = cell.left + 5.0 * double(i);
            c.right = c.left + 5;
            c.bottom = cell.baseline - 2;
            c.top = cell.baseline + 8;
            c.fontSize = 10;
            page.push_back(c);
        }
    }
    EXPECT_EQ(LayoutText::setOut(page),
              QStringLiteral("Name                Score               Note\r\n"
                             "Ann                 91                  top\r\n"
                             "Bo                  7                   new\r\n"
                             "\r\n"
                             "Total               98"));
}

} // namespace
