#pragma once

#include "extract/structure/TableFinder.h"

#include <vector>

// Tables whose cells are bounded by drawn rules.
namespace RuledTables {

// The grids of crossing rules that hold words in two rows and two columns at least, from top to bottom; taken
// marks the words they take.
std::vector<FoundTable> find(const std::vector<TableWord>& words, const std::vector<TableRule>& rules,
                             std::vector<bool>& taken);

} // namespace RuledTables
