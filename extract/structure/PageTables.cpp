/*
 * Finds a page's tables among its words and pulls them out of the flow of lines. Words of lines
 * that are neither monospaced nor tagged as code are flattened for findTables, and each found
 * table becomes a Table block. The lines are then rebuilt from the words no table took.
 */
#include "extract/structure/PageTables.h"

#include "extract/structure/TableFinder.h"

#include <algorithm>

namespace PageTables {

std::vector<LineBlock> takeTables(std::vector<StyledLine>& lines, const std::vector<PageRule>& rules)
{
    // Code keeps its columns as it stands: a printed matrix or code beside its comments is no table.
    std::vector<TableWord> words;
    // origins[i] is the line and word that words[i] came from, so the indices in a found table's
    // words lead back to the lines.
    std::vector<std::pair<size_t, size_t>> origins;
    for (size_t l = 0; l < lines.size(); ++l) {
        if (lines[l].allWords(PageCharacter::Monospaced) || lines[l].tag() == StructureTag::Code)
            continue;
        for (size_t w = 0; w < lines[l].words.size(); ++w) {
            const StyledWord& word = lines[l].words[w];
            words.push_back({word.text, word.left, word.bottom, word.right, word.top});
            origins.emplace_back(l, w);
        }
    }
    const std::vector<FoundTable> found = findTables(words, rules);
    if (found.empty())
        return {};

    std::vector<std::vector<bool>> taken(lines.size());
    for (size_t l = 0; l < lines.size(); ++l)
        taken[l].assign(lines[l].words.size(), false);
    std::vector<LineBlock> tables;
    for (const FoundTable& table : found) {
        LineBlock block;
        block.kind = LineBlock::Kind::Table;
        block.rows = table.rows;
        block.headerRows = table.headerRows;
        block.tableTop = table.top;
        tables.push_back(std::move(block));
        for (int index : table.words) {
            // Indices outside the flattened list are passed over.
            if (index >= 0 && size_t(index) < origins.size())
                taken[origins[size_t(index)].first][origins[size_t(index)].second] = true;
        }
    }

    std::vector<StyledLine> kept;
    kept.reserve(lines.size());
    for (size_t l = 0; l < lines.size(); ++l) {
        StyledLine& line = lines[l];
        std::vector<StyledWord> left;
        for (size_t w = 0; w < line.words.size(); ++w) {
            if (!taken[l][w])
                left.push_back(std::move(line.words[w]));
        }
        // A line whose every word went into a table is dropped.
        if (left.empty())
            continue;
        const bool shortened = left.size() != line.words.size();
        line.words = std::move(left);
        // Only a shortened line gets new left and right edges, taken from its first and last
        // remaining word; its bottom and top stay as they were.
        if (shortened) {
            line.left = line.words.front().left;
            line.right = line.words.back().right;
        }
        kept.push_back(std::move(line));
    }
    lines = std::move(kept);
    return tables;
}

} // namespace PageTables
