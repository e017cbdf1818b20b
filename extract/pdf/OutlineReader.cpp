/*
 * Reads a document's bookmark tree into a flat list of entries in reading order. Each entry has
 * its depth and title and, where the bookmark has a destination, its page index and height on that
 * page. readDocumentOutline walks the tree and entryOf turns each bookmark into an entry.
 */
#include "extract/pdf/OutlineReader.h"

#include "extract/pdf/Utf16Buffer.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

namespace {

// The title is always read. The page and the height stay unset when the bookmark has no
// destination, and the height alone stays unset when the library reports no Y for it.
OutlineEntry entryOf(const PdfiumLibrary::Functions& pdf, FPDF_DOCUMENT document, FPDF_BOOKMARK bookmark, int depth)
{
    OutlineEntry entry;
    entry.depth = depth;
    entry.title =
        utf16String([&](void* buffer, unsigned long length) { return pdf.bookmarkGetTitle(bookmark, buffer, length); });
    FPDF_DEST dest = pdf.bookmarkGetDest(document, bookmark);
    if (!dest)
        return entry;
    entry.pageIndex = pdf.destGetDestPageIndex(document, dest);
    FPDF_BOOL hasX = 0, hasY = 0, hasZoom = 0;
    FS_FLOAT x = 0, y = 0, zoom = 0;
    if (pdf.destGetLocationInPage(dest, &hasX, &hasY, &hasZoom, &x, &y, &zoom) && hasY) {
        entry.hasY = true;
        entry.y = y;
    }
    return entry;
}

} // namespace

DocumentOutline readDocumentOutline(const PdfiumLibrary::Functions& pdf, PdfiumLibrary::Document document)
{
    DocumentOutline outline;
    if (!document || !pdf.bookmarkGetFirstChild || !pdf.bookmarkGetNextSibling || !pdf.bookmarkGetTitle
        || !pdf.bookmarkGetDest || !pdf.destGetDestPageIndex || !pdf.destGetLocationInPage)
        return outline;
    // The walk keeps its own stack, as an outline may nest deeper than the program's stack would hold; the library
    // leaves items that lead back to earlier ones to its caller.
    std::unordered_set<FPDF_BOOKMARK> seen;
    std::vector<std::pair<FPDF_BOOKMARK, int>> pending;
    auto pushChildren = [&](FPDF_BOOKMARK parent, int depth) {
        const size_t first = pending.size();
        for (FPDF_BOOKMARK child = pdf.bookmarkGetFirstChild(document, parent); child && seen.insert(child).second;
             child = pdf.bookmarkGetNextSibling(document, child))
            pending.emplace_back(child, depth);
        // Children are found first to last and then reversed, so the first child is popped first
        // and entries come in reading order: children A and B, with A holding A1, come out as A,
        // A1, B. The sibling walk stops at the first child already met.
        std::reverse(pending.begin() + static_cast<std::ptrdiff_t>(first), pending.end());
    };
    pushChildren(nullptr, 1);
    while (!pending.empty()) {
        const auto [bookmark, depth] = pending.back();
        pending.pop_back();
        outline.push_back(entryOf(pdf, document, bookmark, depth));
        pushChildren(bookmark, depth + 1);
    }
    return outline;
}
