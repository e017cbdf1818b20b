#include "extract/analysis/StoredOrderVerdict.h"

#include <algorithm>

namespace ReadingOrder {

namespace {

// How often the stored order must go back to an earlier column of text for it to be stored across them, counting
// only segments of at least this many letters.
constexpr int kBackAndForth = 2;
constexpr int kWordLetters = 3;
// Columns stored row by row are read that way unless the longest holds this many lines: a verse's half-lines
// and a table's cells side by side are stored across on purpose, and on a short block nothing tells them from
// columns.
constexpr int kStoredAcrossRows = 8;
// A band is as wide as the columns beside it when it is at least this share of its region's width; one set
// over their gutter, this share.
constexpr double kWideBand = 0.7;
constexpr double kCentredBand = 0.3;

class Verdict
{
public:
    explicit Verdict(const PageSegments& segments)
        : m_segments(segments)
    {
    }

    static bool hasColumns(const Node& node)
    {
        return node.kind == Node::Kind::Columns
            || std::any_of(node.children.begin(), node.children.end(), [](const Node& c) { return hasColumns(c); });
    }

    // Columns of text are read one after the other in their order: the stored order is wrong when it goes back
    // and forth between them (rows across the gutter, lines stored alternately) or stores one before another
    // that is read ahead of it.
    bool columnsStoredWrongly(const Node& node) const
    {
        std::vector<int> owner(m_segments.all().size(), -1);
        for (size_t c = 0; c < node.children.size(); ++c) {
            if (!node.pageColumns && !m_segments.isTextColumn(node.children[c].segments, node.children[c].box))
                continue;
            for (int s : node.children[c].segments)
                owner[size_t(s)] = int(c);
        }
        // Numbers and marks at a column's edge (a chapter's number, a page number) may fall to the wrong side of a
        // narrow gutter; the order of the columns shows in their words.
        std::vector<int> stored;
        for (int s : node.segments) {
            if (owner[size_t(s)] >= 0 && m_segments.wordLetters(m_segments[s]) >= kWordLetters)
                stored.push_back(s);
        }
        std::sort(stored.begin(), stored.end(),
                  [this](int a, int b) { return m_segments[a].first() < m_segments[b].first(); });
        // Going back to an earlier column once may be a stray line (a page number under a column); going back
        // again and again is text stored across the columns.
        int previous = -1;
        int backwards = 0;
        for (int s : stored) {
            const int column = owner[size_t(s)];
            backwards += column < previous;
            previous = column;
        }
        size_t longest = 0;
        for (size_t c = 0; c < node.children.size(); ++c) {
            if (owner[size_t(node.children[c].segments.front())] == int(c))
                longest = std::max(longest, m_segments.linesOf(node.children[c].segments).size());
        }
        if (backwards >= kBackAndForth && longest >= kStoredAcrossRows)
            return true;
        // Whatever stands beside a column of text (a box, a list) is read after it when stored wholly before it;
        // what merely touches its corner (an example set to the other side above it) is not beside it.
        for (size_t c = 0; c < node.children.size(); ++c) {
            const Node& column = node.children[c];
            if (owner[size_t(column.segments.front())] != int(c))
                continue;
            for (size_t later = c + 1; later < node.children.size(); ++later) {
                const Node& beside = node.children[later];
                const double overlap =
                    std::min(column.box.top, beside.box.top) - std::max(column.box.bottom, beside.box.bottom);
                if (overlap >= m_segments.fontSizeOf(column.segments)
                    && lastStored(m_segments, beside) < firstStored(m_segments, column))
                    return true;
            }
        }
        return false;
    }

    static const Node* firstColumns(const Node& node)
    {
        if (node.kind == Node::Kind::Columns)
            return &node;
        for (const Node& child : node.children) {
            if (const Node* columns = firstColumns(child))
                return columns;
        }
        return nullptr;
    }

    // Whether the band reaches over a gutter of the other band's columns, as a title set across them does.
    static bool spansGutter(const Node& band, const Node& other)
    {
        const Node* columns = firstColumns(other);
        if (!columns)
            return false;
        for (size_t c = 0; c + 1 < columns->children.size(); ++c) {
            if (band.box.left < columns->children[c].box.right && band.box.right > columns->children[c + 1].box.left)
                return true;
        }
        return false;
    }

    // A band across the columns of another band (as wide as they are, or set over a gutter and wide enough not
    // to be a mark) belongs before them when above, after them when below.
    bool bandsStoredWrongly(const Node& node) const
    {
        const auto isAcross = [&](const Node& band, const Node& other) {
            if (band.kind == Node::Kind::Columns || !hasColumns(other))
                return false;
            return band.box.width() >= kWideBand * node.box.width()
                || (band.box.width() >= kCentredBand * node.box.width() && spansGutter(band, other));
        };
        for (size_t i = 0; i < node.children.size(); ++i) {
            for (size_t j = i + 1; j < node.children.size(); ++j) {
                const Node& above = node.children[i];
                const Node& below = node.children[j];
                if (isAcross(above, below) && firstStored(m_segments, above) > lastStored(m_segments, below))
                    return true;
                if (isAcross(below, above) && lastStored(m_segments, below) < firstStored(m_segments, above))
                    return true;
            }
        }
        return false;
    }

    bool isWrong(const Node& node) const
    {
        if (node.kind == Node::Kind::Columns && columnsStoredWrongly(node))
            return true;
        if (node.kind == Node::Kind::Bands && bandsStoredWrongly(node))
            return true;
        return std::any_of(node.children.begin(), node.children.end(), [this](const Node& c) { return isWrong(c); });
    }

private:
    const PageSegments& m_segments;
};

} // namespace

int firstStored(const PageSegments& segments, const Node& node)
{
    int first = std::numeric_limits<int>::max();
    for (int s : node.segments)
        first = std::min(first, segments[s].first());
    return first;
}

int lastStored(const PageSegments& segments, const Node& node)
{
    int last = -1;
    for (int s : node.segments)
        last = std::max(last, segments[s].characters.back());
    return last;
}

bool columnsStoredWrongly(const PageSegments& segments, const Node& node)
{
    return Verdict(segments).columnsStoredWrongly(node);
}

bool bandsStoredWrongly(const PageSegments& segments, const Node& node)
{
    return Verdict(segments).bandsStoredWrongly(node);
}

bool isStoredWrongly(const PageSegments& segments, const Node& root)
{
    return Verdict(segments).isWrong(root);
}

} // namespace ReadingOrder
