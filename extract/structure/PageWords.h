#pragma once

#include "extract/analysis/PageCharacter.h"
#include "extract/structure/TableFinder.h"

#include <vector>

// A page's words for the structure analysis, from its characters.
namespace PageWords {

// Runs of visible characters between the spaces and line breaks of the page's text, split too where the next
// character stands back, on another line, or a third of its size or more after the last.
std::vector<TableWord> wordsOf(const PageCharacters& characters);

} // namespace PageWords
