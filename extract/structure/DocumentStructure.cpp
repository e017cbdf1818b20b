/*
 * Builds a document's structure from its pages. addPage keeps each page as styled lines with its
 * rules, and setPageText swaps a page for lines read from plain text. blocks() redoes the whole
 * analysis on a copy at every call, page by page: tables, then grouped lines, then the blocks'
 * kinds and page-split paragraphs. Heading levels and list nesting are then set over the whole
 * document, and neighbouring code blocks merge.
 */
#include "extract/structure/DocumentStructure.h"

#include "extract/structure/BlockText.h"
#include "extract/structure/HeadingLevels.h"
#include "extract/structure/LineBlock.h"
#include "extract/structure/PageFurniture.h"
#include "extract/structure/PageTables.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace {

// The size most of the document's letters have.
double bodySizeOf(const std::vector<std::vector<StyledLine>>& pages)
{
    // Letters are counted per size rounded to half a point, so 10.2 counts as 10 and 10.3 as 10.5.
    std::map<double, qsizetype> letters;
    for (const std::vector<StyledLine>& lines : pages) {
        for (const StyledLine& line : lines) {
            for (const StyledWord& word : line.words)
                letters[std::round(word.fontSize * 2) / 2] += word.text.size();
        }
    }
    double body = 0;
    qsizetype most = 0;
    for (const auto& [size, count] : letters) {
        // Sizes run upward and only a strictly larger count replaces the best, so a tie goes to
        // the smaller size. No words of positive size gives 0.
        if (size > 0 && count > most) {
            most = count;
            body = size;
        }
    }
    return body;
}

// Letters and digits alone, in lower case: a heading's title as its outline and its page spell it.
QString comparable(const QString& text)
{
    // Example: "1.2 Results:" gives "12results", so an outline title matches a line whatever its
    // spacing, punctuation or case.
    QString key;
    for (QChar c : text) {
        if (c.isLetterOrNumber())
            key += c.toLower();
    }
    return key;
}

bool endsSentence(const QString& text)
{
    // Commas, semicolons and colons count too, so a block ending in one is neither a bold nor an
    // italic heading, and is never joined across a page.
    return !text.isEmpty() && QStringLiteral(".,;:!?").contains(text.back());
}

bool isHeadingShaped(const LineBlock& block, double bodySize)
{
    const StyledLine& first = block.first();
    const QString text = block.text();
    if (first.fontSize <= 0 || bodySize <= 0 || block.lines.size() > 3
        || !std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLetter(); }))
        return false;
    const bool bold = std::all_of(block.lines.begin(), block.lines.end(),
                                  [](const StyledLine& line) { return line.allWords(PageCharacter::Bold); });
    // Size is checked first: a block this much larger than the body is a heading whatever its
    // weight or last character. With body 10, a first line of 11.5 points with up to 25 words
    // passes.
    if (first.fontSize >= DocumentStructure::kLargerHeading * bodySize)
        return block.wordCount() <= DocumentStructure::kLargerHeadingWords;
    // Bold needs every word of every line to be bold, while the size may be as small as 0.8 of the
    // body, that is 8 points against 10.
    if (bold)
        return first.fontSize >= DocumentStructure::kBoldHeadingSize * bodySize && block.lines.size() <= 2
            && block.wordCount() <= DocumentStructure::kBoldHeadingWords && !endsSentence(text);
    // The lowest headings of some styles are italic at the body's size: a line of a few words alone.
    return first.allWords(PageCharacter::Italic) && first.fontSize >= 0.95 * bodySize && block.lines.size() == 1
        && block.wordCount() <= DocumentStructure::kItalicHeadingWords && !endsSentence(text);
}

int taggedLevel(StructureTag tag)
{
    if (tag >= StructureTag::Heading1 && tag <= StructureTag::Heading6)
        return int(tag) - int(StructureTag::Heading1) + 1;
    return 0;
}

// Decides each block's kind from its tags, the document's named headings and its shape. It keys
// named levels by page and comparable title, so a later hint with the same page and title
// overwrites an earlier one.
class Classifier
{
public:
    Classifier(double bodySize, const std::vector<HeadingHint>& hints)
        : m_bodySize(bodySize)
    {
        for (const HeadingHint& hint : hints)
            m_hints[{hint.page, comparable(hint.title)}] = hint.level;
    }

