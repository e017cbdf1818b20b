#include "extract/structure/PageTables.h"

namespace PageTables {

std::vector<LineBlock> takeTables(std::vector<StyledLine>& /*lines*/, const std::vector<PageRule>& /*rules*/)
{
    // No table finder yet: every word stays in the text's flow.
    return {};
}

} // namespace PageTables
