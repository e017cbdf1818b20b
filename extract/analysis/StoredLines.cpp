#include "extract/analysis/StoredLines.h"

#include "extract/analysis/PageRows.h"

#include <algorithm>

namespace {

// A line shorter than this that merely holds part of the anchor's line, or is part of it, tells nothing.
constexpr qsizetype kShortestPartialLine = 12;
// A shorter line an anchor's line starts with is a word or two that many lines start with.
constexpr qsizetype kShortestStart = 6;

enum class Match
{
    Whole,
    Partial,
    Start,
};

} // namespace

namespace StoredLines {

std::vector<Line> linesOf(const PageCharacters& characters)
{
    std::vector<Line> lines(1);
    size_t scanned = 0;
    for (const PageRows::Row& row : PageRows::rowsOf(characters)) {
        for (; scanned < size_t(row.first); ++scanned)
            if (characters[scanned].unit == QLatin1Char('\n'))
                lines.emplace_back();
        Line& line = lines.back();
        for (int i = row.first; i < row.end; ++i) {
            const PageCharacter& c = characters[size_t(i)];
            line.text += c.unit;
            if (!PageRows::isVisible(c))
                continue;
            line.left = std::min(line.left, c.left);
            line.right = std::max(line.right, c.right);
            line.top = std::max(line.top, c.top);
            line.bottom = std::min(line.bottom, c.bottom);
            line.middle += (c.bottom + c.top) / 2;
            ++line.characters;
        }
        scanned = size_t(row.end);
    }
    for (; scanned < characters.size(); ++scanned)
        if (characters[scanned].unit == QLatin1Char('\n'))
            lines.emplace_back();
    for (Line& line : lines) {
        line.text = line.text.simplified();
        if (line.characters > 0)
            line.middle /= line.characters;
    }
    return lines;
}

Anchor anchorOf(const std::vector<Line>& lines, int index)
{
    Anchor anchor;
    if (index < 0 || index >= int(lines.size()))
        return anchor;
    anchor.lineAbove = lines[size_t(index)].text;
    for (int i = 0; i < index; ++i)
        anchor.occurrence += lines[size_t(i)].text == anchor.lineAbove ? 1 : 0;
    return anchor;
}

QString withLinesAfter(const QString& text, const Anchor& anchor, const QString& inserted, const QString& lineBreak)
{
    if (anchor.lineAbove.isEmpty())
        return inserted + lineBreak + text;
    // The line itself, then a line that holds it or that it holds, then the first line it starts with: an engine that
    // parts a row at its gaps gives a label apart from what stands beside it.
    for (const Match match : {Match::Whole, Match::Partial, Match::Start}) {
        int occurrence = 0;
        qsizetype start = 0;
        while (start <= text.size()) {
            qsizetype end = text.indexOf(lineBreak, start);
            if (end < 0)
                end = text.size();
            const QString line = QStringView(text).mid(start, end - start).toString().simplified();
            const bool found = match == Match::Whole ? line == anchor.lineAbove && occurrence++ == anchor.occurrence
                : match == Match::Partial            ? line.size() >= kShortestPartialLine
                    && (line.contains(anchor.lineAbove) || anchor.lineAbove.contains(line))
                                          : line.size() >= kShortestStart && line.size() < anchor.lineAbove.size()
                    && anchor.lineAbove.startsWith(line) && anchor.lineAbove.at(line.size()) == QLatin1Char(' ');
            if (found)
                return end == text.size()
                    ? text + lineBreak + inserted
                    : text.left(end + lineBreak.size()) + inserted + lineBreak + text.mid(end + lineBreak.size());
            start = end + lineBreak.size();
        }
    }
    return text + lineBreak + inserted;
}

} // namespace StoredLines
