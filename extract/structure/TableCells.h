#pragma once

#include "extract/structure/TableFinder.h"

#include <vector>

// What both kinds of table do with the words of a cell or a row: their lines, and the text of a cell.
namespace TableCells {

// The words (indexes into words) in lines from top to bottom, each line's words from left to right. A word joins
// a line whose band it overlaps by half its height or more.
std::vector<std::vector<int>> linesOf(const std::vector<TableWord>& words, std::vector<int> indexes);

// The cell's lines joined with spaces; a line that ends in a hyphen after a letter runs on into the next.
QString textOf(const std::vector<TableWord>& words, const std::vector<int>& indexes);

// The box of the words, set on the table, with the words it took.
void takeWords(FoundTable& table, const std::vector<TableWord>& words, const std::vector<int>& indexes);

} // namespace TableCells
