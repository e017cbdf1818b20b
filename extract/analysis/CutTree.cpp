#include "extract/analysis/CutTree.h"

#include <algorithm>
#include <cmath>

namespace ReadingOrder {

namespace {

// The narrowest gutter between columns, in font sizes.
constexpr double kGutter = 0.7;
// How much wider than the page's usual gap between lines a gap across a region must be, in font sizes, to part
// it into bands.
constexpr double kBandGap = 0.4;
// A gap across a region this much wider than the usual gap between lines, in font sizes, parts it into bands
// before any gutter parts it into columns.
constexpr double kStrongBandGap = 2.0;
// A cut across a region comes before its widest gutter when a part it makes has a gutter this many times as wide
// (and a gutter's width more).
constexpr double kRevealedGutter = 1.5;
// Only a region without a clear gutter of its own, in font sizes, is looked over for such cuts.
constexpr double kRevealingGutterLimit = 3;
// Columns of one width side by side are the page's columns even where a wider gutter stands inside one of them
// (between a table's names and its figures): a gutter may stand this many font sizes off where equal columns
// would put it, as a ragged last column makes the columns look narrower than they are.
constexpr double kGridSlack = 1.0;
// Equal columns are the page's columns, not one table's, when two side by side each have at least this many
// blank rows where the other has text: a table's rows line up across all its columns; one blank row the other
// side lacks may be a cell that wraps.
constexpr int kOwnBlankRows = 2;

class CutTree
{
public:
    CutTree(const PageSegments& segments, double lineGap, bool rightToLeft)
        : m_segments(segments)
        , m_lineGap(lineGap)
        , m_rightToLeft(rightToLeft)
    {
    }

    // A gap between the segments' extents along one axis: its middle and its width.
    struct Gap
    {
        double at = 0;
        double width = 0;
    };
    template <typename Low, typename High>
    std::vector<Gap> gaps(const std::vector<int>& segments, Low low, High high) const
    {
        // Text set upright (a banner down the margin) stands beside the page's flow and does not block its gaps.
        std::vector<std::pair<double, double>> extents;
        for (int s : segments) {
            if (!m_segments[s].upright)
                extents.push_back({low(m_segments[s].box), high(m_segments[s].box)});
        }
        if (extents.empty())
            return {};
        std::sort(extents.begin(), extents.end());
        std::vector<Gap> found;
        double reach = extents.front().second;
        for (const auto& [from, to] : extents) {
            if (from > reach)
                found.push_back({(from + reach) / 2, from - reach});
            reach = std::max(reach, to);
        }
        return found;
    }
    static Gap widest(const std::vector<Gap>& gaps)
    {
        Gap widest;
        for (const Gap& gap : gaps) {
            if (gap.width > widest.width)
                widest = gap;
        }
        return widest;
    }
    std::vector<Gap> gutters(const std::vector<int>& segments) const
    {
        if (segments.size() < 2)
            return {};
        return gaps(
            segments, [](const Box& b) { return b.left; }, [](const Box& b) { return b.right; });
    }
    Gap widestGutter(const std::vector<int>& segments) const { return widest(gutters(segments)); }
    std::vector<Gap> bandGaps(const std::vector<int>& segments) const
    {
        return gaps(
            segments, [](const Box& b) { return b.bottom; }, [](const Box& b) { return b.top; });
    }
    // Where a segment goes in a cut: by its box, or for upright text, which may reach across the cut, by its
    // middle.
    static bool isAbove(const Segment& segment, double y)
    {
        return segment.upright ? segment.box.top + segment.box.bottom >= 2 * y : segment.box.bottom >= y;
    }
    static bool isLeftOf(const Segment& segment, double x)
    {
        return segment.upright ? segment.box.left + segment.box.right <= 2 * x : segment.box.right <= x;
    }
    // The parts a horizontal cut at y makes (above, below): how many segments each holds and the width of its
    // widest gutter, in one pass over the region's segments sorted by their left edge, as a region is looked over
    // for such cuts at each of its gaps between bands.
    struct PartsAround
    {
        size_t size[2] = {0, 0};
        double widestGutter[2] = {0, 0};
    };
    PartsAround partsAround(const std::vector<int>& byLeft, double y) const
    {
        PartsAround parts;
        double reach[2] = {0, 0};
        bool reached[2] = {false, false};
        for (int s : byLeft) {
            const Segment& segment = m_segments[s];
            const int part = isAbove(segment, y) ? 0 : 1;
            ++parts.size[part];
            // Upright text does not block gaps (see gaps()).
            if (segment.upright)
                continue;
            if (reached[part] && segment.box.left > reach[part])
                parts.widestGutter[part] = std::max(parts.widestGutter[part], segment.box.left - reach[part]);
            reach[part] = reached[part] ? std::max(reach[part], segment.box.right) : segment.box.right;
            reached[part] = true;
        }
        return parts;
    }

