/*
 * Groups a page's styled lines into blocks and measures how far apart lines of a size sit.
 * LinePitch collects, per half-point font size, the baseline steps between neighbouring lines of
 * like size on one page, and of() gives their median, cached until the next measure. group walks
 * the lines in order and cuts them into blocks wherever font, size, tag, position or a list marker
 * shows that a new one begins. Each block's kind is set from its first line.
 */
#include "extract/structure/LineBlock.h"

#include <algorithm>
#include <cmath>

QString LineBlock::text() const
{
    QString text;
    for (const StyledLine& line : lines) {
        if (!text.isEmpty())
            text += QLatin1Char(' ');
        text += line.text();
    }
    return text;
}

int LineBlock::wordCount() const
{
    int count = 0;
    for (const StyledLine& line : lines)
        count += int(line.words.size());
    return count;
}

namespace {

double sizeKey(double fontSize)
{
    return std::round(fontSize * 2) / 2;
}

bool sameSize(const StyledLine& a, const StyledLine& b)
{
    // Two sizes match within a tenth of the larger one, so 10 and 11 match but 10 and 11.2 do not.
    return std::abs(a.fontSize - b.fontSize) <= 0.1 * std::max(a.fontSize, b.fontSize);
}

} // namespace

void LinePitch::measure(const std::vector<StyledLine>& lines)
{
    for (size_t i = 1; i < lines.size(); ++i) {
        const StyledLine& a = lines[i - 1];
        const StyledLine& b = lines[i];
        if (a.page != b.page || a.fontSize <= 0 || !sameSize(a, b))
            continue;
        // With y growing upward this step is positive for a line below. Steps outside 0.8 to 3
        // sizes, such as a jump to the next column, are dropped.
        const double pitch = a.bottom - b.bottom;
        if (pitch > 0.8 * a.fontSize && pitch < 3 * a.fontSize)
            m_samples[sizeKey(a.fontSize)].push_back(pitch);
    }
    m_medians.clear();
}

double LinePitch::of(double fontSize) const
{
    const double key = sizeKey(fontSize);
    if (const auto known = m_medians.find(key); known != m_medians.end())
        return known->second;
    // Fewer than three samples give 1.2 times the size, and an even count takes the upper middle
    // value. The result is cached, fallback included.
    double pitch = 1.2 * fontSize;
    if (const auto samples = m_samples.find(key); samples != m_samples.end() && samples->second.size() >= 3) {
        std::vector<double> values = samples->second;
        std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
        pitch = values[values.size() / 2];
    }
    m_medians[key] = pitch;
    return pitch;
}

namespace LineBlocks {

namespace {

bool isStructuralTag(StructureTag tag)
{
    return tag != StructureTag::None;
}

// Where a list item's words start after its marker.
double itemTextLeft(const StyledLine& line)
{
    return line.words.size() > 1 ? line.words[1].left : line.left;
}

} // namespace

std::vector<LineBlock> group(const std::vector<StyledLine>& lines, const LinePitch& pitch,
                             const std::function<bool(const StyledLine&)>& standsAlone)
{
    std::vector<LineBlock> blocks;
    bool previousAlone = false;
    for (const StyledLine& line : lines) {
        const bool alone = standsAlone && standsAlone(line);
        const bool mono = line.allWords(PageCharacter::Monospaced);
        const std::optional<LineMarkers::ListMarker> marker =
            mono || line.words.size() < 2 ? std::nullopt : LineMarkers::listMarkerOf(line.words.front().text);
        bool startsBlock = blocks.empty() || marker || alone || previousAlone;
        previousAlone = alone;
        if (!startsBlock) {
            const LineBlock& block = blocks.back();
            const StyledLine& previous = block.last();
            const double size = std::max(1.0, line.fontSize);
            const bool previousMono = previous.allWords(PageCharacter::Monospaced);
            const double step = previous.bottom - line.bottom;
            startsBlock = mono != previousMono || !sameSize(line, previous)
                || line.allWords(PageCharacter::Bold) != previous.allWords(PageCharacter::Bold)
                || (isStructuralTag(line.tag()) && line.tag() != previous.tag())
                // Up to the next column, or down past a paragraph's gap.
                || line.bottom > previous.top || step > kParagraphPitch * pitch.of(line.fontSize);
            if (!startsBlock && block.marker) {
                // An item's wrapped lines stand under its words, not under its marker or left of it.
                startsBlock = line.left < itemTextLeft(block.first()) - 0.6 * size;
            } else if (!startsBlock && !mono) {
                // A line indented past the previous line's left, but not reaching past its right,
                // by kFirstLineIndent sizes is a paragraph's indented first line.
                startsBlock = line.left > previous.left + kFirstLineIndent * size
                    && line.right <= previous.right + kFirstLineIndent * size;
            }
        }
        if (startsBlock) {
            blocks.emplace_back();
            blocks.back().marker = marker;
            if (marker)
                blocks.back().kind = LineBlock::Kind::ListItem;
            else if (mono)
                blocks.back().kind = LineBlock::Kind::Code;
        }
        blocks.back().lines.push_back(line);
    }
    return blocks;
}

} // namespace LineBlocks
