#include "extract/ReadingOrder.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ReadingOrder {

namespace {

// A gap inside a row at least this many font sizes wide parts two segments: wider than any word gap of
// justified text, narrower than the gutters between columns of text.
constexpr double kSegmentGap = 0.7;
// The narrowest gutter between columns, in font sizes.
constexpr double kGutter = 0.7;
// How much wider than the page's usual gap between lines a gap across a region must be, in font sizes, to part
// it into bands.
constexpr double kBandGap = 0.4;
// A column of text: this many font sizes wide, half of its lines at least this share of its width, and at least
// this many of its lines, and half of them, lines of words: this share of their characters letters, this many
// words.
constexpr double kTextColumnWidth = 10;
constexpr double kTextColumnFill = 0.6;
constexpr int kTextColumnRows = 3;
constexpr double kTextColumnLetters = 0.6;
constexpr int kTextColumnWords = 4;
// A gap across a region this much wider than the usual gap between lines, in font sizes, parts it into bands
// before any gutter parts it into columns.
constexpr double kStrongBandGap = 2.0;
// A cut across a region comes before its widest gutter when a part it makes has a gutter this many times as wide
// (and a gutter's width more).
constexpr double kRevealedGutter = 1.5;
// Only a region without a clear gutter of its own, in font sizes, is looked over for such cuts.
constexpr double kRevealingGutterLimit = 3;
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
// Columns of one width side by side are the page's columns even where a wider gutter stands inside one of them
// (between a table's names and its figures): a gutter may stand this many font sizes off where equal columns
// would put it, as a ragged last column makes the columns look narrower than they are.
constexpr double kGridSlack = 1.0;
// Equal columns are the page's columns, not one table's, when two side by side each have at least this many
// blank rows where the other has text: a table's rows line up across all its columns; one blank row the other
// side lacks may be a cell that wraps.
constexpr int kOwnBlankRows = 2;
// Segments whose middles stand closer than this share of their font size are on one line.
constexpr double kSameLine = 0.5;

struct Box
{
    double left = std::numeric_limits<double>::max();
    double bottom = std::numeric_limits<double>::max();
    double right = std::numeric_limits<double>::lowest();
    double top = std::numeric_limits<double>::lowest();

