#include "extract/structure/TableFinder.h"

#include "extract/structure/AlignedTables.h"
#include "extract/structure/RuledTables.h"

#include <algorithm>

std::vector<FoundTable> findTables(const std::vector<TableWord>& words, const std::vector<TableRule>& rules)
{
    // The rules decide first: the words of a ruled table are not read again for aligned columns.
    std::vector<bool> taken(words.size(), false);
    std::vector<FoundTable> tables = RuledTables::find(words, rules, taken);
    for (FoundTable& table : AlignedTables::find(words, taken))
        tables.push_back(std::move(table));
    std::sort(tables.begin(), tables.end(), [](const FoundTable& a, const FoundTable& b) { return a.top > b.top; });
    return tables;
}
