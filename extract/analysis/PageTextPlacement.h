#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// Where the lines of a text stand among the units of the page they came from. The text's lines may be in
// another order than the page stores its units (reading order), may have lost or gained spaces, hyphens and
// line breaks (words split at line ends joined), so a line is found by its letters and digits alone, compared
// without regard to case: the first place after the line before it, or else the first place on the page; a line
// that is nowhere whole, most of its words each near the one before.
class PageTextPlacement
{
public:
    // A letter or digit of a line and the page's unit it was found at.
    struct Match
    {
        int linePosition;
        int unit;
    };

    explicit PageTextPlacement(const QString& pageText);

    // Places the lines in order; a line not found on the page has no matches.
    void place(const QStringList& lines);
    int lineCount() const { return int(m_lines.size()); }
    const std::vector<Match>& matchesOf(int line) const { return m_lines[size_t(line)]; }

    struct LinePosition
    {
        int line;
        int position;
    };
    // The line and the place in it of a page's unit; none when no placed line has it.
    std::optional<LinePosition> lineAt(int unit) const;

private:
    // How far past the word before a word of a line is looked for, in letters and digits.
    static constexpr qsizetype kWordReach = 40;

    // Places a line that is not on the page as a whole (letters read otherwise by another OCR, ligatures split)
    // word by word; returns where the next line is looked for.
    qsizetype placeByWords(const QString& line, int lineIndex, qsizetype from);

    // The page's letters and digits, case-folded, and the unit each one is.
    QString m_pageKey;
    std::vector<int> m_pageUnits;
    std::vector<std::vector<Match>> m_lines;
};
