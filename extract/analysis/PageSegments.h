#pragma once

#include "extract/analysis/PageCharacter.h"

#include <limits>
#include <vector>

namespace ReadingOrder {

struct Box
{
    double left = std::numeric_limits<double>::max();
    double bottom = std::numeric_limits<double>::max();
    double right = std::numeric_limits<double>::lowest();
    double top = std::numeric_limits<double>::lowest();

    void add(const Box& other);
    double width() const { return right - left; }
    double height() const { return top - bottom; }
};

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
    double middle() const { return (box.top + box.bottom) / 2; }
};

// Segments side by side on one line, raised or lowered marks (footnote numbers) with it.
struct SegmentLine
{
    Box box;
    std::vector<int> segments;
};

// Segments whose middles stand closer than this share of their font size are on one line.
inline constexpr double kSameLine = 0.5;

// A column of text is at least this many font sizes wide, and half of its lines fill at least this share of its
// width.
inline constexpr double kTextColumnWidth = 10;
inline constexpr double kTextColumnFill = 0.6;

// Reorders values.
double median(std::vector<double>& values);

// A page's rows (its stored text's lines) cut at their wide gaps into segments, and what the segments make: lines,
// columns of text. Segments are named by their place in the list, which is the stored order.
class PageSegments
{
public:
    explicit PageSegments(const PageCharacters& page);

    const PageCharacters& page() const { return m_page; }
    const std::vector<Segment>& all() const { return m_segments; }
    const Segment& operator[](int s) const { return m_segments[size_t(s)]; }
    bool isBlank(int character) const { return m_blank[size_t(character)]; }

    // The usual gap between a segment and the next one below it in the same stretch of the page.
    double measureLineGap() const;

    double fontSizeOf(const std::vector<int>& segments) const;
    std::vector<int> fromTheTop(std::vector<int> segments) const;
    // Whether most letters of the segments are of a right-to-left script.
    bool readsRightToLeft(const std::vector<int>& segments) const;
    int wordLetters(const Segment& segment) const;

    std::vector<SegmentLine> linesOf(const std::vector<int>& segments) const;
    // A line of words, not the figures of a table or a chart's scale.
    bool isLineOfWords(const SegmentLine& line) const;
    bool isWideEnough(const std::vector<int>& segments, const Box& box) const;
    // Most of its lines fill its width (table columns hold short cells) and are lines of words (a form's labels
    // and a chart's scale are not), and there are a few of them.
    bool isTextColumn(const std::vector<int>& segments, const Box& box) const;

private:
    void cutRow(int first, int end, int rowNumber);

    const PageCharacters& m_page;
    std::vector<char> m_blank;
    // Every row of every page is cut: the working lists are kept from row to row.
    std::vector<int> m_visible;
    std::vector<std::pair<double, double>> m_stretches;
    std::vector<double> m_sizes;
    std::vector<Segment> m_segments;
};

} // namespace ReadingOrder
