#pragma once

#include <QString>

#include <vector>

// The tables of a page, found from its words and its drawn rules alone. Coordinates are the page's points, y upwards.

struct TableWord
{
    QString text;
    double left, bottom, right, top;
};

// A drawn line or a box's edge, from (x1, y1) to (x2, y2).
struct TableRule
{
    double x1, y1, x2, y2;
};

struct FoundTable
{
    double left, bottom, right, top;
    // The cells row by row, the header first; every row has as many cells as the table has columns.
    std::vector<std::vector<QString>> rows;
    int headerRows = 1;
    // The indexes of the words the table took, into the words it was found among.
    std::vector<int> words;
};

// The page's tables from top to bottom. Ruled tables are the grids of crossing rules with text in two columns and
// two rows at least; a cell that spans grid cells (a missing rule between them) gives its text to its first
// column's and first row's cell and leaves the others empty. Tables without rules are the words of three rows or
// more that keep to two column bands or more, none of them prose in two columns, a list's markers beside its
// items or a table of contents. A cell's wrapped lines are joined with spaces.
std::vector<FoundTable> findTables(const std::vector<TableWord>& words, const std::vector<TableRule>& rules);
