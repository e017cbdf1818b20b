/*
 * Turns a page's characters into lines of styled words. ofPage takes each line of character
 * indices that ReadingOrder gives and has WordBuilder split it into words that carry a majority
 * style, a tag and a median size. measure then sets the line's box and font size, a drawn bullet
 * is put before the first word, and markers stored on lines of their own are handed to the lines
 * they stand before. ofText builds the same kind of lines from plain text, with boxes on a fixed
 * grid.
 */
#include "extract/structure/StyledLine.h"

#include "extract/analysis/PageRows.h"
#include "extract/analysis/ReadingOrder.h"
#include "extract/structure/LineMarkers.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <map>

namespace {

// Characters farther apart than this share of their font size are in different words, where the page sets no
// space between them.
constexpr double kWordGap = 0.25;
// A drawn bullet is this many font sizes wide and high at least and at most, and stands at most kBulletGap font
// sizes before the line's first word.
constexpr double kBulletSmallest = 0.15;
// For a 10-point line, a bullet shape may be 1.5 to 9 points on a side and must end less than 25
// points before the first word.
constexpr double kBulletLargest = 0.9;
constexpr double kBulletGap = 2.5;

// Builds the words of one reading line at a time. m_open says whether the last word may still
// grow, and the counters describe only that word until close settles its style, size and tag.
class WordBuilder
{
public:
    WordBuilder(const PageCharacters& page, const std::vector<StructureTag>& tags)
        : m_page(page)
        , m_tags(tags)
    {
    }

    std::vector<StyledWord> wordsOf(const std::vector<int>& characters)
    {
        // The reset keeps an earlier line's open word from taking this line's first characters.
        m_words.clear();
        m_open = false;
        const PageCharacter* last = nullptr;
        for (int i : characters) {
            const PageCharacter& c = m_page[size_t(i)];
            // Generated characters are skipped without ending the word; only a space or a line
            // break ends it.
            if (c.generated || c.unit.isSpace() || PageRows::isLineBreak(c)) {
                if (c.unit.isSpace() || PageRows::isLineBreak(c))
                    close();
                continue;
            }
            // The letters of a ligature after its first have no box of their own; they go with it.
            if (!PageRows::isVisible(c)) {
                if (m_open)
                    m_words.back().text += c.unit;
                continue;
            }
            if (last && m_open) {
                // The gap is measured both ways, so characters in either order on the line
                // compare. The size is the smaller of the two, at least 1, so at 10 points a gap
                // over 2.5 starts a new word.
                const double size = std::max(1.0, std::min(c.fontSize, last->fontSize));
                const double gap = std::max(c.left - last->right, last->left - c.right);
                if (gap > kWordGap * size)
                    close();
            }
            add(c, i);
            last = &c;
        }
        // Closes the line's last word, as no space comes after it to end it.
        close();
        return std::move(m_words);
    }

private:
    void add(const PageCharacter& c, int index)
    {
        if (!m_open) {
            m_words.emplace_back();
            StyledWord& w = m_words.back();
            w.left = c.left;
            w.bottom = c.bottom;
            w.right = c.right;
            w.top = c.top;
            m_letters = 0;
            m_bold = m_italic = m_mono = 0;
            m_tagCounts.clear();
            m_sizes.clear();
            m_open = true;
        }
        StyledWord& w = m_words.back();
        w.text += c.unit;
        w.left = std::min(w.left, c.left);
        w.bottom = std::min(w.bottom, c.bottom);
        w.right = std::max(w.right, c.right);
        w.top = std::max(w.top, c.top);
        m_sizes.push_back(c.fontSize);
        // Punctuation after an emphasised word is often set upright; letters decide.
        if (c.unit.isLetterOrNumber()) {
            ++m_letters;
            m_bold += (c.style & PageCharacter::Bold) != 0;
            m_italic += (c.style & PageCharacter::Italic) != 0;
            m_mono += (c.style & PageCharacter::Monospaced) != 0;
        } else if (c.style & PageCharacter::Monospaced) {
            ++m_punctuationMono;
        }
        // Characters past the end of the tag list add no tag.
        if (size_t(index) < m_tags.size())
            ++m_tagCounts[m_tags[size_t(index)]];
    }

