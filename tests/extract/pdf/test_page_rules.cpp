#include "extract/pdf/PageRules.h"
#include "extract/pdf/PdfDocument.h"
#include "extract/structure/PageWords.h"
#include "support/Fixtures.h"

#include <gtest/gtest.h>

// Found by the comparison of vectors of rules, which looks in the rule's own namespace.
bool operator==(const TableRule& a, const TableRule& b)
{
    return a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2;
}

namespace {

const QString kLibrary = QStringLiteral(PDFIUM_LIBRARY);

// A path object's box is a rule along its length when it is thin, its four edges when it is a box, and nothing
// when it is a dot.
TEST(PageRulesTest, APathsBoxGivesItsRules)
{
    const struct
    {
        const char* name;
        double left, bottom, right, top;
        std::vector<TableRule> rules;
    } cases[] = {
        {"a thin filled box across", 72, 599.75, 372, 600.25, {{72, 600, 372, 600}}},
        {"a stroked line down, its box as wide as the pen", 171.5, 560, 172.5, 620, {{172, 560, 172, 620}}},
        {"a box given upside down", 372, 600.25, 72, 599.75, {{72, 600, 372, 600}}},
        {"a frame",
         72,
         560,
         372,
         620,
         {{72, 620, 372, 620}, {72, 560, 372, 560}, {72, 560, 72, 620}, {372, 560, 372, 620}}},
        {"a bullet drawn as a square", 72, 652, 75, 655, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PageRules::rulesOfBox(c.left, c.bottom, c.right, c.top), c.rules) << c.name;
}

// The rules of a page drawn as a frame, a shaded header, thin filled boxes and stroked lines bound the cells of its
// table; the paragraph above and the bullet beside it stay outside.
TEST(PageRulesTest, APagesRulesBoundItsTablesCells)
{
    PdfDocument document(kLibrary);
    document.openFile(fixturePath("made/ruled-table.pdf"));
    const std::vector<TableRule> rules = document.currentPageRules();
    const std::vector<FoundTable> tables = findTables(PageWords::wordsOf(document.currentPageCharacters()), rules);
    ASSERT_EQ(tables.size(), 1u);
    const std::vector<std::vector<QString>> rows = {
        {QStringLiteral("Species"), QStringLiteral("Pairs"), QStringLiteral("Trend")},
        {QStringLiteral("Reed warbler"), QStringLiteral("52"), QStringLiteral("rising")},
        {QStringLiteral("Water rail"), QStringLiteral("8"), QStringLiteral("steady")}};
    EXPECT_EQ(tables[0].rows, rows);
    EXPECT_NEAR(tables[0].left, 72, 1);
    EXPECT_NEAR(tables[0].right, 372, 1);
    EXPECT_NEAR(tables[0].top, 620, 1);
    EXPECT_NEAR(tables[0].bottom, 560, 1);
}

} // namespace
