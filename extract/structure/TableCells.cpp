/*
 * Splits the words of a cell or row into visual lines, joins them into one text, and sets a
 * table's box from them; all three work on indexes into one shared words vector. linesOf sorts the
 * words by vertical centre from the top down and grows one band per line; textOf reads those lines
 * in order; takeWords needs no line structure and only spans the box.
 */
#include "extract/structure/TableCells.h"

#include <algorithm>

namespace TableCells {

std::vector<std::vector<int>> linesOf(const std::vector<TableWord>& words, std::vector<int> indexes)
{
    // top + bottom is twice the centre, so this orders words from highest to lowest centre,
    // leftmost first on a tie; each word is then compared only with the band of the line built
    // just before it.
    std::sort(indexes.begin(), indexes.end(), [&](int a, int b) {
        const double ca = words[a].top + words[a].bottom, cb = words[b].top + words[b].bottom;
        return ca != cb ? ca > cb : words[a].left < words[b].left;
    });
    std::vector<std::vector<int>> lines;
    double lineTop = 0, lineBottom = 0;
    for (int index : indexes) {
        const TableWord& w = words[index];
        // Example: a band 100..110 and a word 102..111 overlap by 8 against a smaller height of 9,
        // and 8 >= 4.5, so the word joins. While lines is empty the zero band is never consulted.
        const double overlap = std::min(w.top, lineTop) - std::max(w.bottom, lineBottom);
        // The floor keeps the division-free test defined: a word of zero height needs an overlap
        // of at least 0.5e-6, so it never joins a band it merely touches.
        const double height = std::max(1e-6, std::min(w.top - w.bottom, lineTop - lineBottom));
        if (!lines.empty() && overlap >= 0.5 * height) {
            lines.back().push_back(index);
            // The band widens to hold the word, so later words are measured against the grown
            // band, not the first word's.
            lineTop = std::max(lineTop, w.top);
            lineBottom = std::min(lineBottom, w.bottom);
        } else {
            lines.push_back({index});
            lineTop = w.top;
            lineBottom = w.bottom;
        }
    }
    // The centre sort can interleave words of one line whose centres differ slightly; this
    // restores left-to-right order.
    for (auto& line : lines)
        std::sort(line.begin(), line.end(), [&](int a, int b) { return words[a].left < words[b].left; });
    return lines;
}

QString textOf(const std::vector<TableWord>& words, const std::vector<int>& indexes)
{
    QString text;
    for (const auto& line : linesOf(words, indexes)) {
        // A word broken at the line's end, or a compound at its hyphen: either way the hyphen stays.
        const bool runsOn = text.size() >= 2 && text.endsWith(QLatin1Char('-')) && text[text.size() - 2].isLetter();
        if (!text.isEmpty() && !runsOn)
            text += QLatin1Char(' ');
        for (size_t i = 0; i < line.size(); ++i)
            text += (i ? QStringLiteral(" ") : QString()) + words[line[i]].text;
    }
    return text;
}

void takeWords(FoundTable& table, const std::vector<TableWord>& words, const std::vector<int>& indexes)
{
    table.words = indexes;
    // The stored indexes are sorted while the box is built in the given order; with no indexes the
    // box fields are left as they were.
    std::sort(table.words.begin(), table.words.end());
    bool first = true;
    for (int index : indexes) {
        const TableWord& w = words[index];
        table.left = first ? w.left : std::min(table.left, w.left);
        table.bottom = first ? w.bottom : std::min(table.bottom, w.bottom);
        table.right = first ? w.right : std::max(table.right, w.right);
        table.top = first ? w.top : std::max(table.top, w.top);
        first = false;
    }
}

} // namespace TableCells
