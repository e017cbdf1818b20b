#pragma once

#include "extract/structure/LineBlock.h"
#include "extract/structure/StructureBlock.h"

#include <vector>

// The text of a block of lines: its lines joined into one, a word split at a line's end made whole again.
namespace BlockText {

// The words as runs set alike (bold, italic, monospaced, linked), each run's words one space apart; a run follows
// the one before it after a space. skipWords leaves out the first words (a list item's marker); unstyled gives
// one plain run (a heading's words).
enum class Styles
{
    Kept,
    Dropped
};
std::vector<TextSpan> spansOf(const LineBlock& block, int skipWords, Styles styles);

// A block of monospaced lines as they stand, their indents kept in spaces.
QString codeOf(const LineBlock& block);

} // namespace BlockText
