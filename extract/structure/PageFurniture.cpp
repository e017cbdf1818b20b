#include "extract/structure/PageFurniture.h"

#include "extract/analysis/RunningHeads.h"

#include <QRegularExpression>

#include <map>
#include <set>

namespace PageFurniture {

namespace {

// How many lines at each end of a page may be running heads or footers.
constexpr int kEdgeLines = 2;

bool isPageNumber(const QString& text)
{
    static const QRegularExpression number(
        QStringLiteral("^(?:[-\u2013\u2014]\\s*)?(?:\\d{1,4}|[ivxlc]{1,6}|[IVXLC]{1,6})(?:\\s*[-\u2013\u2014])?$|"
                       "^(?:Page|Seite)\\s+\\d+(?:\\s+(?:of|/|von)\\s+\\d+)?$"));
    return number.match(text).hasMatch();
}

// The line's key: its comparable text and which end of the page it stands at.
QString keyOf(const StyledLine& line, bool top)
{
    return (top ? QStringLiteral("t:") : QStringLiteral("b:")) + RunningHeads::comparableLine(line.text());
}

// A line set apart as a heading is (larger than the body's text, or bold) is not furniture, as headings such as
// "Examples" open many pages.
bool looksLikeHeading(const StyledLine& line, double bodySize)
{
    return line.fontSize > 1.1 * bodySize || line.allWords(PageCharacter::Bold);
}

} // namespace

void leaveOut(std::vector<std::vector<StyledLine>>& pages, double bodySize)
{
    std::map<QString, std::set<int>> pagesOfKey;
    for (int p = 0; p < int(pages.size()); ++p) {
        const std::vector<StyledLine>& lines = pages[size_t(p)];
        for (int i = 0; i < int(lines.size()) && i < kEdgeLines; ++i)
            pagesOfKey[keyOf(lines[size_t(i)], true)].insert(p);
        for (int i = int(lines.size()) - 1; i >= 0 && i >= int(lines.size()) - kEdgeLines; --i)
            pagesOfKey[keyOf(lines[size_t(i)], false)].insert(p);
    }
    const auto isFurniture = [&](const StyledLine& line, bool top) {
        if (line.tag() == StructureTag::Artifact || isPageNumber(line.text()))
            return true;
        return pagesOfKey[keyOf(line, top)].size() >= 2 && !looksLikeHeading(line, bodySize);
    };
    for (std::vector<StyledLine>& lines : pages) {
        // From each end inwards, while the lines are furniture: a head's second line only under a first one.
        std::vector<char> drop(lines.size(), 0);
        for (int i = 0; i < int(lines.size()) && i < kEdgeLines && isFurniture(lines[size_t(i)], true); ++i)
            drop[size_t(i)] = 1;
        for (int i = int(lines.size()) - 1, n = 0; i >= 0 && n < kEdgeLines && isFurniture(lines[size_t(i)], false);
             --i, ++n)
            drop[size_t(i)] = 1;
        for (size_t i = 0; i < lines.size(); ++i)
            drop[i] = drop[i] || lines[i].tag() == StructureTag::Artifact;
        std::vector<StyledLine> kept;
        kept.reserve(lines.size());
        for (size_t i = 0; i < lines.size(); ++i) {
            if (!drop[i])
                kept.push_back(std::move(lines[i]));
        }
        lines = std::move(kept);
    }
}

} // namespace PageFurniture
