#include "ocr/LeaderRows.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

// The share of a run's characters that must be dot-like for the run to count as a read leader. Read leaders come
// to 0.75 and more ("cee eects"), prose to about a half.
constexpr double kLeaderShare = 0.75;

bool isPageNumber(const QString& token)
{
    static const QRegularExpression number(QStringLiteral("^(\\d{1,4}|[ivxlc]{1,6})$"));
    return number.match(token).hasMatch();
}

bool hasLetter(const QString& token)
{
    for (const QChar c : token)
        if (c.isLetter())
            return true;
    return false;
}

// Letters that dots in a row are read as, besides digits and marks.
bool isDotLike(QChar c)
{
    return c == QLatin1Char('e') || c == QLatin1Char('c') || c == QLatin1Char('n') || c == QLatin1Char('o')
        || c.isDigit() || c.isPunct() || c.isSymbol();
}

QString cleanRow(const QString& row)
{
    QStringList tokens = row.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (tokens.size() < 3 || !isPageNumber(tokens.last()))
        return row;
    qsizetype leader = -1;
    for (qsizetype i = 0; i + 1 < tokens.size() && leader < 0; ++i)
        if (tokens[i].contains(QLatin1String("...")) || tokens[i].contains(QChar(0x2026)))
            leader = i;
    if (leader < 0)
        return row;
    qsizetype dotLike = 0, characters = 0;
    for (qsizetype i = leader + 1; i + 1 < tokens.size(); ++i)
        for (const QChar c : tokens[i]) {
            ++characters;
            dotLike += isDotLike(c) ? 1 : 0;
        }
    if (characters > 0 && double(dotLike) < kLeaderShare * double(characters))
        return row;
    const QString page = tokens.last();
    tokens.erase(tokens.begin() + leader + 1, tokens.end());
    // A leader glued to the title's last word stays with it; one of dots and digits alone after the title goes.
    if (leader > 0 && !hasLetter(tokens.last()))
        tokens.removeLast();
    if (characters == 0 && tokens.size() == leader + 1)
        return row;
    tokens.append(page);
    return tokens.join(QLatin1Char(' '));
}

} // namespace

QString withoutLeaderNoise(const QString& text)
{
    if (!text.contains(QLatin1String("...")) && !text.contains(QChar(0x2026)))
        return text;
    QStringList rows = text.split(QLatin1Char('\n'));
    for (QString& row : rows)
        row = cleanRow(row);
    return rows.join(QLatin1Char('\n'));
}
