/*
 * Turns what the PDF library reads beside the characters into hints for the structure analysis:
 * outline entries become heading hints, each character's tagged element becomes a structure tag,
 * and outside links become link areas. The three functions are independent, and each builds a new
 * vector.
 */
#include "extract/structure/DocumentHints.h"

namespace DocumentHints {

namespace {

StructureTag tagOfType(const QString& type)
{
    // H1 to H6 map by their digit, so "H3" gives Heading1 plus 2; the arithmetic takes Heading1 to
    // Heading6 as consecutive values.
    if (type.size() == 2 && type[0] == QLatin1Char('H') && type[1] >= QLatin1Char('1') && type[1] <= QLatin1Char('6'))
        return StructureTag(int(StructureTag::Heading1) + type[1].digitValue() - 1);
    if (type == QLatin1String("Title"))
        return StructureTag::Heading1;
    if (type == QLatin1String("P"))
        return StructureTag::Paragraph;
    if (type == QLatin1String("LI") || type == QLatin1String("LBody"))
        return StructureTag::ListItem;
    if (type == QLatin1String("Lbl"))
        return StructureTag::Label;
    if (type == QLatin1String("TH"))
        return StructureTag::TableHeader;
    if (type == QLatin1String("TD"))
        return StructureTag::TableCell;
    if (type == QLatin1String("Code"))
        return StructureTag::Code;
    return StructureTag::None;
}

// A heading of the older kind, "H", takes its level from the sections it stands in.
StructureTag tagOfElement(const TagElement& element)
{
    if (element.type == QLatin1String("H")) {
        const int sections = int(element.ancestorTypes.count(QLatin1String("Sect")));
        // One Sect ancestor gives level 1 and two give level 2; none still gives Heading1, and
        // seven or more stop at Heading6.
        return StructureTag(int(StructureTag::Heading1) + qBound(0, sections - 1, 5));
    }
    if (const StructureTag tag = tagOfType(element.type); tag != StructureTag::None)
        return tag;
    // Spans and unstructured wrappers stand for the nearest element above them that has a meaning.
    for (auto type = element.ancestorTypes.crbegin(); type != element.ancestorTypes.crend(); ++type) {
        if (const StructureTag tag = tagOfType(*type); tag != StructureTag::None)
            return tag;
    }
    return StructureTag::None;
}

} // namespace

std::vector<HeadingHint> headingsOf(const DocumentOutline& outline, int firstPage)
{
    std::vector<HeadingHint> hints;
    for (const OutlineEntry& entry : outline) {
        // Entries before firstPage or with blank titles are left out, and whitespace in a title is
        // collapsed. With firstPage 2, an entry on page 5 lands on page 3.
        if (entry.pageIndex >= firstPage && !entry.title.trimmed().isEmpty())
            hints.push_back({entry.title.simplified(), entry.depth, entry.pageIndex - firstPage});
    }
    return hints;
}

std::vector<StructureTag> tagsOf(const PageTags& tags, size_t characterCount)
{
    std::vector<StructureTag> out(characterCount, StructureTag::None);
    if (tags.isEmpty())
        return out;
    std::vector<StructureTag> ofElement;
    ofElement.reserve(tags.elements.size());
    for (const TagElement& element : tags.elements)
        ofElement.push_back(tagOfElement(element));
    // Characters past the end of elementOfCharacter stay None, as do those whose element index is
    // negative or out of range.
    const size_t count = std::min(characterCount, tags.elementOfCharacter.size());
    for (size_t i = 0; i < count; ++i) {
        const int element = tags.elementOfCharacter[i];
        if (element >= 0 && size_t(element) < ofElement.size())
            out[i] = ofElement[size_t(element)];
    }
    return out;
}

std::vector<LinkArea> linkAreasOf(const std::vector<PageLink>& links, int page)
{
    std::vector<LinkArea> areas;
    for (const PageLink& link : links) {
        // Each box of a link gives its own area with the same address.
        if (link.isInternal() || link.address.isEmpty())
            continue;
        for (const PageBox& box : link.boxes)
            areas.push_back({page, box.left, box.bottom, box.right, box.top, link.address});
    }
    return areas;
}

} // namespace DocumentHints
