/*
 * Builds a segment tree per page and turns it into lines only when the stored order is judged
 * wrong. Each public function makes a fresh Analysis, and each of its entry points calls analyse()
 * first, which fills m_root, m_lineGap and m_rightToLeft. collect() flattens the tree into lines
 * of segment indexes; write() joins their text, lines() expands them to character indexes, and
 * describe() prints the tree. readingLines falls back to the stored rows when nothing is returned.
 */
#include "extract/analysis/ReadingOrder.h"

#include "extract/analysis/CutTree.h"
#include "extract/analysis/PageRows.h"
#include "extract/analysis/PageSegments.h"
#include "extract/analysis/StoredOrderVerdict.h"

#include <algorithm>
#include <cmath>

namespace ReadingOrder {

namespace {

class Analysis
{
public:
    explicit Analysis(const PageCharacters& page)
        : m_segments(page)
    {
    }

    std::optional<QString> run()
    {
        // Empty when analyse refuses the page or when the tree shows the stored order standing.
        if (!analyse() || !isStoredWrongly(m_segments, m_root))
            return std::nullopt;
        QString text;
        write(m_root, text);
        return text;
    }

    std::optional<std::vector<std::vector<int>>> lines()
    {
        if (!analyse() || !isStoredWrongly(m_segments, m_root))
            return std::nullopt;
        std::vector<std::vector<int>> segmentLines;
        collect(m_root, segmentLines);
        std::vector<std::vector<int>> lines;
        lines.reserve(segmentLines.size());
        // Each segment adds its characters in their stored order, with nothing placed between
        // segments.
        for (const std::vector<int>& line : segmentLines) {
            lines.emplace_back();
            for (int s : line)
                lines.back().insert(lines.back().end(), m_segments[s].characters.begin(),
                                    m_segments[s].characters.end());
        }
        return lines;
    }

    QString description()
    {
        // Describes every page analyse accepts, whether or not the stored order is then found
        // wrong.
        if (!analyse())
            return QStringLiteral("fewer than two segments\n");
        QString text =
            QStringLiteral("line gap %1, %2\n").arg(m_lineGap).arg(m_rightToLeft ? "right to left" : "left to right");
        describe(m_root, 0, text);
        return text;
    }

private:
    bool analyse()
    {
        const std::vector<Segment>& segments = m_segments.all();
        // A page set mostly upright (turned a quarter) reads along the other axis, which the cuts do not follow.
        const auto upright =
            std::count_if(segments.begin(), segments.end(), [](const Segment& s) { return s.upright; });
        // More than half upright refuses the page: 3 of 5 gives 6 > 5, while 2 of 4 gives 4 > 4,
        // false, so it goes on.
        if (segments.size() < 2 || upright * 2 > qsizetype(segments.size()))
            return false;
        m_lineGap = m_segments.measureLineGap();
        // Every segment index, so the reading direction is judged over the whole page and the root
        // cut covers all of it.
        std::vector<int> all(segments.size());
        for (size_t i = 0; i < all.size(); ++i)
            all[i] = int(i);
        m_rightToLeft = m_segments.readsRightToLeft(all);
        m_root = cut(m_segments, all, m_lineGap, m_rightToLeft);
        return true;
    }

    void describe(const Node& node, int depth, QString& text) const
    {
        // Indexed by the kind's value, so the names follow Node::Kind's enumerator order.
        static const char* const kinds[] = {"leaf", "columns", "bands"};
        const QString indent(2 * depth, QLatin1Char(' '));
        text += indent
            + QStringLiteral("%1 [%2 %3 %4 %5] stored %6-%7%8%9\n")
                  .arg(QLatin1String(kinds[int(node.kind)]))
                  .arg(node.box.left, 0, 'f', 0)
                  .arg(node.box.bottom, 0, 'f', 0)
                  .arg(node.box.right, 0, 'f', 0)
                  .arg(node.box.top, 0, 'f', 0)
                  .arg(firstStored(m_segments, node))
                  .arg(lastStored(m_segments, node))
                  .arg((m_segments.isTextColumn(node.segments, node.box) ? QStringLiteral(" text column") : QString())
                       + (node.pageColumns ? QStringLiteral(" page columns") : QString()))
                  .arg((node.kind == Node::Kind::Columns && columnsStoredWrongly(m_segments, node))
                               || (node.kind == Node::Kind::Bands && bandsStoredWrongly(m_segments, node))
                           ? QStringLiteral(" STORED WRONGLY")
                           : QString());
        // A leaf also lists each segment's row, first stored index, box and up to 60 characters of
        // its text.
        if (node.kind == Node::Kind::Leaf) {
            for (int s : node.segments) {
                const Segment& segment = m_segments[s];
                QString part;
                for (int i : segment.characters)
                    part += m_segments.page()[size_t(i)].unit;
                text += indent
                    + QStringLiteral("  row %1 @%2 [%3 %4 %5 %6] %7\n")
                          .arg(segment.row)
                          .arg(segment.first())
                          .arg(segment.box.left, 0, 'f', 0)
                          .arg(segment.box.bottom, 0, 'f', 0)
                          .arg(segment.box.right, 0, 'f', 0)
                          .arg(segment.box.top, 0, 'f', 0)
                          .arg(part.trimmed().left(60));
            }
        }
        for (const Node& child : node.children)
            describe(child, depth + 1, text);
    }

