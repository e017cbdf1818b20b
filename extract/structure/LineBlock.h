#pragma once

#include "extract/structure/LineMarkers.h"
#include "extract/structure/StyledLine.h"

#include <QString>

#include <functional>
#include <map>
#include <optional>
#include <vector>

// Lines of a page that belong together: a paragraph, a list item, a heading, a stretch of code; or a table found
// on the page, which stands where its top is.
struct LineBlock
{
    enum class Kind
    {
        Paragraph,
        ListItem,
        Heading,
        Code,
        Table
    };
    Kind kind = Kind::Paragraph;
    std::vector<StyledLine> lines;
    std::optional<LineMarkers::ListMarker> marker;
    // A heading's level where tags or the outline give it; 0 where the analysis finds it.
    int givenLevel = 0;
    // A table's rows of cells, its header rows first.
    std::vector<std::vector<QString>> rows;
    int headerRows = 1;
    double tableTop = 0;

    const StyledLine& first() const { return lines.front(); }
    const StyledLine& last() const { return lines.back(); }
    QString text() const;
    int wordCount() const;
};

// The usual distance from one line's foot to the next's in a paragraph, for each font size of a document: the
// median of those between lines of one size, where they are about a line apart.
class LinePitch
{
public:
    void measure(const std::vector<StyledLine>& lines);
    double of(double fontSize) const;

private:
    std::map<double, std::vector<double>> m_samples;
    mutable std::map<double, double> m_medians;
};

namespace LineBlocks {

// A paragraph is a line farther than this many times the usual pitch from the line before.
inline constexpr double kParagraphPitch = 1.35;
// A paragraph's first line is indented at least this many font sizes.
inline constexpr double kFirstLineIndent = 0.8;

// A page's lines in reading order grouped into blocks: a list item starts at its marker and takes the lines
// aligned with its text; a block ends where the pitch widens, the size, boldness or fixed pitch of the lines
// changes, a line is indented as a paragraph's first, or the text goes up to the next column.
// A line that standsAlone says so of (a heading the document names) is a block of its own.
std::vector<LineBlock> group(const std::vector<StyledLine>& lines, const LinePitch& pitch,
                             const std::function<bool(const StyledLine&)>& standsAlone = {});

} // namespace LineBlocks
