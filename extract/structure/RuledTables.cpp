#include "extract/structure/RuledTables.h"

#include "extract/structure/TableCells.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace RuledTables {

namespace {

// Rules closer than this (points) are one: a rule drawn as a thin filled box gives two edges, and cells drawn one
// by one give each border twice.
constexpr double kJoin = 2.0;

// A horizontal rule at `at` from `from` to `to`, or a vertical one likewise.
struct Line
{
    double at, from, to;
};

std::vector<Line> joined(std::vector<Line> lines)
{
    std::sort(lines.begin(), lines.end(),
              [](const Line& a, const Line& b) { return a.at != b.at ? a.at < b.at : a.from < b.from; });
    std::vector<Line> result;
    std::vector<bool> used(lines.size(), false);
    for (size_t i = 0; i < lines.size(); ++i) {
        if (used[i])
            continue;
        Line line = lines[i];
        // Collinear pieces that meet or overlap are one rule.
        for (bool grew = true; grew;) {
            grew = false;
            for (size_t j = i + 1; j < lines.size() && lines[j].at - line.at <= kJoin; ++j) {
                if (!used[j] && lines[j].from <= line.to + kJoin && lines[j].to >= line.from - kJoin) {
                    line.from = std::min(line.from, lines[j].from);
                    line.to = std::max(line.to, lines[j].to);
                    used[j] = true;
                    grew = true;
                }
            }
        }
        result.push_back(line);
    }
    return result;
}

bool crosses(const Line& horizontal, const Line& vertical)
{
    return vertical.at >= horizontal.from - kJoin && vertical.at <= horizontal.to + kJoin
        && horizontal.at >= vertical.from - kJoin && horizontal.at <= vertical.to + kJoin;
}

int root(std::vector<int>& parent, int i)
{
    while (parent[i] != i)
        i = parent[i] = parent[parent[i]];
    return i;
}

// The positions of the lines, those within kJoin of each other as one, ascending.
std::vector<double> positions(const std::vector<Line>& lines)
{
    std::vector<double> at;
    for (const Line& line : lines)
        at.push_back(line.at);
    std::sort(at.begin(), at.end());
    std::vector<double> result;
    for (double a : at) {
        if (result.empty() || a - result.back() > kJoin)
            result.push_back(a);
    }
    return result;
}

// Whether one of the lines at `at` covers the point `along`.
bool drawn(const std::vector<Line>& lines, double at, double along)
{
    return std::any_of(lines.begin(), lines.end(), [&](const Line& l) {
        return std::abs(l.at - at) <= kJoin && l.from - kJoin <= along && along <= l.to + kJoin;
    });
}

// The table of one grid: its horizontal and vertical rules.
bool tableOf(const std::vector<TableWord>& words, std::vector<bool>& taken, const std::vector<Line>& horizontals,
             const std::vector<Line>& verticals, FoundTable& table)
{
    std::vector<double> ys = positions(horizontals);
    std::reverse(ys.begin(), ys.end()); // top first
    const std::vector<double> xs = positions(verticals);
    const int rows = int(ys.size()) - 1, columns = int(xs.size()) - 1;
    if (rows < 1 || columns < 1)
        return false;
    // Grid cells joined where the rule between them is missing: a spanning cell is one region.
    std::vector<int> parent(rows * columns);
    std::iota(parent.begin(), parent.end(), 0);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const double middleY = (ys[r] + ys[r + 1]) / 2, middleX = (xs[c] + xs[c + 1]) / 2;
            if (c + 1 < columns && !drawn(verticals, xs[c + 1], middleY))
                parent[root(parent, r * columns + c + 1)] = root(parent, r * columns + c);
            if (r + 1 < rows && !drawn(horizontals, ys[r + 1], middleX))
                parent[root(parent, (r + 1) * columns + c)] = root(parent, r * columns + c);
        }
    }
    // A region's words go to its first cell, the one of the lowest index.
    std::vector<int> first(rows * columns, -1);
    for (int i = 0; i < rows * columns; ++i) {
        const int region = root(parent, i);
        if (first[region] < 0)
            first[region] = i;
    }
    std::vector<std::vector<int>> cellWords(rows * columns);
    std::vector<int> inside;
    for (int w = 0; w < int(words.size()); ++w) {
        if (taken[w])
            continue;
        const double x = (words[w].left + words[w].right) / 2, y = (words[w].top + words[w].bottom) / 2;
        if (x < xs.front() || x > xs.back() || y > ys.front() || y < ys.back())
            continue;
        const int c = int(std::upper_bound(xs.begin(), xs.end(), x) - xs.begin()) - 1;
        const int r = int(std::upper_bound(ys.begin(), ys.end(), y, std::greater<double>()) - ys.begin()) - 1;
        const int cell = std::clamp(r, 0, rows - 1) * columns + std::clamp(c, 0, columns - 1);
        cellWords[first[root(parent, cell)]].push_back(w);
        inside.push_back(w);
    }
    // Two rows and two columns with words: a framed paragraph or a box around a figure's label is no table.
    std::vector<bool> rowUsed(rows, false), columnUsed(columns, false);
    for (int i = 0; i < rows * columns; ++i) {
        if (!cellWords[i].empty())
            rowUsed[i / columns] = columnUsed[i % columns] = true;
    }
    if (std::count(rowUsed.begin(), rowUsed.end(), true) < 2
        || std::count(columnUsed.begin(), columnUsed.end(), true) < 2)
        return false;
    for (int r = 0; r < rows; ++r) {
        if (!rowUsed[r])
            continue; // the space between a header's double rule, or an empty row of the grid
        std::vector<QString> row;
        for (int c = 0; c < columns; ++c)
            row.push_back(TableCells::textOf(words, cellWords[r * columns + c]));
        table.rows.push_back(row);
    }
    TableCells::takeWords(table, words, inside);
    table.left = xs.front();
    table.right = xs.back();
    table.top = ys.front();
    table.bottom = ys.back();
    for (int w : inside)
        taken[w] = true;
    return true;
}

} // namespace

