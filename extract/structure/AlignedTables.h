#pragma once

#include "extract/structure/TableFinder.h"

#include <vector>

// Tables without rules: rows of words that keep to the same column bands.
namespace AlignedTables {

// The tables among the words not yet taken, from top to bottom; taken marks the words they take.
std::vector<FoundTable> find(const std::vector<TableWord>& words, std::vector<bool>& taken);

} // namespace AlignedTables
