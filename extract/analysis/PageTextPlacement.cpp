#include "extract/analysis/PageTextPlacement.h"

namespace {

bool isKeyUnit(QChar c)
{
    return c.isLetterOrNumber();
}

// The letters and digits of a text, case folded, added to key, and where each stands in the text.
void appendKey(QStringView text, QString& key, std::vector<int>& positions)
{
    for (int i = 0; i < int(text.size()); ++i) {
        if (!isKeyUnit(text[i]))
            continue;
        key += text[i].toCaseFolded();
        positions.push_back(i);
    }
}

} // namespace

PageTextPlacement::PageTextPlacement(const QString& pageText)
{
    m_pageKey.reserve(pageText.size());
    m_pageUnits.reserve(size_t(pageText.size()));
    appendKey(pageText, m_pageKey, m_pageUnits);
}

void PageTextPlacement::place(const QStringList& lines)
{
    m_lines.assign(size_t(lines.size()), {});
    qsizetype from = 0;
    QString key;
    std::vector<int> positions;
    for (int l = 0; l < int(lines.size()); ++l) {
        const QString& line = lines[l];
        key.clear();
        positions.clear();
        appendKey(line, key, positions);
        if (key.isEmpty())
            continue;
        qsizetype at = m_pageKey.indexOf(key, from);
        if (at < 0)
            at = m_pageKey.indexOf(key);
        if (at < 0) {
            from = placeByWords(line, l, from);
            continue;
        }
        std::vector<Match>& matches = m_lines[size_t(l)];
        matches.reserve(positions.size());
        for (size_t k = 0; k < positions.size(); ++k)
            matches.push_back({positions[k], m_pageUnits[size_t(at) + k]});
        from = at + key.size();
    }
}

qsizetype PageTextPlacement::placeByWords(const QString& line, int lineIndex, qsizetype from)
{
    // The words of the line, each its letters and digits and where they stand in the line.
    struct Word
    {
        QString key;
        std::vector<int> positions;
    };
    std::vector<Word> words(1);
    for (int i = 0; i < int(line.size()); ++i) {
        if (line[i].isSpace()) {
            if (!words.back().key.isEmpty())
                words.emplace_back();
        } else if (isKeyUnit(line[i])) {
            words.back().key += line[i].toCaseFolded();
            words.back().positions.push_back(i);
        }
    }
    if (words.back().key.isEmpty())
        words.pop_back();
    if (words.empty())
        return from;

    // Each word near the end of the one before, the first near the line before or else anywhere on the page; a
    // line counts as found when most of its words are.
    std::vector<Match> matches;
    size_t found = 0;
    qsizetype cursor = -1;
    for (const Word& word : words) {
        qsizetype at = -1;
        if (cursor >= 0) {
            at = m_pageKey.indexOf(word.key, cursor);
            if (at > cursor + kWordReach)
                at = -1;
        } else {
            at = m_pageKey.indexOf(word.key, from);
            if (at < 0 || at > from + kWordReach)
                at = word.key.size() >= 3 ? m_pageKey.indexOf(word.key) : -1;
        }
        if (at < 0)
            continue;
        ++found;
        for (size_t k = 0; k < word.positions.size(); ++k)
            matches.push_back({word.positions[k], m_pageUnits[size_t(at) + k]});
        cursor = at + word.key.size();
    }
    if (2 * found <= words.size())
        return from;
    m_lines[size_t(lineIndex)] = std::move(matches);
    return cursor;
}

std::optional<PageTextPlacement::LinePosition> PageTextPlacement::lineAt(int unit) const
{
    for (int l = 0; l < int(m_lines.size()); ++l)
        for (const Match& match : m_lines[size_t(l)])
            if (match.unit == unit)
                return LinePosition{l, match.linePosition};
    return std::nullopt;
}