std::vector<FoundTable> find(const std::vector<TableWord>& words, const std::vector<TableRule>& rules,
                             std::vector<bool>& taken)
{
    std::vector<Line> horizontals, verticals;
    for (const TableRule& rule : rules) {
        const double width = std::abs(rule.x2 - rule.x1), height = std::abs(rule.y2 - rule.y1);
        if (height <= 1.0 && width > kJoin)
            horizontals.push_back({(rule.y1 + rule.y2) / 2, std::min(rule.x1, rule.x2), std::max(rule.x1, rule.x2)});
        else if (width <= 1.0 && height > kJoin)
            verticals.push_back({(rule.x1 + rule.x2) / 2, std::min(rule.y1, rule.y2), std::max(rule.y1, rule.y2)});
    }
    horizontals = joined(horizontals);
    verticals = joined(verticals);
    // The grids: rules joined by their crossings, horizontals first in one index space.
    const int count = int(horizontals.size() + verticals.size());
    std::vector<int> parent(count);
    std::iota(parent.begin(), parent.end(), 0);
    for (size_t h = 0; h < horizontals.size(); ++h) {
        for (size_t v = 0; v < verticals.size(); ++v) {
            if (crosses(horizontals[h], verticals[v]))
                parent[root(parent, int(horizontals.size() + v))] = root(parent, int(h));
        }
    }
    std::vector<FoundTable> tables;
    for (int grid = 0; grid < count; ++grid) {
        if (root(parent, grid) != grid)
            continue;
        std::vector<Line> gridHorizontals, gridVerticals;
        for (int i = 0; i < count; ++i) {
            if (root(parent, i) != grid)
                continue;
            if (i < int(horizontals.size()))
                gridHorizontals.push_back(horizontals[i]);
            else
                gridVerticals.push_back(verticals[i - horizontals.size()]);
        }
        FoundTable table;
        if (gridHorizontals.size() >= 2 && gridVerticals.size() >= 2
            && tableOf(words, taken, gridHorizontals, gridVerticals, table))
            tables.push_back(table);
    }
    return tables;
}

} // namespace RuledTables