    Node cut(const std::vector<int>& segments) const
    {
        Node node;
        node.segments = segments;
        for (int s : segments)
            node.box.add(m_segments[s].box);
        if (segments.size() < 2)
            return node;
        const double em = m_segments.fontSizeOf(segments);
        const std::vector<Gap> verticals = gutters(segments);
        const Gap vertical = widest(verticals);
        const std::vector<Gap> bands = bandGaps(segments);
        Gap horizontal = widest(bands);
        const double gutter = vertical.width / em;
        double band = (horizontal.width - m_lineGap) / em;
        // A wide gap across the whole region parts it before any gutter: blocks side by side in rows (verses, a
        // form's fields) are read row by row.
        bool columns = gutter >= kGutter && gutter >= band && band < kStrongBandGap;
        // Columns that each have blank lines of their own beside the other's text are separate flows: they stand
        // where blank lines of both fall side by side, parting them as widely as their gutter does.
        const bool flows = gutter >= kGutter && band < kStrongBandGap && areSeparateFlows(segments, vertical.at, em);
        columns = columns || flows;
        // A heading or a line of labels across the page can cover the gutter between the columns below it: a cut
        // under it that opens a gutter much wider than any of the whole comes first. A wide gap across the region
        // (to a page number under the gutter) parts it first.
        if (gutter < kRevealingGutterLimit && band < kStrongBandGap) {
            // Of the cuts that open a gutter, the one whose columns hold the most of the region: a heading, a
            // box or a footer goes, the columns stay whole.
            Gap revealing;
            size_t revealed = 0;
            std::vector<int> byLeft = segments;
            std::sort(byLeft.begin(), byLeft.end(),
                      [this](int a, int b) { return m_segments[a].box.left < m_segments[b].box.left; });
            for (const Gap& gap : bands) {
                if ((gap.width - m_lineGap) / em < kBandGap)
                    continue;
                const PartsAround parts = partsAround(byLeft, gap.at);
                const double needed = (kRevealedGutter * gutter + kGutter) * em;
                size_t size = 0;
                for (int part = 0; part < 2; ++part) {
                    if (parts.widestGutter[part] >= needed)
                        size = std::max(size, parts.size[part]);
                }
                if (size > revealed || (size == revealed && size > 0 && gap.width > revealing.width)) {
                    revealing = gap;
                    revealed = size;
                }
            }
            if (revealed > 0 && !(flows && continuesColumns(segments, revealing.at, vertical.at))) {
                horizontal = revealing;
                band = kBandGap;
                columns = false;
            }
        }
        if (!columns && band < kBandGap)
            return node;
        if (columns) {
            std::vector<std::vector<int>> parts = pageColumns(segments, node.box, verticals, vertical, em);
            if (!parts.empty()) {
                node.kind = Node::Kind::Columns;
                node.pageColumns = true;
                if (m_rightToLeft)
                    std::reverse(parts.begin(), parts.end());
                for (const std::vector<int>& part : parts) {
                    Node child = cut(part);
                    if (child.pageColumns) {
                        for (Node& grandchild : child.children)
                            node.children.push_back(std::move(grandchild));
                    } else {
                        node.children.push_back(std::move(child));
                    }
                }
                return node;
            }
        }
        std::vector<int> first, second;
        for (int s : segments) {
            const Segment& segment = m_segments[s];
            const bool before =
                columns ? isLeftOf(segment, vertical.at) != m_rightToLeft : isAbove(segment, horizontal.at);
            (before ? first : second).push_back(s);
        }
        if (first.empty() || second.empty())
            return node;
        node.kind = columns ? Node::Kind::Columns : Node::Kind::Bands;
        for (const std::vector<int>* part : {&first, &second}) {
            Node child = cut(*part);
            // Nested cuts of one kind are one cut with more parts; the page's columns stay a cut of their own.
            if (child.kind == node.kind && !child.pageColumns) {
                for (Node& grandchild : child.children)
                    node.children.push_back(std::move(grandchild));
            } else {
                node.children.push_back(std::move(child));
            }
        }
        return node;
    }

