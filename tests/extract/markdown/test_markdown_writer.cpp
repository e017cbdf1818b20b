/*
 * Checks that MarkdownWriter::write turns a list of structure blocks into the exact Markdown
 * expected, one case per parameter. Small builders make paragraph, list item, code and table
 * blocks, each setting only the fields its kind uses; the heading case builds its block inline.
 * Each case pairs a name, the blocks and the full expected text, and the generator at the end
 * turns the name into the test's suffix.
 */
#include "extract/markdown/MarkdownWriter.h"

#include <gtest/gtest.h>

namespace {

// Leaves the block's kind at its default, which the expected outputs treat as a paragraph; each
// span brings its own emphasis flags and link.
StructureBlock paragraph(std::vector<TextSpan> spans)
{
    StructureBlock block;
    block.spans = std::move(spans);
    return block;
}

// A list item with one plain span: level counts nesting from 0, and number is the marker written
// when ordered is true, so item(2, true, 3, ...) comes out as "3. deeper".
StructureBlock item(int level, bool ordered, int number, const QString& text)
{
    StructureBlock block;
    block.kind = StructureBlock::Kind::ListItem;
    block.level = level;
    block.ordered = ordered;
    block.number = number;
    block.spans = {{text}};
    return block;
}

// Code keeps its text in code rather than in spans, so the writer can fence it whole with its line
// breaks and leading spaces.
StructureBlock code(const QString& text)
{
    StructureBlock block;
    block.kind = StructureBlock::Kind::Code;
    block.code = text;
    return block;
}

// Rows may differ in length: the first row is written as the header, and a shorter row is padded
// with empty cells, as the table case expects.
StructureBlock table(std::vector<std::vector<QString>> rows)
{
    StructureBlock block;
    block.kind = StructureBlock::Kind::Table;
    block.rows = std::move(rows);
    return block;
}

// One parameter of the suite; name must be usable as a test name, since the generator makes it the
// suffix.
struct WriterCase
{
    const char* name;
    StructureBlocks blocks;
    // The whole expected text, ending in a single newline, with a blank line between blocks except
    // between list items that follow one another.
    const char* markdown;
};

class MarkdownWriterTest : public testing::TestWithParam<WriterCase>
{
};

TEST_P(MarkdownWriterTest, WritesTheBlocks)
{
    // Converting to std::string lets the comparison with a char literal print both texts when they
    // differ.
    EXPECT_EQ(MarkdownWriter::write(GetParam().blocks).toStdString(), GetParam().markdown);
}

// The last argument names each instance after its case, so a failure reads as
// Blocks/MarkdownWriterTest.WritesTheBlocks/Headings.
INSTANTIATE_TEST_SUITE_P(
    Blocks, MarkdownWriterTest,
    testing::Values(
        // Signs of Markdown in plain words stay words.
        WriterCase{"EscapesWhatMarkdownWouldRead",
                   {paragraph({{QStringLiteral("a *star* [x] <b> a_b _c_ back\\slash `tick`")}}),
                    paragraph({{QStringLiteral("# not a heading")}}), paragraph({{QStringLiteral("1. not a list")}}),
                    paragraph({{QStringLiteral("- not an item")}}), paragraph({{QStringLiteral("> not a quote")}})},
                   "a \\*star\\* \\[x\\] \\<b> a_b \\_c\\_ back\\\\slash \\`tick\\`\n\n\\# not a heading\n\n1\\. not "
                   "a list\n\n\\- not an item\n\n\\> not a quote\n"},
        WriterCase{"Emphasis",
                   {paragraph({{QStringLiteral("plain")},
                               {QStringLiteral("strong words"), true},
                               {QStringLiteral("leaning"), false, true},
                               {QStringLiteral("both"), true, true},
                               {QStringLiteral("x = `y`"), false, false, true},
                               {QStringLiteral("the page (2)"), false, false, false,
                                QStringLiteral("https://example.com/a b(c)")}})},
                   "plain **strong words** *leaning* ***both*** `` x = `y` `` [the page (2)](https://example.com/"
                   "a%20b%28c%29)\n"},
        WriterCase{"Headings",
                   {[] {
                       // Level 9 is deeper than Markdown goes; the expected six hashes show the
                       // writer caps it, while the stars inside the words are still escaped.
                       StructureBlock h;
                       h.kind = StructureBlock::Kind::Heading;
                       h.level = 9;
                       h.spans = {{QStringLiteral("Deep *one*")}};
                       return h;
                   }()},
                   "###### Deep \\*one\\*\n"},
        // A nested item stands under its parent's words: 2 spaces under a bullet, 3 under "1. ".
        WriterCase{"NestedLists",
                   {item(0, true, 1, QStringLiteral("one")), item(1, false, 0, QStringLiteral("under one")),
                    item(2, true, 3, QStringLiteral("deeper")), item(0, true, 2, QStringLiteral("two")),
                    paragraph({{QStringLiteral("after")}}), item(1, false, 0, QStringLiteral("skipped level"))},
                   "1. one\n   - under one\n     3. deeper\n2. two\n\nafter\n\n  - skipped level\n"},
        WriterCase{"CodeFencedPastItsBackticks",
                   {code(QStringLiteral("a ``` b\n  c")), code(QStringLiteral("plain"))},
                   "````\na ``` b\n  c\n````\n\n```\nplain\n```\n"},
        WriterCase{"TableWithHeaderAndEscapedBars",
                   {table({{QStringLiteral("Name"), QStringLiteral("Value")},
                           {QStringLiteral("a|b"), QStringLiteral("wrapped\nline")},
                           {QStringLiteral("short row")}})},
                   "| Name | Value |\n| --- | --- |\n| a\\|b | wrapped line |\n| short row |  |\n"}),
    [](const testing::TestParamInfo<WriterCase>& info) { return std::string(info.param.name); });

} // namespace
