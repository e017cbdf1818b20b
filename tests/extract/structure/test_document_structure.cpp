/*
 * Makes pages of characters from short descriptions of their lines, runs them through
 * DocumentStructure, and checks the Markdown that MarkdownWriter writes from the resulting blocks.
 * charactersOf gives each character a box, a size and a style from its line and its word's marks,
 * and puts a pair of generated line-end characters between lines. markdownOf sets heading hints
 * and link areas first, then adds the pages in order and writes the blocks. Most cases are
 * parameters of one suite; drawn bullets, tables, links, named headings, and the reading of tags
 * and outline have tests of their own.
 */
#include "extract/markdown/MarkdownWriter.h"
#include "extract/structure/DocumentHints.h"
#include "extract/structure/DocumentStructure.h"

#include <QStringList>

#include <gtest/gtest.h>
#include <vector>

namespace {

// A line of a made page: its words at a left edge and baseline in one size. A word in ** is bold, in _ italic, in
// ` monospaced; characters are 0.5 font sizes wide.
struct MadeLine
{
    QString text;
    // A line starts at 72 points unless it says otherwise, and its size defaults to 10, the size
    // the body paragraphs make the body's.
    double left = 72;
    double baseline = 0;
    double size = 10;
};

using MadePage = std::vector<MadeLine>;

PageCharacters charactersOf(const MadePage& lines)
{
    PageCharacters page;
    for (const MadeLine& line : lines) {
        // From the second line on, the last character is copied as \r and then \n, marked
        // generated and narrowed to nothing at its right edge, so the line end keeps that line's
        // box, size and style.
        if (!page.empty()) {
            PageCharacter lineEnd = page.back();
            lineEnd.generated = true;
            lineEnd.left = lineEnd.right;
            for (const char unit : {'\r', '\n'}) {
                lineEnd.unit = QLatin1Char(unit);
                page.push_back(lineEnd);
            }
        }
        double x = line.left;
        // Each character and each space advances x by half the font size: a 10-point line's
        // characters are 5 wide, a 14-point line's 7.
        const double width = line.size / 2;
        const QStringList words = line.text.split(QLatin1Char(' '));
        for (qsizetype w = 0; w < words.size(); ++w) {
            QString word = words[w];
            unsigned char style = 0;
            // The three marks are tried in this order on the same word, so "**_x_**" gets bold and
            // italic, while "_**x**_" comes out italic with its stars left as text.
            for (const auto& [mark, flag] : {std::pair{QStringLiteral("**"), PageCharacter::Bold},
                                             std::pair{QStringLiteral("_"), PageCharacter::Italic},
                                             std::pair{QStringLiteral("`"), PageCharacter::Monospaced}}) {
                // A mark counts only when something is left inside it, so "**" or "``" alone stays
                // as written.
                if (word.size() > 2 * mark.size() && word.startsWith(mark) && word.endsWith(mark)) {
                    word = word.mid(mark.size(), word.size() - 2 * mark.size());
                    style |= flag;
                }
            }
            // The space before a word takes that word's style, so in "**set** **bold**" the space
            // is bold, and the two words come out as one bold run.
            if (w > 0) {
                PageCharacter space;
                space.unit = QLatin1Char(' ');
                space.left = x;
                space.right = x + width;
                // A character's box runs from 0.2 sizes below the baseline to 0.8 above: for 10
                // points at 700, from 698 to 708.
                space.bottom = line.baseline - 0.2 * line.size;
                space.top = line.baseline + 0.8 * line.size;
                space.fontSize = line.size;
                space.style = style;
                page.push_back(space);
                x += width;
            }
            for (QChar unit : word) {
                PageCharacter c;
                c.unit = unit;
                c.left = x;
                c.right = x + width;
                c.bottom = line.baseline - 0.2 * line.size;
                c.top = line.baseline + 0.8 * line.size;
                c.fontSize = line.size;
                c.style = style;
                page.push_back(c);
                x += width;
            }
        }
    }
    return page;
}

// Lines of body text from a baseline down, 12 points apart.
MadePage bodyLines(const QStringList& texts, double baseline, double left = 72)
{
    MadePage lines;
    for (const QString& text : texts) {
        lines.push_back({text, left, baseline});
        baseline -= 12;
    }
    return lines;
}

// Joins pages line by line in the order given; characters follow that order and not the lines'
// positions, which the markers stored apart rely on.
MadePage operator+(MadePage a, const MadePage& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

QString markdownOf(const std::vector<MadePage>& pages, const std::vector<HeadingHint>& hints = {},
                   const std::vector<LinkArea>& links = {})
{
    DocumentStructure structure;
    // Hints and link areas are set before any page is added.
    structure.setHeadingHints(hints);
    structure.setLinkAreas(links);
    for (const MadePage& page : pages)
        structure.addPage(charactersOf(page));
    return MarkdownWriter::write(structure.blocks());
}

struct StructureCase
{
    const char* name;
    std::vector<MadePage> pages;
    QString markdown;
};

// Paragraphs of body text that make 10 points the body's size.
const QStringList kBody{QStringLiteral("The body of the text runs on in words of the body's size so"),
                        QStringLiteral("that the size of most letters is that of the body text here.")};
// kBody's two lines joined by one space, as a paragraph that wraps should come out.
const QString kBodyParagraph =
    QStringLiteral("The body of the text runs on in words of the body's size so that the size of most letters is "
                   "that of the body text here.");

class DocumentStructureTest : public testing::TestWithParam<StructureCase>
{
};

TEST_P(DocumentStructureTest, GivesTheMarkdownOfThePages)
{
    EXPECT_EQ(markdownOf(GetParam().pages).toStdString(), GetParam().markdown.toStdString());
}

// In HeadingLevelsBySizeAndWeight the 20-point title takes #, the 14-point lines ##, and the bold
// body-size "Detail" ###. In Paragraphs the gap from 688 to 670 is 18 against the usual 12, and
// the indented line starts at 84 instead of 72. The running heads differ only in their page
// numbers, and each lone number sits at 40, far below the text.
INSTANTIATE_TEST_SUITE_P(
    MadePages, DocumentStructureTest,
    testing::Values(
        StructureCase{"HeadingLevelsBySizeAndWeight",
                      {MadePage{{QStringLiteral("Title of All"), 72, 750, 20}, {QStringLiteral("Start"), 72, 720, 14}}
                       + bodyLines(kBody, 700) + MadePage{{QStringLiteral("**Detail**"), 72, 660}}
                       + bodyLines(kBody, 645) + MadePage{{QStringLiteral("Next"), 72, 600, 14}}
                       + bodyLines(kBody, 580)},
                      QStringLiteral("# Title of All\n\n## Start\n\n%1\n\n### Detail\n\n%1\n\n## Next\n\n%1\n")
                          .arg(kBodyParagraph)},
        // Bold headings of the body's size ranked by the depth of their numbers; one without a number ranks with
        // the shallowest.
        StructureCase{"HeadingLevelsByNumbering",
                      {MadePage{{QStringLiteral("**1** **Intro**"), 72, 750}} + bodyLines(kBody, 730)
                       + MadePage{{QStringLiteral("**1.1** **Scope**"), 72, 690}} + bodyLines(kBody, 670)
                       + MadePage{{QStringLiteral("**Sources**"), 72, 630}} + bodyLines(kBody, 610)},
                      QStringLiteral("# 1 Intro\n\n%1\n\n## 1.1 Scope\n\n%1\n\n# Sources\n\n%1\n").arg(kBodyParagraph)},
        // A wider gap and a first line's indent both start a paragraph; a word split at a line's end is whole.
        StructureCase{"Paragraphs",
                      {bodyLines({QStringLiteral("One line that goes on in the next with a split exam-"),
                                  QStringLiteral("ple in it and then ends here.")},
                                 700)
                       + bodyLines({QStringLiteral("After a gap, a new paragraph.")}, 670)
                       + MadePage{{QStringLiteral("Indented, another paragraph."), 84, 658}}},
                      QStringLiteral("One line that goes on in the next with a split example in it and then ends "
                                     "here.\n\nAfter a gap, a new paragraph.\n\nIndented, another paragraph.\n")},
        StructureCase{"NestedBulletsWithWrappedLines",
                      {bodyLines(kBody, 750)
                       + MadePage{{QStringLiteral("\u2022 First item that wraps"), 72, 720},
                                  {QStringLiteral("onto a second line"), 80, 708},
                                  {QStringLiteral("\u25E6 Nested item"), 90, 696},
                                  {QStringLiteral("\u2022 Second item"), 72, 684}}},
                      QStringLiteral("%1\n\n- First item that wraps onto a second line\n  - Nested item\n- Second "
                                     "item\n")
                          .arg(kBodyParagraph)},
        StructureCase{"NumberedListsWithLettersInside",
                      {bodyLines(kBody, 750)
                       + MadePage{{QStringLiteral("1. Record the time."), 72, 720},
                                  {QStringLiteral("a) Note the weather."), 90, 708},
                                  {QStringLiteral("b) Note the level."), 90, 696},
                                  {QStringLiteral("2. Walk the transect."), 72, 684}}},
                      QStringLiteral("%1\n\n1. Record the time.\n   1. Note the weather.\n   2. Note the level.\n2. "
                                     "Walk the transect.\n")
                          .arg(kBodyParagraph)},
        StructureCase{"Emphasis",
                      {bodyLines({QStringLiteral("Words **set** **bold** and _italic_ in a line of the body"),
                                  QStringLiteral("with a `code` word.")},
                                 700)},
                      QStringLiteral("Words **set bold** and *italic* in a line of the body with a `code` word.\n")},
        StructureCase{
            "MonospacedLinesAreCode",
            {bodyLines(kBody, 750)
             + MadePage{{QStringLiteral("`int` `main()`"), 72, 720}, {QStringLiteral("`return` `0;`"), 82, 708}}},
            QStringLiteral("%1\n\n```\nint main()\n  return 0;\n```\n").arg(kBodyParagraph)},
        // A running head repeated with its page number, and a lone page number at the foot, go; a paragraph broken
        // by the page goes on.
        StructureCase{
            "RunningHeadsAndPageBreaks",
            {MadePage{{QStringLiteral("Report on the Marsh 1"), 72, 800}} + bodyLines(kBody, 750)
                 + bodyLines({QStringLiteral("A paragraph that the page breaks")}, 720)
                 + MadePage{{QStringLiteral("1"), 300, 40}},
             MadePage{{QStringLiteral("Report on the Marsh 2"), 72, 800}}
                 + bodyLines({QStringLiteral("off in its middle.")}, 750) + MadePage{{QStringLiteral("2"), 300, 40}}},
            QStringLiteral("%1\n\nA paragraph that the page breaks off in its middle.\n").arg(kBodyParagraph)},
        // A list's markers stored apart from their lines, as some makers draw them after the text.
        StructureCase{"MarkersStoredApart",
                      {bodyLines(kBody, 750)
                       + MadePage{{QStringLiteral("First item"), 84, 720},
                                  {QStringLiteral("Second item"), 84, 708},
                                  {QStringLiteral("\u2022"), 72, 720},
                                  {QStringLiteral("\u2022"), 72, 708}}},
                      QStringLiteral("%1\n\n- First item\n- Second item\n").arg(kBodyParagraph)}),
    [](const testing::TestParamInfo<StructureCase>& info) { return std::string(info.param.name); });

// The line is set plain at the body's size; only the hint, whose title differs in case and whose
// level is 3, makes it a ### heading on page 0, the only page added.
TEST(DocumentStructure, FollowsTheHeadingsTheDocumentNames)
{
    const QString markdown =
        markdownOf({bodyLines(kBody, 750) + bodyLines({QStringLiteral("Plain Looking")}, 720) + bodyLines(kBody, 700)},
                   {{QStringLiteral("Plain looking"), 3, 0}});
    EXPECT_EQ(markdown.toStdString(),
              QStringLiteral("%1\n\n### Plain Looking\n\n%1\n").arg(kBodyParagraph).toStdString());
}

// Headings found by their shape stand among those the outline names: a title larger than the outline's chapters
// above them, a smaller kind below them.
TEST(DocumentStructure, FitsFoundHeadingsAroundTheNamedOnes)
{
    const MadePage page = MadePage{{QStringLiteral("Report Title"), 72, 780, 20}} + bodyLines(kBody, 750)
        + MadePage{{QStringLiteral("Named Chapter"), 72, 720, 14}} + bodyLines(kBody, 700)
        + MadePage{{QStringLiteral("Smaller Part"), 72, 670, 12}} + bodyLines(kBody, 650);
    // Only the chapter is named, at level 1, yet it is written as ##: the 20-point title above it
    // takes #, and the 12-point part below takes ###.
    const QString markdown = markdownOf({page}, {{QStringLiteral("Named Chapter"), 1, 0}});
    EXPECT_EQ(markdown.toStdString(),
              QStringLiteral("# Report Title\n\n%1\n\n## Named Chapter\n\n%1\n\n### Smaller Part\n\n%1\n")
                  .arg(kBodyParagraph)
                  .toStdString());
}

TEST(DocumentStructure, LinksTheWordsInALinkArea)
{
    // "release page" stands from 72 + 11 characters of 5 points on the line at 700.
    const QString markdown = markdownOf({bodyLines({QStringLiteral("Go to the release page to get it.")}, 700)}, {},
                                        {{0, 120, 695, 190, 710, QStringLiteral("https://example.com/r")}});
    EXPECT_EQ(markdown.toStdString(), "Go to the [release page](https://example.com/r) to get it.\n");
}

TEST(DocumentStructure, TakesADrawnShapeBeforeALineForItsBullet)
{
    DocumentStructure structure;
    PageExtras extras;
    // The first shape lies just left of the item's first character at 84 and within its line's
    // height of 698 to 708; the second is far from any text.
    extras.smallShapes = {{74, 701, 78, 705}, {300, 300, 303, 303}};
    structure.addPage(charactersOf(bodyLines(kBody, 750) + MadePage{{QStringLiteral("Drawn bullet item"), 84, 700}}),
                      extras);
    EXPECT_EQ(MarkdownWriter::write(structure.blocks()).toStdString(),
              QStringLiteral("%1\n\n- Drawn bullet item\n").arg(kBodyParagraph).toStdString());
}

// A table between paragraphs becomes a pipe table where it stands; the words around it keep their lines whole.
TEST(DocumentStructure, SetsATableWhereItStandsAmongTheParagraphs)
{
    const MadePage table{{QStringLiteral("Bird Morning Evening"), 72, 690},
                         {QStringLiteral("Heron 2 5"), 72, 676},
                         {QStringLiteral("Rail 1 0"), 72, 662}};
    // Each cell set in a column of its own: the words of a row stand far apart.
    MadePage cells;
    for (const MadeLine& row : table) {
        const QStringList words = row.text.split(QLatin1Char(' '));
        for (qsizetype c = 0; c < words.size(); ++c)
            cells.push_back({words[c], 72 + 120 * double(c), row.baseline});
    }
    DocumentStructure structure;
    PageExtras extras;
    // A grid: four rules across, four down.
    for (double y : {700.0, 684.0, 670.0, 656.0})
        extras.rules.push_back({66, y, 426, y});
    for (double x : {66.0, 186.0, 306.0, 426.0})
        extras.rules.push_back({x, 656, x, 700});
    // The body lines above, at 750 and 738, and below, at 620 and 608, lie outside the grid's 656
    // to 700.
    structure.addPage(charactersOf(bodyLines(kBody, 750) + cells + bodyLines(kBody, 620)), extras);
    EXPECT_EQ(MarkdownWriter::write(structure.blocks()).toStdString(),
              QStringLiteral("%1\n\n| Bird | Morning | Evening |\n| --- | --- | --- |\n| Heron | 2 | 5 |\n"
                             "| Rail | 1 | 0 |\n\n%1\n")
                  .arg(kBodyParagraph)
                  .toStdString());
}

// A tagged heading takes its level from its tag, also through a span inside it, and an older "H" from the sections
// it stands in; the outline's bookmarks name headings of their depth on their pages.
TEST(DocumentHints, ReadTagsAndOutline)
{
    PageTags tags;
    // Each element is given its type, its ancestors' types from the root and a parent of -1; the
    // "H" stands inside two Sects.
    tags.elements = {{QStringLiteral("H2"), {QStringLiteral("Document")}, -1, {}, {}},
                     {QStringLiteral("Span"), {QStringLiteral("Document"), QStringLiteral("H3")}, -1, {}, {}},
                     {QStringLiteral("H"), {QStringLiteral("Sect"), QStringLiteral("Sect")}, -1, {}, {}},
                     {QStringLiteral("TD"), {QStringLiteral("Table"), QStringLiteral("TR")}, -1, {}, {}},
                     {QStringLiteral("Figure"), {}, -1, {}, {}}};
    // Characters 0 to 4 point at the five elements, character 5 at none, and character 6 at 7,
    // past the last element; asking for 8 characters goes one past the map.
    tags.elementOfCharacter = {0, 1, 2, 3, 4, -1, 7};
    // H2 and the span inside H3 give their own levels, "H" inside two sections gives Heading2, TD
    // gives TableCell, and Figure, no element, an index past the elements and a character past the
    // map all give None.
    const std::vector<StructureTag> expected{StructureTag::Heading2,  StructureTag::Heading3, StructureTag::Heading2,
                                             StructureTag::TableCell, StructureTag::None,     StructureTag::None,
                                             StructureTag::None,      StructureTag::None};
    EXPECT_EQ(DocumentHints::tagsOf(tags, 8), expected);
    EXPECT_EQ(DocumentHints::tagsOf(PageTags{}, 2), std::vector<StructureTag>(2, StructureTag::None));

    // Each bookmark is given as title, depth, pageIndex, hasY and y.
    const DocumentOutline outline{{QStringLiteral("Before"), 1, 0, false, 0},
                                  {QStringLiteral(" Two  words "), 2, 3, false, 0},
                                  {QStringLiteral("Nowhere"), 1, -1, false, 0}};
    // Pages count from the second argument: "Before" at 0 lies before it, "Nowhere" has no page,
    // and the bookmark on 3 becomes page 3 − 2 = 1, its title trimmed and its inner spaces made
    // one.
    const std::vector<HeadingHint> hints = DocumentHints::headingsOf(outline, 2);
    ASSERT_EQ(hints.size(), 1u);
    EXPECT_EQ(hints[0].title, QStringLiteral("Two words"));
    EXPECT_EQ(hints[0].level, 2);
    EXPECT_EQ(hints[0].page, 1);
}

} // namespace