    // Whether the line is a heading the document names.
    bool isNamedHeading(const StyledLine& line) const
    {
        // Used while lines are grouped, so that a line named as a heading on its page makes a
        // block of its own.
        return !m_hints.empty() && m_hints.count({line.page, comparable(line.text())}) > 0;
    }

    void classify(LineBlock& block) const
    {
        // The order matters. Tables are never changed, and a heading tag on the first line beats
        // any kind found by grouping. A code tag comes next. Only paragraphs are tested against
        // the outline and then by shape, so list items and code stay as they are.
        if (block.kind == LineBlock::Kind::Table)
            return;
        const StructureTag tag = block.first().tag();
        if (const int level = taggedLevel(tag)) {
            block.kind = LineBlock::Kind::Heading;
            block.givenLevel = level;
            return;
        }
        if (tag == StructureTag::Code) {
            block.kind = LineBlock::Kind::Code;
            return;
        }
        if (block.kind != LineBlock::Kind::Paragraph)
            return;
        const auto hint = m_hints.find({block.first().page, comparable(block.text())});
        if (hint != m_hints.end()) {
            block.kind = LineBlock::Kind::Heading;
            block.givenLevel = hint->second;
        } else if (isHeadingShaped(block, m_bodySize)) {
            block.kind = LineBlock::Kind::Heading;
        }
    }

private:
    double m_bodySize;
    std::map<std::pair<int, QString>, int> m_hints;
};

void linkWords(std::vector<std::vector<StyledLine>>& pages, const std::vector<LinkArea>& links)
{
    for (const LinkArea& area : links) {
        // Areas on pages that do not exist are skipped. A word takes the link when its centre lies
        // inside the area, with y growing upward; where areas overlap, the last one wins.
        if (area.page < 0 || area.page >= int(pages.size()))
            continue;
        for (StyledLine& line : pages[size_t(area.page)]) {
            for (StyledWord& word : line.words) {
                const double x = (word.left + word.right) / 2;
                const double y = (word.bottom + word.top) / 2;
                if (x >= area.left && x <= area.right && y >= area.bottom && y <= area.top)
                    word.link = area.address;
            }
        }
    }
}

// A paragraph that a page breaks off goes on in the first paragraph of the next page when it ends without a
// sentence's end and the next goes on in lower case; a list item's wrapped lines do the same.
void joinAcrossPages(std::vector<LineBlock>& blocks, size_t pageStart)
{
    if (pageStart == 0 || pageStart >= blocks.size())
        return;
    LineBlock& before = blocks[pageStart - 1];
    const LineBlock& after = blocks[pageStart];
    // Only the last block of the previous page and the first block of this page are looked at. A
    // joined block holds lines of both pages.
    if ((before.kind != LineBlock::Kind::Paragraph && before.kind != LineBlock::Kind::ListItem)
        || after.kind != LineBlock::Kind::Paragraph)
        return;
    const QString text = before.last().text();
    const QString next = after.first().text();
    // Example: "as shown in the" followed by "following table" is joined. A line ending in "." is
    // not joined, nor is a next line that starts with a capital or a digit.
    if (endsSentence(text) || next.isEmpty() || !next.front().isLower())
        return;
    before.lines.insert(before.lines.end(), after.lines.begin(), after.lines.end());
    blocks.erase(blocks.begin() + qsizetype(pageStart));
}

