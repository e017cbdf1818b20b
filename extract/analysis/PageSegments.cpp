#include "extract/analysis/PageSegments.h"

#include "extract/analysis/PageRows.h"

#include <algorithm>

namespace ReadingOrder {

namespace {

// A gap inside a row at least this many font sizes wide parts two segments: wider than any word gap of
// justified text, narrower than the gutters between columns of text.
constexpr double kSegmentGap = 0.7;
// A column of text: at least this many of its lines, and half of them, lines of words: this share of their
// characters letters, this many words.
constexpr int kTextColumnRows = 3;
constexpr double kTextColumnLetters = 0.6;
constexpr int kTextColumnWords = 4;

Box boxOf(const PageCharacter& c)
{
    return {c.left, c.bottom, c.right, c.top};
}

bool isRightToLeft(QChar c)
{
    const QChar::Direction d = c.direction();
    return d == QChar::DirR || d == QChar::DirAL;
}

} // namespace

void Box::add(const Box& other)
{
    left = std::min(left, other.left);
    bottom = std::min(bottom, other.bottom);
    right = std::max(right, other.right);
    top = std::max(top, other.top);
}

double median(std::vector<double>& values)
{
    if (values.empty())
        return 0;
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

// The rows are the stored text's lines; each is cut at its wide gaps, found on its characters sorted by position,
// so that the order the row stores them in (which is not left to right in right-to-left text) does not matter.
PageSegments::PageSegments(const PageCharacters& page)
    : m_page(page)
{
    m_blank.resize(m_page.size());
    for (size_t i = 0; i < m_page.size(); ++i)
        m_blank[i] = !PageRows::isVisible(m_page[i]);
    int rowNumber = 0;
    for (const PageRows::Row& row : PageRows::rowsOf(m_page))
        cutRow(row.first, row.end, rowNumber++);
}

// Cuts the row of the characters from first to before end.
void PageSegments::cutRow(int first, int end, int rowNumber)
{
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

double PageSegments::measureLineGap() const
{
    // From the top down, so that the search below a segment ends at the first gap wider than the nearest.
    std::vector<const Segment*> byTop;
    byTop.reserve(m_segments.size());
    for (const Segment& s : m_segments)
        byTop.push_back(&s);
    std::sort(byTop.begin(), byTop.end(), [](const Segment* a, const Segment* b) { return a->box.top > b->box.top; });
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
    return median(gaps);
}

double PageSegments::fontSizeOf(const std::vector<int>& segments) const
{
    std::vector<double> sizes;
    for (int s : segments)
        sizes.push_back(m_segments[size_t(s)].fontSize);
    return median(sizes);
}

std::vector<int> PageSegments::fromTheTop(std::vector<int> segments) const
{
    std::sort(segments.begin(), segments.end(),
              [this](int a, int b) { return m_segments[size_t(a)].middle() > m_segments[size_t(b)].middle(); });
    return segments;
}

bool PageSegments::readsRightToLeft(const std::vector<int>& segments) const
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

int PageSegments::wordLetters(const Segment& segment) const
{
    return int(std::count_if(segment.characters.begin(), segment.characters.end(),
                             [this](int i) { return m_page[size_t(i)].unit.isLetter(); }));
}

// Boxes reach from the font's ascent to its descent, which overlap from line to line in tightly set text: a
// segment whose middle stands a line's half height below the line's starts the next one.
std::vector<SegmentLine> PageSegments::linesOf(const std::vector<int>& segments) const
{
    const std::vector<int> order = fromTheTop(segments);
    std::vector<SegmentLine> lines;
    double lineMiddle = 0;
    double lineSize = 0;
    for (int s : order) {
        const Segment& segment = m_segments[size_t(s)];
        const Box& box = segment.box;
        const double size = std::max(lineSize, segment.fontSize);
        if (lines.empty() || box.top < lines.back().box.bottom + 0.2 * segment.fontSize
            || lineMiddle - segment.middle() > kSameLine * size) {
            lines.push_back({box, {}});
            lineMiddle = segment.middle();
            lineSize = segment.fontSize;
        } else {
            lines.back().box.add(box);
            lineSize = size;
        }
        lines.back().segments.push_back(s);
    }
    return lines;
}

bool PageSegments::isLineOfWords(const SegmentLine& line) const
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

bool PageSegments::isWideEnough(const std::vector<int>& segments, const Box& box) const
{
    return box.width() >= kTextColumnWidth * fontSizeOf(segments);
}

bool PageSegments::isTextColumn(const std::vector<int>& segments, const Box& box) const
{
    if (!isWideEnough(segments, box))
        return false;
    const std::vector<SegmentLine> lines = linesOf(segments);
    const auto full = std::count_if(lines.begin(), lines.end(), [&](const SegmentLine& line) {
        return line.box.width() >= kTextColumnFill * box.width();
    });
    const auto ofWords =
        std::count_if(lines.begin(), lines.end(), [&](const SegmentLine& line) { return isLineOfWords(line); });
    return ofWords >= kTextColumnRows && full * 2 >= qsizetype(lines.size()) && ofWords * 2 >= qsizetype(lines.size());
}

} // namespace ReadingOrder
