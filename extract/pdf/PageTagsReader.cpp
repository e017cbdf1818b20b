/*
 * Links each character of a page's text to the tagged structure element that draws it. walkTree
 * flattens the page's structure tree into elements in document order and maps each marked-content
 * number to its element. readPageTags then finds each character's text object, reads that object's
 * innermost marked-content number and looks it up. Last, joinAddedCharacters gives the spaces and
 * line breaks the text page added to the element around them.
 */
#include "extract/pdf/PageTagsReader.h"

#include "extract/pdf/Utf16Buffer.h"

#include <algorithm>
#include <memory>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace {

// Every one of these calls is needed. The mark calls that markedContentOf prefers are optional and
// are checked there.
bool hasTagCalls(const PdfiumLibrary::Functions& pdf)
{
    return pdf.structTreeGetForPage && pdf.structTreeClose && pdf.structTreeCountChildren
        && pdf.structTreeGetChildAtIndex && pdf.structElementGetType && pdf.structElementGetAltText
        && pdf.structElementGetActualText && pdf.structElementCountChildren && pdf.structElementGetChildAtIndex
        && pdf.structElementGetMarkedContentIdAtIndex && pdf.textGetTextObject && pdf.pageObjectGetMarkedContentID
        && pdf.textCountChars && pdf.textIsGenerated;
}

// The elements of the tree with the marked content each owns.
struct TreeWalk
{
    // Elements in document order; a parent's index is always smaller than its children's.
    std::vector<TagElement> elements;
    // Maps a marked-content number to the index of the first element that claims it.
    std::unordered_map<int, int> elementOfMcid;
};

TagElement elementOf(const PdfiumLibrary::Functions& pdf, FPDF_STRUCTELEMENT element, int parent,
                     const std::vector<TagElement>& elements)
{
    TagElement tag;
    tag.type = utf16String(
        [&](void* buffer, unsigned long length) { return pdf.structElementGetType(element, buffer, length); });
    tag.altText = utf16String(
        [&](void* buffer, unsigned long length) { return pdf.structElementGetAltText(element, buffer, length); });
    tag.actualText = utf16String(
        [&](void* buffer, unsigned long length) { return pdf.structElementGetActualText(element, buffer, length); });
    tag.parent = parent;
    if (parent >= 0) {
        const TagElement& up = elements[static_cast<size_t>(parent)];
        // The parent is already in elements, so its ancestors plus its own type give this
        // element's ancestors, outermost first.
        tag.ancestorTypes = up.ancestorTypes;
        tag.ancestorTypes.append(up.type);
    }
    return tag;
}

// Walks the tree from its top in document order, on a stack of its own as a tree may nest deeply. A number of
// marked content that two elements claim stays with the first.
TreeWalk walkTree(const PdfiumLibrary::Functions& pdf, FPDF_STRUCTTREE tree)
{
    TreeWalk walk;
    std::unordered_set<FPDF_STRUCTELEMENT> seen;
    std::vector<std::pair<FPDF_STRUCTELEMENT, int>> pending;
    // Top elements are pushed last to first so that the first one is taken first.
    for (int i = pdf.structTreeCountChildren(tree) - 1; i >= 0; --i)
        if (FPDF_STRUCTELEMENT top = pdf.structTreeGetChildAtIndex(tree, i))
            pending.emplace_back(top, -1);
    while (!pending.empty()) {
        const auto [element, parent] = pending.back();
        pending.pop_back();
        // An element met again through a loop in the tree is skipped, which keeps the walk finite.
        if (!seen.insert(element).second)
            continue;
        const int index = static_cast<int>(walk.elements.size());
        walk.elements.push_back(elementOf(pdf, element, parent, walk.elements));
        const int count = pdf.structElementCountChildren(element);
        std::vector<FPDF_STRUCTELEMENT> children;
        for (int i = 0; i < count; ++i) {
            if (FPDF_STRUCTELEMENT child = pdf.structElementGetChildAtIndex(element, i)) {
                children.push_back(child);
                continue;
            }
            // A child index with no element is a marked-content reference; negative numbers are
            // ignored.
            const int mcid = pdf.structElementGetMarkedContentIdAtIndex(element, i);
            if (mcid >= 0)
                walk.elementOfMcid.emplace(mcid, index);
        }
        for (auto child = children.rbegin(); child != children.rend(); ++child)
            pending.emplace_back(*child, index);
    }
    return walk;
}

