#include "extract/analysis/LayoutText.h"
#include "support/MadePage.h"

#include <gtest/gtest.h>

namespace {

// A table whose cells are stored column by column comes out a row on each line, its columns side by side where
// they stand on the page; a wider gap between rows keeps a blank line.
TEST(LayoutTextTest, TableCellsStaySideBySide)
{
    const MadeRun cells[] = {{"Name", 72, 700}, {"Ann", 72, 686},   {"Bo", 72, 672},    {"Score", 172, 700},
                             {"91", 172, 686},  {"7", 172, 672},    {"Note", 272, 700}, {"top", 272, 686},
                             {"new", 272, 672}, {"Total", 72, 630}, {"98", 172, 630}};
    const PageCharacters page = madePage(cells);
    EXPECT_EQ(LayoutText::setOut(page),
              QStringLiteral("Name                Score               Note\r\n"
                             "Ann                 91                  top\r\n"
                             "Bo                  7                   new\r\n"
                             "\r\n"
                             "Total               98"));
}

} // namespace
