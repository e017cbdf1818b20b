#include "extract/analysis/EnclosedSigns.h"

#include <QList>

#include <algorithm>
#include <optional>

namespace {

bool isCircle(char32_t c)
{
    return c == 0x20DD || c == 0x25CB || c == 0x25EF;
}

// The letter or digit a sign is drawn as inside its circle, or 0 for a character that is no such sign.
char16_t letterOf(char32_t sign)
{
    switch (sign) {
    case 0x00A9:
        return u'c';
    case 0x00AE:
        return u'r';
    case 0x2117:
        return u'p';
    case 0x24EA:
        return u'0';
    default:
        break;
    }
    if (sign >= 0x24B6 && sign <= 0x24CF)
        return char16_t(u'A' + (sign - 0x24B6));
    if (sign >= 0x24D0 && sign <= 0x24E9)
        return char16_t(u'a' + (sign - 0x24D0));
    if (sign >= 0x2460 && sign <= 0x2468)
        return char16_t(u'1' + (sign - 0x2460));
    return 0;
}

// The positions of a text's circles and signs, in order.
QList<qsizetype> circlesAndSigns(const QString& text)
{
    QList<qsizetype> positions;
    for (qsizetype i = 0; i < text.size(); ++i)
        if (isCircle(text[i].unicode()) || letterOf(text[i].unicode()))
            positions.append(i);
    return positions;
}

bool isLetter(const QString& text, qsizetype at, char16_t letter)
{
    return at >= 0 && at < text.size() && text[at].toLower() == QChar(letter).toLower();
}

bool isWordCharacter(const QString& text, qsizetype at)
{
    return at >= 0 && at < text.size() && text[at].isLetterOrNumber();
}

// Where the line that holds `at` starts and ends (before its line break).
qsizetype lineStart(const QString& text, qsizetype at)
{
    // lastIndexOf() counts a position below 0 from the text's end.
    const qsizetype breakAt = at > 0 ? text.lastIndexOf(QLatin1Char('\n'), at - 1) : -1;
    return breakAt < 0 ? 0 : breakAt + 1;
}

qsizetype lineEnd(const QString& text, qsizetype at)
{
    const qsizetype breakAt = text.indexOf(QLatin1Char('\n'), at);
    return breakAt < 0 ? text.size() : breakAt;
}

// A range of the text to take out: a sign's letter, or the line that holds it alone with its line break.
struct Removal
{
    qsizetype from;
    qsizetype length;
};

bool isClaimed(const QList<Removal>& claimed, qsizetype at)
{
    return std::any_of(claimed.cbegin(), claimed.cend(),
                       [at](const Removal& r) { return at >= r.from && at < r.from + r.length; });
}

// pdftotext sets a glyph that overlaps others on a line of its own, a line or two from where it stands.
const int kLinesAround = 2;

// The line of the page near the circle that holds the letter alone, and is not taken out for another sign: its
// start, or -1.
qsizetype letterLineNear(const QString& text, qsizetype circle, char16_t letter, const QList<Removal>& claimed)
{
    // The lines after the circle's and before it, nearest first.
    QList<qsizetype> candidates;
    qsizetype before = lineStart(text, circle), after = before;
    for (int n = 0; n < kLinesAround; ++n) {
        const qsizetype end = lineEnd(text, after);
        if (end < text.size()) {
            after = end + 1;
            candidates.append(after);
        }
        if (before > 0) {
            before = lineStart(text, before - 1);
            candidates.append(before);
        }
    }
    for (const qsizetype candidate : candidates) {
        const QString line = text.mid(candidate, lineEnd(text, candidate) - candidate).trimmed();
        if (line.size() == 1 && isLetter(line, 0, letter) && !isClaimed(claimed, candidate))
            return candidate;
    }
    return -1;
}

// A circle that pdftotext sets on a line of its own, beside the line whose last or first character is its letter
// ("Brand®" as "BrandR" and a line of the circle): the letter becomes the sign and the circle's line goes.
std::optional<Removal> circleLineBeside(QString& text, qsizetype circle, char16_t letter, const QList<Removal>& claimed)
{
    const qsizetype start = lineStart(text, circle), end = lineEnd(text, circle);
    if (text.mid(start, end - start).trimmed().size() != 1)
        return std::nullopt;
    qsizetype last = start - 2;
    while (last >= 0 && text[last] == QLatin1Char(' '))
        --last;
    if (isLetter(text, last, letter) && !isClaimed(claimed, last)) {
        text[last] = text[circle];
        return Removal{start - 1, end - start + 1};
    }
    qsizetype first = end + 1;
    while (first < text.size() && text[first] == QLatin1Char(' '))
        ++first;
    if (end < text.size() && isLetter(text, first, letter) && !isWordCharacter(text, first + 1)
        && !isClaimed(claimed, first)) {
        text[first] = text[circle];
        return Removal{start, end + 1 - start};
    }
    return std::nullopt;
}

// Where the letter of the sign that replaces the circle at `circle` stands: just before or after the circle, set
// beside it as a word of its own or run into a word, alone on a line near it, or on the line beside a circle set
// alone; none where it cannot be found.
std::optional<Removal> letterOfCircle(QString& text, qsizetype circle, char16_t letter, const QList<Removal>& claimed)
{
    if (isLetter(text, circle - 1, letter) && !isWordCharacter(text, circle - 2))
        return Removal{circle - 1, 1};
    if (isLetter(text, circle + 1, letter) && !isWordCharacter(text, circle + 2))
        return Removal{circle + 1, 1};
    const qsizetype line = letterLineNear(text, circle, letter, claimed);
    if (line < 0)
        return circleLineBeside(text, circle, letter, claimed);
    const qsizetype end = lineEnd(text, line);
    // The line goes with the break after it, or the break before it where it is the page's last line.
    if (end < text.size())
        return Removal{line, end + 1 - line};
    return Removal{line - 1, end + 1 - line};
}

} // namespace

bool hasEnclosingCircle(const QString& pageText)
{
    for (const QChar c : pageText)
        if (isCircle(c.unicode()))
            return true;
    return false;
}

QString withEnclosedSigns(const QString& toolPageText, const QString& libraryPageText)
{
    const QList<qsizetype> tool = circlesAndSigns(toolPageText);
    const QList<qsizetype> library = circlesAndSigns(libraryPageText);
    if (tool.size() != library.size())
        return toolPageText;
    QString text = toolPageText;
    QList<Removal> removals;
    for (qsizetype i = 0; i < tool.size(); ++i) {
        const char32_t sign = libraryPageText[library[i]].unicode();
        if (!isCircle(text[tool[i]].unicode()) || !letterOf(sign))
            continue;
        text[tool[i]] = QChar(char16_t(sign));
        if (const std::optional<Removal> removal = letterOfCircle(text, tool[i], letterOf(sign), removals))
            removals.append(*removal);
    }
    // Taken out from the back, so that each range still stands where it was found.
    std::sort(removals.begin(), removals.end(), [](const Removal& a, const Removal& b) { return a.from > b.from; });
    for (const Removal& removal : removals)
        text.remove(removal.from, removal.length);
    return text;
}