// The number of the innermost marked content that draws the object. Tagging programs (WeasyPrint) nest the content
// of an element in that of its ancestors, where the outermost number, which FPDFPageObj_GetMarkedContentID gives,
// is the ancestor's.
int markedContentOf(const PdfiumLibrary::Functions& pdf, FPDF_PAGEOBJECT object)
{
    if (pdf.pageObjectCountMarks && pdf.pageObjectGetMark && pdf.pageObjectMarkGetParamIntValue) {
        // The search starts from the last mark, the innermost one. The first mark with a
        // non-negative MCID wins, and when none has one the result is -1.
        for (int i = pdf.pageObjectCountMarks(object) - 1; i >= 0; --i) {
            int mcid = -1;
            FPDF_PAGEOBJECTMARK mark = pdf.pageObjectGetMark(object, static_cast<unsigned long>(i));
            if (mark && pdf.pageObjectMarkGetParamIntValue(mark, "MCID", &mcid) && mcid >= 0)
                return mcid;
        }
        return -1;
    }
    // Without the mark calls, only the outermost number can be had.
    return pdf.pageObjectGetMarkedContentID(object);
}

// A run of characters the text page added (spaces, line breaks) between two characters of one element joins it.
void joinAddedCharacters(const PdfiumLibrary::Functions& pdf, FPDF_TEXTPAGE textPage, std::vector<int>& elements)
{
    const int count = static_cast<int>(elements.size());
    for (int i = 0; i < count;) {
        if (elements[i] >= 0 || pdf.textIsGenerated(textPage, i) != 1) {
            ++i;
            continue;
        }
        int end = i;
        while (end < count && elements[end] < 0 && pdf.textIsGenerated(textPage, end) == 1)
            ++end;
        // A run is filled only when the characters on both sides share an element. Elements 3,
        // gap, 3 become 3, 3, 3, while 3, gap, 4 stays as it is.
        if (i > 0 && end < count && elements[i - 1] >= 0 && elements[i - 1] == elements[end])
            std::fill(elements.begin() + i, elements.begin() + end, elements[end]);
        i = end;
    }
}

} // namespace

PageTags readPageTags(const PdfiumLibrary::Functions& pdf, PdfiumLibrary::Page page, PdfiumLibrary::TextPage textPage)
{
    PageTags tags;
    if (!page || !textPage || !hasTagCalls(pdf))
        return tags;
    // The pointer closes the tree on every return below.
    const std::unique_ptr<std::remove_pointer_t<FPDF_STRUCTTREE>, decltype(pdf.structTreeClose)> tree(
        pdf.structTreeGetForPage(page), pdf.structTreeClose);
    if (!tree)
        return tags;
    TreeWalk walk = walkTree(pdf, tree.get());
    const int count = pdf.textCountChars(textPage);
    // A tree that claims no marked content, or a page with no characters, gives empty tags.
    if (walk.elementOfMcid.empty() || count <= 0)
        return tags;

    tags.elementOfCharacter.assign(static_cast<size_t>(count), -1);
    // The characters of one text object share its marked content.
    std::unordered_map<FPDF_PAGEOBJECT, int> elementOfObject;
    for (int i = 0; i < count; ++i) {
        FPDF_PAGEOBJECT object = pdf.textGetTextObject(textPage, i);
        if (!object)
            continue;
        // Each text object's number is looked up once and cached, with -1 for an object that no
        // element claims.
        auto found = elementOfObject.find(object);
        if (found == elementOfObject.end()) {
            const auto owner = walk.elementOfMcid.find(markedContentOf(pdf, object));
            found = elementOfObject.emplace(object, owner == walk.elementOfMcid.end() ? -1 : owner->second).first;
        }
        tags.elementOfCharacter[static_cast<size_t>(i)] = found->second;
    }
    // Runs after every character is set, as it compares the characters on both sides of each gap.
    joinAddedCharacters(pdf, textPage, tags.elementOfCharacter);
    tags.elements = std::move(walk.elements);
    return tags;
}