// Levels for every heading: a heading the document names keeps its level, and a heading found by its shape takes
// the level of the named headings of its kind, or stands as many levels above or below the nearest kind that has
// one as the kinds between them; where that would rise above 1 (a title above an outline's chapters), every level
// moves down alike, so that their order stays.
void setHeadingLevels(std::vector<LineBlock>& blocks, std::vector<int>& levels)
{
    std::vector<HeadingLevels::Shape> shapes;
    std::vector<size_t> headings;
    for (size_t i = 0; i < blocks.size(); ++i) {
        const LineBlock& block = blocks[i];
        if (block.kind != LineBlock::Kind::Heading)
            continue;
        // A heading's kind comes from its first line, which must have a word, since the numbering
        // depth is read from that word.
        shapes.push_back({block.first().fontSize, block.first().allWords(PageCharacter::Bold),
                          block.first().allWords(PageCharacter::Italic),
                          LineMarkers::numberingDepth(block.first().words.front().text)});
        headings.push_back(i);
    }
    const std::vector<int> shapeLevels = HeadingLevels::levelsOf(shapes);
    // The named level most of each kind's named headings have.
    std::map<int, std::map<int, int>> namedCounts;
    for (size_t k = 0; k < headings.size(); ++k) {
        if (const int given = blocks[headings[k]].givenLevel)
            ++namedCounts[shapeLevels[k]][given];
    }
    std::map<int, int> anchors;
    for (const auto& [shape, counts] : namedCounts) {
        // The most frequent named level anchors each shape level; on a tie, max_element keeps the
        // first, which is the smaller level.
        anchors[shape] = std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
                             return a.second < b.second;
                         })->first;
    }
    const auto levelOfShape = [&anchors](int shape) {
        // Without anchors the shape level stands. Otherwise a level counts from the nearest
        // anchored shape level at or above it, or up from the first anchor when every anchor lies
        // below. With shape 2 anchored at level 1 and shape 4 at level 2, shape 3 gives 2, shape 5
        // gives 3 and shape 1 gives 0.
        if (anchors.empty())
            return shape;
        auto above = anchors.upper_bound(shape);
        if (above != anchors.begin()) {
            --above;
            return above->second + (shape - above->first);
        }
        return anchors.begin()->second - (anchors.begin()->first - shape);
    };
    levels.assign(blocks.size(), 0);
    // lowest starts at 1, so levels shift only when one fell to 0 or below: 0, 1, 2 become 1, 2,
    // 3, capped at 6. Blocks that are not headings keep 0.
    int lowest = 1;
    for (size_t k = 0; k < headings.size(); ++k) {
        const int given = blocks[headings[k]].givenLevel;
        levels[headings[k]] = given > 0 ? given : levelOfShape(shapeLevels[k]);
        lowest = std::min(lowest, levels[headings[k]]);
    }
    for (size_t i : headings)
        levels[i] = std::min(6, levels[i] + (1 - lowest));
}

// Each list item's nesting: the items before it in the same list whose markers stand left of its own hold it.
std::vector<int> listNesting(const std::vector<LineBlock>& blocks)
{
    std::vector<int> nesting(blocks.size(), 0);
    std::vector<double> markerLefts;
    for (size_t i = 0; i < blocks.size(); ++i) {
        const LineBlock& block = blocks[i];
        if (block.kind != LineBlock::Kind::ListItem) {
            markerLefts.clear();
            continue;
        }
        const double left = block.first().left;
        // Markers within half the font size, and never less than half a point, count as one
        // indent. With size 10 and items at 72, 90 and 72, the nestings are 0, 1 and 0: the third
        // item pops 90 and takes the place of 72.
        const double tolerance = 0.5 * std::max(1.0, block.first().fontSize);
        while (!markerLefts.empty() && markerLefts.back() > left + tolerance)
            markerLefts.pop_back();
        if (markerLefts.empty() || left > markerLefts.back() + tolerance)
            markerLefts.push_back(left);
        else
            markerLefts.back() = left;
        nesting[i] = int(markerLefts.size()) - 1;
    }
    return nesting;
}