    // The page's columns, left to right, when equal columns side by side part the region where its widest gutter
    // does not: that gutter stands inside a column (between a table's names and its figures) and the narrower
    // ones between the columns are the page's. Only columns that show themselves separate flows count: two side
    // by side whose blank rows fall where the other has text. Nothing where the widest gutter is one of them, as
    // the cut at it finds them.
    std::vector<std::vector<int>> pageColumns(const std::vector<int>& segments, const Box& box,
                                              const std::vector<Gap>& verticals, const Gap& widestGap, double em) const
    {
        const int most = int(box.width() / (kTextColumnWidth * em));
        if (most < 2)
            return {};
        std::vector<Gap> gutters;
        for (const Gap& gap : verticals) {
            if (gap.width >= kGutter * em)
                gutters.push_back(gap);
        }
        if (gutters.size() < 2)
            return {};
        for (int count = most; count >= 2; --count) {
            std::vector<double> cuts;
            for (int i = 1; i < count; ++i) {
                const double x = box.left + i * box.width() / count;
                const auto gutter = std::find_if(gutters.begin(), gutters.end(), [&](const Gap& gap) {
                    return std::abs(gap.at - x) <= gap.width / 2 + kGridSlack * em;
                });
                if (gutter == gutters.end() || gutter->at == widestGap.at)
                    break;
                cuts.push_back(gutter->at);
            }
            if (int(cuts.size()) != count - 1)
                continue;
            auto parts = std::vector<std::vector<int>>(size_t(count));
            for (int s : segments) {
                const Segment& segment = m_segments[s];
                const auto column =
                    std::count_if(cuts.begin(), cuts.end(), [&](double cut) { return !isLeftOf(segment, cut); });
                parts[size_t(column)].push_back(s);
            }
            if (std::any_of(parts.begin(), parts.end(), [](const std::vector<int>& part) { return part.empty(); }))
                continue;
            for (size_t c = 0; c + 1 < parts.size(); ++c) {
                if (ownBlankRows(parts[c], parts[c + 1], em) >= kOwnBlankRows
                    && ownBlankRows(parts[c + 1], parts[c], em) >= kOwnBlankRows)
                    return parts;
            }
        }
        return {};
    }

    // Whether the parts either side of a gutter are columns of text, each with blank rows of its own beside the
    // other's text (the columns of a table hold short cells, and its rows line up across them).
    bool areSeparateFlows(const std::vector<int>& segments, double gutter, double em) const
    {
        Node parts[2];
        for (int s : segments) {
            Node& part = parts[isLeftOf(m_segments[s], gutter) ? 0 : 1];
            part.segments.push_back(s);
            part.box.add(m_segments[s].box);
        }
        return !parts[0].segments.empty() && !parts[1].segments.empty()
            && m_segments.isTextColumn(parts[0].segments, parts[0].box)
            && m_segments.isTextColumn(parts[1].segments, parts[1].box)
            && ownBlankRows(parts[0].segments, parts[1].segments, em) >= kOwnBlankRows
            && ownBlankRows(parts[1].segments, parts[0].segments, em) >= kOwnBlankRows;
    }

    // Whether the smaller part a cut at y makes is lines of the columns either side of the gutter, half of them on
    // each side filling their column as lines of text do: the ragged last lines of separate flows, not a footer
    // or a heading that a cut leaves.
    bool continuesColumns(const std::vector<int>& segments, double y, double gutter) const
    {
        Box columns[2];
        std::vector<int> parts[2];
        for (int s : segments) {
            const Segment& segment = m_segments[s];
            columns[isLeftOf(segment, gutter) ? 0 : 1].add(segment.box);
            parts[isAbove(segment, y) ? 0 : 1].push_back(s);
        }
        int lines[2] = {0, 0};
        int full[2] = {0, 0};
        for (int s : parts[0].size() < parts[1].size() ? parts[0] : parts[1]) {
            const Segment& segment = m_segments[s];
            const int side = isLeftOf(segment, gutter) ? 0 : 1;
            ++lines[side];
            full[side] += segment.box.width() >= kTextColumnFill * columns[side].width();
        }
        return lines[0] > 0 && lines[1] > 0 && 2 * full[0] >= lines[0] && 2 * full[1] >= lines[1];
    }

    // How many of the blank rows between one column's lines have a line of the other beside them.
    int ownBlankRows(const std::vector<int>& column, const std::vector<int>& other, double em) const
    {
        int own = 0;
        for (const Gap& gap : bandGaps(column)) {
            if ((gap.width - m_lineGap) / em < kBandGap)
                continue;
            own += std::any_of(other.begin(), other.end(), [&](int s) {
                const Segment& segment = m_segments[s];
                return !segment.upright && std::abs(segment.middle() - gap.at) < gap.width / 2;
            });
        }
        return own;
    }

private:
    const PageSegments& m_segments;
    const double m_lineGap;
    const bool m_rightToLeft;
};

} // namespace

Node cut(const PageSegments& segments, const std::vector<int>& region, double lineGap, bool rightToLeft)
{
    return CutTree(segments, lineGap, rightToLeft).cut(region);
}

} // namespace ReadingOrder
