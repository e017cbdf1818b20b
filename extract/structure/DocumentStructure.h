#pragma once

#include "extract/analysis/PageCharacter.h"
#include "extract/structure/StructureBlock.h"
#include "extract/structure/StructureHints.h"
#include "extract/structure/StyledLine.h"

#include <QString>

#include <vector>

// The structure of a document from its pages' characters in reading order, their boxes, sizes and font styles:
// headings, paragraphs, list items, code and tables, without running heads, footers and page numbers.
//
// A heading is a short block of one to three lines set larger than the body's text (kLargerHeading), or bold
// (kBoldHeading) and alone; its level is that of its kind through the whole document (HeadingLevels.h). Where the
// document tags its headings or its outline names them (HeadingHint), those levels stand. A list item starts at a
// bullet or a number (LineMarkers.h); its nesting follows the indent of its marker among the items before it.
// A block of lines all in a fixed-pitch font is code.
class DocumentStructure
{
public:
    // Headings the document names (its outline, its tagged headings).
    void setHeadingHints(std::vector<HeadingHint> hints) { m_hints = std::move(hints); }
    // Areas of pages that link to addresses.
    void setLinkAreas(std::vector<LinkArea> areas) { m_links = std::move(areas); }

    // The next page (numbered from 0 as added): its characters, and what else the document tells of it.
    void addPage(const PageCharacters& page, const PageExtras& extras = {});
    // A page added before (from 0) as text alone, as OCR reads it: its lines make paragraphs where blank lines
    // part them.
    void setPageText(int page, const QString& text);
    int pageCount() const { return int(m_pages.size()); }

    StructureBlocks blocks() const;

    // A heading is at least this many times the body's size, or bold and at least kBoldHeadingSize times it.
    static constexpr double kLargerHeading = 1.15;
    static constexpr double kBoldHeadingSize = 0.8;
    // Words a heading has at most: set larger, and bold at the body's size.
    static constexpr int kLargerHeadingWords = 25;
    static constexpr int kBoldHeadingWords = 15;
    // A line of italic words alone at the body's size is a heading of so many words at most.
    static constexpr int kItalicHeadingWords = 8;

private:
    struct Page
    {
        std::vector<StyledLine> lines;
        std::vector<PageRule> rules;
    };
    std::vector<Page> m_pages;
    std::vector<HeadingHint> m_hints;
    std::vector<LinkArea> m_links;
};