    void add(const Box& other)
    {
        left = std::min(left, other.left);
        bottom = std::min(bottom, other.bottom);
        right = std::max(right, other.right);
        top = std::max(top, other.top);
    }
    double width() const { return right - left; }
    double height() const { return top - bottom; }
};

Box boxOf(const PageCharacter& c)
{
    return {c.left, c.bottom, c.right, c.top};
}

bool isBlank(const PageCharacter& c)
{
    return c.unit.isSpace() || c.width() <= 0 || c.height() <= 0;
}

// Part of a row between wide gaps, with its characters in stored order.
struct Segment
{
    int row = 0;
    // Set upright: its text runs up or down the page.
    bool upright = false;
    std::vector<int> characters;
    Box box;
    double fontSize = 0;
    int first() const { return characters.front(); }
};

struct Node
{
    enum class Kind
    {
        Leaf,
        Columns,
        Bands
    };
    Kind kind = Kind::Leaf;
    // Columns of the page's grid, read one after the other whatever they hold.
    bool pageColumns = false;
    std::vector<int> segments;
    // In reading order.
    std::vector<Node> children;
    Box box;
};

// Reorders values.
double median(std::vector<double>& values)
{
    if (values.empty())
        return 0;
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

bool isRightToLeft(QChar c)
{
    const QChar::Direction d = c.direction();
    return d == QChar::DirR || d == QChar::DirAL;
}

class Analysis
{
public:
    explicit Analysis(const PageCharacters& page)
        : m_page(page)
    {
    }

    std::optional<QString> run()
    {
        if (!analyse() || !isWrong(m_root))
            return std::nullopt;
        QString text;
        write(m_root, text);
        return text;
    }

    QString description()
    {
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
        buildSegments();
        // A page set mostly upright (turned a quarter) reads along the other axis, which the cuts do not follow.
        const auto upright =
            std::count_if(m_segments.begin(), m_segments.end(), [](const Segment& s) { return s.upright; });
        if (m_segments.size() < 2 || upright * 2 > qsizetype(m_segments.size()))
            return false;
        measureLineGap();
        std::vector<int> all(m_segments.size());
        for (size_t i = 0; i < all.size(); ++i)
            all[i] = int(i);
        m_rightToLeft = readsRightToLeft(all);
        m_root = cut(all);
        return true;
    }

    void describe(const Node& node, int depth, QString& text) const
    {
        static const char* const kinds[] = {"leaf", "columns", "bands"};
        const QString indent(2 * depth, QLatin1Char(' '));
        text += indent
            + QStringLiteral("%1 [%2 %3 %4 %5] stored %6-%7%8%9\n")
                  .arg(QLatin1String(kinds[int(node.kind)]))
                  .arg(node.box.left, 0, 'f', 0)
                  .arg(node.box.bottom, 0, 'f', 0)
                  .arg(node.box.right, 0, 'f', 0)
                  .arg(node.box.top, 0, 'f', 0)
                  .arg(firstStored(node))
                  .arg(lastStored(node))
                  .arg((isTextColumn(node) ? QStringLiteral(" text column") : QString())
                       + (node.pageColumns ? QStringLiteral(" page columns") : QString()))
                  .arg((node.kind == Node::Kind::Columns && columnsStoredWrongly(node))
                               || (node.kind == Node::Kind::Bands && bandsStoredWrongly(node))
                           ? QStringLiteral(" STORED WRONGLY")
                           : QString());
        if (node.kind == Node::Kind::Leaf) {
            for (int s : node.segments) {
                const Segment& segment = m_segments[size_t(s)];
                QString part;
                for (int i : segment.characters)
                    part += m_page[size_t(i)].unit;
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

    // The rows are the stored text's lines; each is cut at its wide gaps, found on its characters sorted by
    // position, so that the order the row stores them in (which is not left to right in right-to-left text)
    // does not matter.
    void buildSegments()
    {
        m_blank.resize(m_page.size());
        for (size_t i = 0; i < m_page.size(); ++i)
            m_blank[i] = isBlank(m_page[i]);
        int rowNumber = 0;
        size_t start = 0;
        for (size_t i = 0; i <= m_page.size(); ++i) {
            if (i < m_page.size() && m_page[i].unit != QLatin1Char('\r') && m_page[i].unit != QLatin1Char('\n'))
                continue;
            if (i > start)
                cutRow(int(start), int(i), rowNumber++);
            start = i + 1;
        }
    }

    // Cuts the row of the characters from first to before end.
    void cutRow(int first, int end, int rowNumber)
    {
        // Every row of every page goes through here: the working lists are kept from row to row.
        std::vector<int>& visible = m_visible;
        visible.clear();
        for (int i = first; i < end; ++i) {
            if (!m_blank[size_t(i)])
                visible.push_back(i);
        }
        if (visible.empty())
            return;
        const auto byCentre = [this](int a, int b) {
            return m_page[size_t(a)].left + m_page[size_t(a)].right < m_page[size_t(b)].left + m_page[size_t(b)].right;
        };
        // Most rows store their characters left to right already.
        if (!std::is_sorted(visible.begin(), visible.end(), byCentre))
            std::sort(visible.begin(), visible.end(), byCentre);
        // The row's stretches along the page, parted where no character covers a wide gap.
        std::vector<std::pair<double, double>>& stretches = m_stretches;
        stretches.clear();
        double reach = std::numeric_limits<double>::lowest();
        double size = 0;
        for (int i : visible) {
            const PageCharacter& c = m_page[size_t(i)];
            const double em = std::max(size, c.fontSize);
            if (stretches.empty() || c.left - reach > kSegmentGap * em)
                stretches.push_back({c.left, c.right});
            reach = std::max(reach, c.right);
            stretches.back().second = reach;
            size = c.fontSize;
        }
        std::vector<Segment> segments(stretches.size());
        for (int i = first; i < end; ++i) {
            const PageCharacter& c = m_page[size_t(i)];
            const double centre = (c.left + c.right) / 2;
            for (size_t s = 0; s < stretches.size(); ++s) {
                if (centre >= stretches[s].first - 0.01 && centre <= stretches[s].second + 0.01) {
                    segments[s].characters.push_back(i);
                    if (!m_blank[size_t(i)])
                        segments[s].box.add(boxOf(c));
                    break;
                }
            }
        }
        std::vector<double>& sizes = m_sizes;
        for (Segment& segment : segments) {
            sizes.clear();
            for (int i : segment.characters) {
                if (!m_blank[size_t(i)])
                    sizes.push_back(m_page[size_t(i)].fontSize);
            }
            if (sizes.empty())
                continue;
            segment.row = rowNumber;
            const bool oneSize = std::all_of(sizes.begin(), sizes.end(), [&](double v) { return v == sizes.front(); });
            segment.fontSize = std::max(1.0, oneSize ? sizes.front() : median(sizes));
            segment.upright = segment.characters.size() > 1 && segment.box.height() > 2 * segment.fontSize
                && segment.box.height() > 2 * segment.box.width();
            m_segments.push_back(std::move(segment));
        }
    }

    // The usual gap between a segment and the next one below it in the same stretch of the page.
    void measureLineGap()
    {
        // From the top down, so that the search below a segment ends at the first gap wider than the nearest.
        std::vector<const Segment*> byTop;
        byTop.reserve(m_segments.size());
        for (const Segment& s : m_segments)
            byTop.push_back(&s);
        std::sort(byTop.begin(), byTop.end(),
                  [](const Segment* a, const Segment* b) { return a->box.top > b->box.top; });
        std::vector<double> gaps;
        for (const Segment& s : m_segments) {
            const double limit = s.box.bottom + 0.5 * s.fontSize;
            auto t = std::lower_bound(byTop.begin(), byTop.end(), limit,
                                      [](const Segment* a, double top) { return a->box.top > top; });
            double nearest = std::numeric_limits<double>::max();
            for (; t != byTop.end() && s.box.bottom - (*t)->box.top < nearest; ++t) {
                if (*t == &s || (*t)->box.right <= s.box.left || (*t)->box.left >= s.box.right)
                    continue;
                nearest = s.box.bottom - (*t)->box.top;
            }
            if (nearest < 4 * s.fontSize)
                gaps.push_back(std::max(0.0, nearest));
        }
        m_lineGap = median(gaps);
    }

    double fontSizeOf(const std::vector<int>& segments) const
    {
        std::vector<double> sizes;
        for (int s : segments)
            sizes.push_back(m_segments[size_t(s)].fontSize);
        return median(sizes);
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
            if (!m_segments[size_t(s)].upright)
                extents.push_back({low(m_segments[size_t(s)].box), high(m_segments[size_t(s)].box)});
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
            const Segment& segment = m_segments[size_t(s)];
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
            node.box.add(m_segments[size_t(s)].box);
        if (segments.size() < 2)
            return node;
        const double em = fontSizeOf(segments);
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
        // where blank lines of both fall side by side, parting them as widely as their gutter does, and where a
        // ragged line leaves a wider gutter below it.
        const bool flows = gutter >= kGutter && band < kStrongBandGap && areSeparateFlows(segments, vertical.at, em);
        columns = columns || flows;
        // A heading or a line of labels across the page can cover the gutter between the columns below it: a cut
        // under it that opens a gutter much wider than any of the whole comes first. A wide gap across the region
        // (to a page number under the gutter) parts it first.
        if (gutter < kRevealingGutterLimit && band < kStrongBandGap && !flows) {
            // Of the cuts that open a gutter, the one whose columns hold the most of the region: a heading, a
            // box or a footer goes, the columns stay whole.
            Gap revealing;
            size_t revealed = 0;
            std::vector<int> byLeft = segments;
            std::sort(byLeft.begin(), byLeft.end(),
                      [this](int a, int b) { return m_segments[size_t(a)].box.left < m_segments[size_t(b)].box.left; });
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
            if (revealed > 0) {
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
            const Segment& segment = m_segments[size_t(s)];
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
                const Segment& segment = m_segments[size_t(s)];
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
            Node& part = parts[isLeftOf(m_segments[size_t(s)], gutter) ? 0 : 1];
            part.segments.push_back(s);
            part.box.add(m_segments[size_t(s)].box);
        }
        return !parts[0].segments.empty() && !parts[1].segments.empty() && isTextColumn(parts[0])
            && isTextColumn(parts[1]) && ownBlankRows(parts[0].segments, parts[1].segments, em) >= kOwnBlankRows
            && ownBlankRows(parts[1].segments, parts[0].segments, em) >= kOwnBlankRows;
    }

    // How many of the blank rows between one column's lines have a line of the other beside them.
    int ownBlankRows(const std::vector<int>& column, const std::vector<int>& other, double em) const
    {
        int own = 0;
        for (const Gap& gap : bandGaps(column)) {
            if ((gap.width - m_lineGap) / em < kBandGap)
                continue;
            own += std::any_of(other.begin(), other.end(), [&](int s) {
                const Segment& segment = m_segments[size_t(s)];
                return !segment.upright && std::abs(middleOf(segment) - gap.at) < gap.width / 2;
            });
        }
        return own;
    }

    int rowsOf(const Node& node) const
    {
        std::vector<int> rows;
        for (int s : node.segments)
            rows.push_back(m_segments[size_t(s)].row);
        std::sort(rows.begin(), rows.end());
        return int(std::unique(rows.begin(), rows.end()) - rows.begin());
    }

    bool isWideEnough(const Node& node) const
    {
        return node.box.width() >= kTextColumnWidth * fontSizeOf(node.segments);
    }

    struct Line
    {
        Box box;
        std::vector<int> segments;
    };
    // The node's lines: its segments side by side, raised or lowered marks (footnote numbers) with their line.
    // Boxes reach from the font's ascent to its descent, which overlap from line to line in tightly set text: a
    // segment whose middle stands a line's half height below the line's starts the next one.
    std::vector<Line> linesOf(const Node& node) const
    {
        const std::vector<int> order = fromTheTop(node.segments);
        std::vector<Line> lines;
        double lineMiddle = 0;
        double lineSize = 0;
        for (int s : order) {
            const Segment& segment = m_segments[size_t(s)];
            const Box& box = segment.box;
            const double size = std::max(lineSize, segment.fontSize);
            if (lines.empty() || box.top < lines.back().box.bottom + 0.2 * segment.fontSize
                || lineMiddle - middleOf(segment) > kSameLine * size) {
                lines.push_back({box, {}});
                lineMiddle = middleOf(segment);
                lineSize = segment.fontSize;
            } else {
                lines.back().box.add(box);
                lineSize = size;
            }
            lines.back().segments.push_back(s);
        }
        return lines;
    }

    // A line of words, not the figures of a table or a chart's scale.
    bool isLineOfWords(const Line& line) const
    {
        int letters = 0, visible = 0, words = 0;
        for (int s : line.segments) {
            bool inWord = false;
            for (int i : m_segments[size_t(s)].characters) {
                const PageCharacter& c = m_page[size_t(i)];
                const bool blank = m_blank[size_t(i)];
                words += !blank && !inWord;
                inWord = !blank;
                if (!blank) {
                    ++visible;
                    letters += c.unit.isLetter();
                }
            }
        }
        return letters >= kTextColumnLetters * visible && words >= kTextColumnWords;
    }

    // Most of its lines fill its width (table columns hold short cells) and are lines of words (a form's labels
    // and a chart's scale are not), and there are a few of them.
    bool isTextColumn(const Node& node) const
    {
        if (!isWideEnough(node))
            return false;
        const std::vector<Line> lines = linesOf(node);
        const auto full = std::count_if(lines.begin(), lines.end(), [&](const Line& line) {
            return line.box.width() >= kTextColumnFill * node.box.width();
        });
        const auto ofWords =
            std::count_if(lines.begin(), lines.end(), [&](const Line& line) { return isLineOfWords(line); });
        return ofWords >= kTextColumnRows && full * 2 >= qsizetype(lines.size())
            && ofWords * 2 >= qsizetype(lines.size());
    }

    static bool hasColumns(const Node& node)
    {
        return node.kind == Node::Kind::Columns
            || std::any_of(node.children.begin(), node.children.end(), [](const Node& c) { return hasColumns(c); });
    }

    int firstStored(const Node& node) const
    {
        int first = std::numeric_limits<int>::max();
        for (int s : node.segments)
            first = std::min(first, m_segments[size_t(s)].first());
        return first;
    }
    int lastStored(const Node& node) const
    {
        int last = -1;
        for (int s : node.segments)
            last = std::max(last, m_segments[size_t(s)].characters.back());
        return last;
    }

    int wordLetters(const Segment& segment) const
    {
        return int(std::count_if(segment.characters.begin(), segment.characters.end(),
                                 [this](int i) { return m_page[size_t(i)].unit.isLetter(); }));
    }

    // Columns of text are read one after the other in their order: the stored order is wrong when it goes back
    // and forth between them (rows across the gutter, lines stored alternately) or stores one before another
    // that is read ahead of it.
    bool columnsStoredWrongly(const Node& node) const
    {
        std::vector<int> owner(m_segments.size(), -1);
        for (size_t c = 0; c < node.children.size(); ++c) {
            if (!node.pageColumns && !isTextColumn(node.children[c]))
                continue;
            for (int s : node.children[c].segments)
                owner[size_t(s)] = int(c);
        }
        // Numbers and marks at a column's edge (a chapter's number, a page number) may fall to the wrong side of a
        // narrow gutter; the order of the columns shows in their words.
        std::vector<int> stored;
        for (int s : node.segments) {
            if (owner[size_t(s)] >= 0 && wordLetters(m_segments[size_t(s)]) >= kWordLetters)
                stored.push_back(s);
        }
        std::sort(stored.begin(), stored.end(),
                  [this](int a, int b) { return m_segments[size_t(a)].first() < m_segments[size_t(b)].first(); });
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
                longest = std::max(longest, linesOf(node.children[c]).size());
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
                if (overlap >= fontSizeOf(column.segments) && lastStored(beside) < firstStored(column))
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
                if (isAcross(above, below) && firstStored(above) > lastStored(below))
                    return true;
                if (isAcross(below, above) && lastStored(below) < firstStored(above))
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

    void write(const Node& node, QString& text) const
    {
        // Columns are read one after the other when each is wide enough for text; narrower ones side by side are
        // the cells of a table, read row by row like a leaf.
        const bool lineByLine = node.kind == Node::Kind::Leaf
            || (node.kind == Node::Kind::Columns && !node.pageColumns
                && !std::all_of(node.children.begin(), node.children.end(),
                                [this](const Node& c) { return isWideEnough(c); }));
        if (!lineByLine) {
            for (const Node& child : node.children)
                write(child, text);
            return;
        }
        // A leaf is read line by line from the top; segments side by side on one line in the line's own
        // direction (an Arabic verse on a page in English reads from the right).
        const std::vector<int> order = fromTheTop(node.segments);
        // Text set upright (a note up the margin) reads after the lines its middle would cut through.
        std::vector<std::vector<int>> lines;
        std::vector<std::vector<int>> upright;
        double lineMiddle = 0;
        for (int s : order) {
            const Segment& segment = m_segments[size_t(s)];
            if (segment.upright) {
                upright.push_back({s});
                continue;
            }
            if (lines.empty() || std::abs(middleOf(segment) - lineMiddle) > kSameLine * segment.fontSize) {
                lines.emplace_back();
                lineMiddle = middleOf(segment);
            }
            lines.back().push_back(s);
        }
        lines.insert(lines.end(), upright.begin(), upright.end());
        for (std::vector<int>& line : lines) {
            const bool rightToLeft = readsRightToLeft(line);
            std::sort(line.begin(), line.end(), [&](int a, int b) {
                const Box& x = m_segments[size_t(a)].box;
                const Box& y = m_segments[size_t(b)].box;
                return rightToLeft ? x.right > y.right : x.left < y.left;
            });
            QString written;
            for (int s : line) {
                QString part;
                for (int i : m_segments[size_t(s)].characters)
                    part += m_page[size_t(i)].unit;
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

    static double middleOf(const Segment& segment) { return (segment.box.top + segment.box.bottom) / 2; }

    std::vector<int> fromTheTop(std::vector<int> segments) const
    {
        std::sort(segments.begin(), segments.end(),
                  [this](int a, int b) { return middleOf(m_segments[size_t(a)]) > middleOf(m_segments[size_t(b)]); });
        return segments;
    }

    // Whether most letters of the segments are of a right-to-left script.
    bool readsRightToLeft(const std::vector<int>& segments) const
    {
        int letters = 0;
        int rightToLeft = 0;
        for (int s : segments) {
            for (int i : m_segments[size_t(s)].characters) {
                const QChar unit = m_page[size_t(i)].unit;
                if (unit.isLetter()) {
                    ++letters;
                    rightToLeft += isRightToLeft(unit);
                }
            }
        }
        return rightToLeft * 2 > letters;
    }

    const PageCharacters& m_page;
    std::vector<char> m_blank;
    std::vector<int> m_visible;
    std::vector<std::pair<double, double>> m_stretches;
    std::vector<double> m_sizes;
    std::vector<Segment> m_segments;
    Node m_root;
    double m_lineGap = 0;
    bool m_rightToLeft = false;
};

} // namespace

std::optional<QString> reorder(const PageCharacters& page)
{
    return Analysis(page).run();
}

QString describe(const PageCharacters& page)
{
    return Analysis(page).description();
}

} // namespace ReadingOrder
