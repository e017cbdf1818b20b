/*
 * Reads the marker at the head of a line: listMarkerOf tells a bullet from a numbered or lettered
 * label and turns the label into its number, and numberingDepth counts the levels of a heading's
 * numbering. Both look only at the one word they are given.
 */
#include "extract/structure/LineMarkers.h"

#include <QRegularExpression>

namespace LineMarkers {

namespace {

// Reads from the right, and a letter below the largest seen so far is taken away: "xiv" gives 5,
// then 4, then 14. Letters outside i v x l c count 0.
int romanValue(const QString& roman)
{
    int value = 0;
    int previous = 0;
    for (int i = int(roman.size()) - 1; i >= 0; --i) {
        static const QString letters = QStringLiteral("ivxlc");
        static const int values[] = {1, 5, 10, 50, 100};
        const int at = int(letters.indexOf(roman[i].toLower()));
        const int v = at < 0 ? 0 : values[at];
        value += v < previous ? -v : v;
        previous = std::max(previous, v);
    }
    return value;
}

bool isBullet(QChar c)
{
    // The bullets of Unicode, of the Symbol and Wingdings fonts' private codes, and dashes and stars used as
    // bullets.
    static const QString bullets = QStringLiteral(
        "\u2022\u25E6\u25AA\u25AB\u2023\u2043\u2219\u00B7\u25CF\u25CB\u25A0\u25A1\u25C6\u25C7\u27A2\u25BA\u2013\u2014-*"
        "\u2713\u2714\u2192\uF0B7\uF0A7\uF0D8\uF0FC\uF076");
    return bullets.contains(c);
}

} // namespace

std::optional<ListMarker> listMarkerOf(const QString& firstWord)
{
    if (firstWord.size() == 1 && isBullet(firstWord[0]))
        return ListMarker{false, 0};
    static const QRegularExpression ordered(
        QStringLiteral("^(?:\\((\\d{1,3}|[a-z]|[ivx]{1,5})\\)|(\\d{1,3}|[a-z]|[ivx]{1,5}|[A-Z])[.)])$"));
    const QRegularExpressionMatch match = ordered.match(firstWord);
    if (!match.hasMatch())
        return std::nullopt;
    // Group 1 holds a parenthesised label and group 2 a label with a point or parenthesis after
    // it; only one of them is set.
    const QString label = match.captured(1).isEmpty() ? match.captured(2) : match.captured(1);
    ListMarker marker{true, 0};
    // A lone i, v or x reads as a Roman numeral ("v." is 5), and any other letter by its place in
    // the alphabet ("c." is 3, "B." is 2).
    if (label[0].isDigit())
        marker.number = label.toInt();
    else if (label.size() > 1 || (label != QLatin1String("a") && QStringLiteral("ivx").contains(label)))
        marker.number = romanValue(label);
    else
        marker.number = label[0].toLower().unicode() - 'a' + 1;
    return marker;
}

int numberingDepth(const QString& firstWord)
{
    static const QRegularExpression numbering(
        QStringLiteral("^(?:\\d{1,2}|[A-Z]|[IVX]{1,4})((?:\\.\\d{1,2}){0,5})\\.?$"));
    const QRegularExpressionMatch match = numbering.match(firstWord);
    if (!match.hasMatch())
        return 0;
    // A lone letter or numeral numbers a heading only with its point ("A."), as "A" and "I" are words.
    if (firstWord[0].isLetter() && match.captured(1).isEmpty() && !firstWord.endsWith(QLatin1Char('.')))
        return 0;
    // The points between numbers in group 1 count the levels: "3.2.1" gives ".2.1", so 3. A
    // trailing point is outside the group, so "3.2." gives 2.
    return 1 + int(match.captured(1).count(QLatin1Char('.')));
}

} // namespace LineMarkers
