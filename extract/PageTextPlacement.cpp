/*
 * Finds where each line of text lies in a page's text by comparing only letters and digits,
 * case-folded. The constructor builds the page's key and records the page index of each key unit.
 * place() then searches for each line's key in that page key. lineAt() maps a page index back to a
 * line and a position in it, so it depends on a prior call to place().
 */
#include "extract/PageTextPlacement.h"

namespace {

bool isKeyUnit(QChar c)
{
    return c.isLetterOrNumber();
}

} // namespace

PageTextPlacement::PageTextPlacement(const QString& pageText)
{
    m_pageKey.reserve(pageText.size());
    m_pageUnits.reserve(size_t(pageText.size()));
    for (int i = 0; i < int(pageText.size()); ++i) {
        if (!isKeyUnit(pageText[i]))
            continue;
        // QChar::toCaseFolded gives exactly one unit per kept character, so key offset k always
        // corresponds to page index m_pageUnits[k].
        m_pageKey += pageText[i].toCaseFolded();
        m_pageUnits.push_back(i);
    }
}

void PageTextPlacement::place(const QStringList& lines)
{
    // Results are reset on every call; a line whose key is empty or is not found keeps an empty
    // match list.
    m_lines.assign(size_t(lines.size()), {});
    qsizetype from = 0;
    QString key;
    std::vector<int> positions;
    for (int l = 0; l < int(lines.size()); ++l) {
        const QString& line = lines[l];
        key.clear();
        positions.clear();
        for (int i = 0; i < int(line.size()); ++i) {
            if (!isKeyUnit(line[i]))
                continue;
            key += line[i].toCaseFolded();
            positions.push_back(i);
        }
        if (key.isEmpty())
            continue;
        // The search starts after the previous line's match so that lines are placed in page
        // order. Only when nothing is found there does it search from the start, so a line can
        // still match text earlier on the page.
        qsizetype at = m_pageKey.indexOf(key, from);
        if (at < 0)
            at = m_pageKey.indexOf(key);
        if (at < 0)
            continue;
        std::vector<Match>& matches = m_lines[size_t(l)];
        matches.reserve(positions.size());
        for (size_t k = 0; k < positions.size(); ++k)
            matches.push_back({positions[k], m_pageUnits[size_t(at) + k]});
        from = at + key.size();
    }
}

std::optional<PageTextPlacement::LinePosition> PageTextPlacement::lineAt(int unit) const
{
    // This is a linear scan, and the first line holding the unit wins. It returns nothing when no
    // placed line covers the unit.
    for (int l = 0; l < int(m_lines.size()); ++l)
        for (const Match& match : m_lines[size_t(l)])
            if (match.unit == unit)
                return LinePosition{l, match.linePosition};
    return std::nullopt;
}