    void close()
    {
        if (!m_open)
            return;
        m_open = false;
        StyledWord& w = m_words.back();
        std::sort(m_sizes.begin(), m_sizes.end());
        // m_sizes is never empty here, as every open word has a character. An even count takes the
        // upper middle: sizes 9 and 10 give 10.
        w.fontSize = m_sizes[m_sizes.size() / 2];
        unsigned char style = 0;
        // Letters alone decide the style; a word with no letters is monospaced if any of its
        // characters were.
        if (m_letters > 0) {
            // A style needs more than half the word's letters: with 3 letters, 2 bold ones give 4
            // > 3, so the word is bold.
            if (2 * m_bold > m_letters)
                style |= PageCharacter::Bold;
            if (2 * m_italic > m_letters)
                style |= PageCharacter::Italic;
            if (2 * m_mono > m_letters)
                style |= PageCharacter::Monospaced;
        } else if (m_punctuationMono > 0) {
            style |= PageCharacter::Monospaced;
        }
        // This counter is reset here, unlike the others, which add resets when it opens a word.
        m_punctuationMono = 0;
        w.style = style;
        // The most frequent tag wins, and a tie keeps the earlier tag in the enum's order. A word
        // with no counted tags keeps the tag that emplace_back gave it.
        int most = 0;
        for (const auto& [tag, count] : m_tagCounts) {
            if (count > most) {
                most = count;
                w.tag = tag;
            }
        }
    }

    const PageCharacters& m_page;
    const std::vector<StructureTag>& m_tags;
    std::vector<StyledWord> m_words;
    bool m_open = false;
    int m_letters = 0;
    int m_bold = 0;
    int m_italic = 0;
    int m_mono = 0;
    int m_punctuationMono = 0;
    std::map<StructureTag, int> m_tagCounts;
    std::vector<double> m_sizes;
};

// Needs at least one word. The box spans all the words. The font size is the one, rounded to half
// a point, that the most characters have: 10.2 counts as 10, and a tie goes to the smaller size.
void measure(StyledLine& line)
{
    const StyledWord& first = line.words.front();
    line.left = first.left;
    line.bottom = first.bottom;
    line.right = first.right;
    line.top = first.top;
    std::map<double, int> sizes;
    for (const StyledWord& w : line.words) {
        line.left = std::min(line.left, w.left);
        line.bottom = std::min(line.bottom, w.bottom);
        line.right = std::max(line.right, w.right);
        line.top = std::max(line.top, w.top);
        sizes[std::round(w.fontSize * 2) / 2] += int(w.text.size());
    }
    int most = 0;
    for (const auto& [size, count] : sizes) {
        if (count > most) {
            most = count;
            line.fontSize = size;
        }
    }
}

// The shape that stands as the line's bullet: small, about square, before its first word by at most a few letters'
// widths, and level with its middle.
const PageBox* drawnBullet(const StyledLine& line, const std::vector<PageBox>& shapes)
{
    const double size = line.fontSize;
    if (size <= 0)
        return nullptr;
    const StyledWord& first = line.words.front();
    const double middle = (first.bottom + first.top) / 2;
    for (const PageBox& shape : shapes) {
        const double width = shape.right - shape.left;
        const double height = shape.top - shape.bottom;
        if (width < kBulletSmallest * size || width > kBulletLargest * size || height < kBulletSmallest * size
            || height > kBulletLargest * size || width > 2 * height || height > 2 * width)
            continue;
        const double gap = first.left - shape.right;
        const double shapeMiddle = (shape.bottom + shape.top) / 2;
        // The first shape in the list that passes wins, and it must end before the word rather
        // than overlap it.
        if (gap > 0 && gap < kBulletGap * size && std::abs(shapeMiddle - middle) < 0.4 * size)
            return &shape;
    }
    return nullptr;
}

// A line's marker, stored apart from it (some makers draw a list's bullets and numbers after its text): the lines
// of markers alone give each marker to the line it stands before.
void placeStoredMarkers(std::vector<StyledLine>& lines)
{
    const auto isMarker = [](const StyledWord& w) { return LineMarkers::listMarkerOf(w.text).has_value(); };
    // A line whose words are all markers hands them out one by one.
    for (size_t i = 0; i < lines.size(); ++i) {
        StyledLine& markers = lines[i];
        if (!std::all_of(markers.words.begin(), markers.words.end(), isMarker))
            continue;
        std::vector<StyledWord> unplaced;
        for (StyledWord& mark : markers.words) {
            const double middle = (mark.bottom + mark.top) / 2;
            const double size = std::max(1.0, mark.fontSize);
            StyledLine* host = nullptr;
            // Of the lines that fit, the last in the list wins. A line that already begins with a
            // marker is passed over, so no line takes two.
            for (StyledLine& line : lines) {
                if (&line == &markers || line.words.empty() || isMarker(line.words.front()))
                    continue;
                const StyledWord& first = line.words.front();
                const double gap = first.left - mark.right;
                if (gap > 0 && gap < kBulletGap * size
                    && std::abs((first.bottom + first.top) / 2 - middle) < 0.4 * size)
                    host = &line;
            }
            if (!host) {
                unplaced.push_back(std::move(mark));
                continue;
            }
            // Only the host's left edge widens; its font size and other edges stay.
            host->left = std::min(host->left, mark.left);
            host->words.insert(host->words.begin(), std::move(mark));
        }
        // Marks with no host stay on their line, and lines emptied here are removed below.
        markers.words = std::move(unplaced);
    }
    lines.erase(std::remove_if(lines.begin(), lines.end(), [](const StyledLine& l) { return l.words.empty(); }),
                lines.end());
}

} // namespace