StructureBlock toBlock(const LineBlock& block, int level)
{
    StructureBlock out;
    switch (block.kind) {
    case LineBlock::Kind::Heading:
        out.kind = StructureBlock::Kind::Heading;
        // A heading's level is clamped to 1 to 6, and its words lose their styles but keep their
        // links.
        out.level = std::clamp(level, 1, 6);
        out.spans = BlockText::spansOf(block, 0, BlockText::Styles::Dropped);
        break;
    case LineBlock::Kind::ListItem:
        out.kind = StructureBlock::Kind::ListItem;
        out.level = level;
        out.ordered = block.marker && block.marker->ordered;
        out.number = block.marker ? block.marker->number : 0;
        out.spans = BlockText::spansOf(block, 1, BlockText::Styles::Kept);
        break;
    case LineBlock::Kind::Code:
        out.kind = StructureBlock::Kind::Code;
        out.code = BlockText::codeOf(block);
        break;
    case LineBlock::Kind::Table:
        out.kind = StructureBlock::Kind::Table;
        out.rows = block.rows;
        out.headerRows = block.headerRows;
        break;
    case LineBlock::Kind::Paragraph:
        out.spans = BlockText::spansOf(block, 0, BlockText::Styles::Kept);
        break;
    }
    return out;
}

// A page's blocks with its tables among them, each before the first block below its top.
void placeTables(std::vector<LineBlock>& blocks, std::vector<LineBlock> tables)
{
    for (LineBlock& table : tables) {
        const auto below = std::find_if(blocks.begin(), blocks.end(), [&](const LineBlock& b) {
            // Blocks are compared by their first line's top, with y growing upward. With tableTop
            // 500 and text blocks topped at 700, 600 and 450, the table goes before the third; it
            // goes at the end when no block lies below. Tables already placed are passed over.
            return b.kind != LineBlock::Kind::Table && b.first().top <= table.tableTop;
        });
        blocks.insert(below, std::move(table));
    }
}

} // namespace

void DocumentStructure::addPage(const PageCharacters& page, const PageExtras& extras)
{
    m_pages.push_back({StyledLines::ofPage(page, int(m_pages.size()), extras), extras.rules});
}

void DocumentStructure::setPageText(int page, const QString& text)
{
    // An index out of range is ignored; otherwise the page's lines are replaced and its rules
    // emptied.
    if (page >= 0 && page < int(m_pages.size()))
        m_pages[size_t(page)] = {StyledLines::ofText(text, page), {}};
}

StructureBlocks DocumentStructure::blocks() const
{
    // Works on a copy of each page's lines, so marking links and leaving out furniture leave
    // m_pages as it was.
    std::vector<std::vector<StyledLine>> pages;
    pages.reserve(m_pages.size());
    for (const Page& page : m_pages)
        pages.push_back(page.lines);
    linkWords(pages, m_links);
    // The body size is measured before running heads and footers are left out, so their letters
    // count too.
    const double bodySize = bodySizeOf(pages);
    PageFurniture::leaveOut(pages, bodySize);

    LinePitch pitch;
    for (const std::vector<StyledLine>& lines : pages)
        pitch.measure(lines);
    const Classifier classifier(bodySize, m_hints);
    std::vector<LineBlock> blocks;
    for (size_t p = 0; p < pages.size(); ++p) {
        std::vector<LineBlock> tables = PageTables::takeTables(pages[p], m_pages[p].rules);
        std::vector<LineBlock> pageBlocks = LineBlocks::group(
            pages[p], pitch, [&classifier](const StyledLine& line) { return classifier.isNamedHeading(line); });
        placeTables(pageBlocks, std::move(tables));
        for (LineBlock& block : pageBlocks)
            classifier.classify(block);
        const size_t pageStart = blocks.size();
        blocks.insert(blocks.end(), std::make_move_iterator(pageBlocks.begin()),
                      std::make_move_iterator(pageBlocks.end()));
        joinAcrossPages(blocks, pageStart);
    }

    std::vector<int> levels;
    setHeadingLevels(blocks, levels);
    const std::vector<int> nesting = listNesting(blocks);
    StructureBlocks out;
    out.reserve(blocks.size());
    for (size_t i = 0; i < blocks.size(); ++i) {
        const bool isItem = blocks[i].kind == LineBlock::Kind::ListItem;
        StructureBlock block = toBlock(blocks[i], isItem ? nesting[i] : levels[i]);
        // A listing's blank lines part it into blocks; it stays one.
        if (block.kind == StructureBlock::Kind::Code && !out.empty() && out.back().kind == block.kind) {
            out.back().code += QStringLiteral("\n\n") + block.code;
            continue;
        }
        out.push_back(std::move(block));
    }
    return out;
}