    // Segments whose text trims to nothing add nothing; a line left empty is dropped, the rest are
    // joined by single spaces, and lines are separated by CR LF with none after the last.
    void write(const Node& node, QString& text) const
    {
        std::vector<std::vector<int>> lines;
        collect(node, lines);
        for (const std::vector<int>& line : lines) {
            QString written;
            for (int s : line) {
                QString part;
                for (int i : m_segments[s].characters)
                    part += m_segments.page()[size_t(i)].unit;
                part = part.trimmed();
                if (!part.isEmpty())
                    written += (written.isEmpty() ? QString() : QStringLiteral(" ")) + part;
            }
            if (written.isEmpty())
                continue;
            if (!text.isEmpty())
                text += QStringLiteral("\r\n");
            text += written;
        }
    }

    // The node's lines in reading order, each its segments in the line's direction.
    void collect(const Node& node, std::vector<std::vector<int>>& out) const
    {
        // Columns are read one after the other when each is wide enough for text; narrower ones side by side are
        // the cells of a table, read row by row like a leaf.
        const bool lineByLine = node.kind == Node::Kind::Leaf
            || (node.kind == Node::Kind::Columns && !node.pageColumns
                && !std::all_of(node.children.begin(), node.children.end(),
                                [this](const Node& c) { return m_segments.isWideEnough(c.segments, c.box); }));
        // Otherwise the children are read whole, one after another, in their order in the node.
        if (!lineByLine) {
            for (const Node& child : node.children)
                collect(child, out);
            return;
        }
        // A leaf is read line by line from the top; segments side by side on one line in the line's own
        // direction (an Arabic verse on a page in English reads from the right).
        const std::vector<int> order = m_segments.fromTheTop(node.segments);
        // Text set upright (a note up the margin) reads after the lines its middle would cut through.
        std::vector<std::vector<int>> lines;
        std::vector<std::vector<int>> upright;
        double lineMiddle = 0;
        for (int s : order) {
            const Segment& segment = m_segments[s];
            if (segment.upright) {
                upright.push_back({s});
                continue;
            }
            // A segment joins the current line when its middle lies within kSameLine times its own
            // font size of the middle of the line's first segment; with font size 10 the reach is
            // 10 × kSameLine. lineMiddle is set only when a line starts, so it does not drift
            // along the line.
            if (lines.empty() || std::abs(segment.middle() - lineMiddle) > kSameLine * segment.fontSize) {
                lines.emplace_back();
                lineMiddle = segment.middle();
            }
            lines.back().push_back(s);
        }
        // Each upright segment becomes a line of its own after every other line of the node.
        lines.insert(lines.end(), upright.begin(), upright.end());
        for (std::vector<int>& line : lines) {
            // The direction is decided per line, so one right-to-left line can sit on a
            // left-to-right page.
            const bool rightToLeft = m_segments.readsRightToLeft(line);
            std::sort(line.begin(), line.end(), [&](int a, int b) {
                const Box& x = m_segments[a].box;
                const Box& y = m_segments[b].box;
                // Right to left orders by right edge, largest first; otherwise by left edge,
                // smallest first.
                return rightToLeft ? x.right > y.right : x.left < y.left;
            });
            out.push_back(std::move(line));
        }
    }

    PageSegments m_segments;
    Node m_root;
    double m_lineGap = 0;
    bool m_rightToLeft = false;
};

} // namespace

std::optional<QString> reorder(const PageCharacters& page)
{
    return Analysis(page).run();
}

std::vector<std::vector<int>> readingLines(const PageCharacters& page)
{
    // When the stored order stands, each stored row becomes one line of its character indexes from
    // first to end - 1.
    if (std::optional<std::vector<std::vector<int>>> lines = Analysis(page).lines())
        return std::move(*lines);
    std::vector<std::vector<int>> lines;
    for (const PageRows::Row& row : PageRows::rowsOf(page)) {
        lines.emplace_back();
        for (int i = row.first; i < row.end; ++i)
            lines.back().push_back(i);
    }
    return lines;
}

QString describe(const PageCharacters& page)
{
    return Analysis(page).description();
}

} // namespace ReadingOrder