QString StyledLine::text() const
{
    QString text;
    for (const StyledWord& w : words) {
        if (!text.isEmpty())
            text += QLatin1Char(' ');
        text += w.text;
    }
    return text;
}

// Every word with a letter must carry all the requested style bits, and a line with no such word
// gives false.
bool StyledLine::allWords(unsigned char style) const
{
    // Words without letters (a dash, a number's point) go with the words around them.
    bool any = false;
    for (const StyledWord& w : words) {
        const bool hasLetters = std::any_of(w.text.begin(), w.text.end(), [](QChar c) { return c.isLetter(); });
        if (!hasLetters)
            continue;
        if ((w.style & style) != style)
            return false;
        any = true;
    }
    return any;
}

StructureTag StyledLine::tag() const
{
    // Gives the tag that covers the most characters. A tie goes to the earlier tag in the enum,
    // and a line without words gives None.
    std::map<StructureTag, int> counts;
    for (const StyledWord& w : words)
        counts[w.tag] += int(w.text.size());
    StructureTag tag = StructureTag::None;
    int most = 0;
    for (const auto& [t, count] : counts) {
        if (count > most) {
            most = count;
            tag = t;
        }
    }
    return tag;
}

namespace StyledLines {

std::vector<StyledLine> ofPage(const PageCharacters& page, int pageNumber, const PageExtras& extras)
{
    std::vector<StyledLine> lines;
    WordBuilder builder(page, extras.tags);
    // One builder serves all lines, as wordsOf clears its state each time.
    for (const std::vector<int>& characters : ReadingOrder::readingLines(page)) {
        StyledLine line;
        line.page = pageNumber;
        line.words = builder.wordsOf(characters);
        if (line.words.empty())
            continue;
        measure(line);
        if (const PageBox* bullet = drawnBullet(line, extras.smallShapes)) {
            StyledWord mark;
            mark.text = QStringLiteral("\u2022");
            mark.left = bullet->left;
            mark.bottom = bullet->bottom;
            mark.right = bullet->right;
            mark.top = bullet->top;
            mark.fontSize = line.fontSize;
            // The bullet becomes a word "•" at the line's size, put first so that listMarkerOf
            // reads it as a bullet.
            line.words.insert(line.words.begin(), mark);
            line.left = std::min(line.left, bullet->left);
        }
        lines.push_back(std::move(line));
    }
    // This runs only after all lines exist, as a marker may go to any line on the page.
    placeStoredMarkers(lines);
    return lines;
}

std::vector<StyledLine> ofText(const QString& text, int pageNumber)
{
    // Without boxes, lines stand one below the other at a line's height, and a blank line leaves a gap.
    std::vector<StyledLine> lines;
    double y = 0;
    for (const QString& row : text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")))) {
        // Each row steps 12 points down and a blank row 24, so the lines on either side of a blank
        // row stand 36 apart rather than 12.
        y -= 12;
        const QStringList parts = row.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (parts.isEmpty()) {
            y -= 12;
            continue;
        }
        StyledLine line;
        line.page = pageNumber;
        double x = 0;
        // Each character is 6 points wide, with 3 points between words: "ab cd" gives boxes 0–12
        // and 15–27, each 10 high. Every font size is 0, so measure gives the line size 0.
        for (const QString& part : parts) {
            StyledWord w;
            w.text = part;
            w.left = x;
            w.right = x + 6 * part.size();
            w.bottom = y;
            w.top = y + 10;
            w.fontSize = 0;
            x = w.right + 3;
            line.words.push_back(w);
        }
        measure(line);
        lines.push_back(std::move(line));
    }
    return lines;
}

} // namespace StyledLines
