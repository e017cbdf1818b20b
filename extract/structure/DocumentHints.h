#pragma once

#include "extract/analysis/DocumentOutline.h"
#include "extract/analysis/PageLink.h"
#include "extract/analysis/PageTags.h"
#include "extract/structure/StructureHints.h"
#include "extract/structure/TableFinder.h"

#include <vector>

// What the PDF library reads of a document beside its characters, as the structure analysis takes it.
namespace DocumentHints {

// The outline's bookmarks as headings of their depth, on their pages counted from firstPage.
std::vector<HeadingHint> headingsOf(const DocumentOutline& outline, int firstPage);

// Each character's tag from the element it is drawn in, or the nearest of its ancestors that tells a structure;
// one tag a character, None throughout for a page without tags.
std::vector<StructureTag> tagsOf(const PageTags& tags, size_t characterCount);

// The page's links to web and mail addresses; links within the document stay words.
std::vector<LinkArea> linkAreasOf(const std::vector<PageLink>& links, int page);

} // namespace DocumentHints
