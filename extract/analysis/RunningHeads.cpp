#include "extract/analysis/RunningHeads.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <vector>

namespace RunningHeads {

namespace {

// How far into a page from its top and from its bottom heads and footers are looked for, in lines with text.
constexpr int kZoneLines = 3;
// A line at the top or bottom of this many pages is a running head, wherever those pages are; on fewer (but
// two) it is one only on pages this close, as a chapter's title on the pages of its chapter.
constexpr int kAnywherePages = 3;
constexpr int kNearPages = 2;
// A head's page number is one of its first few numbers ("Chapter 2: Objects 3").
constexpr int kNumbersPerLine = 4;
// A head's shape is its first few words.
constexpr int kShapeWords = 2;

enum class Zone
{
    Top,
    Bottom
};

struct Page
{
    QStringList lines;
    // The lines with text of each zone, as indexes into lines.
    std::vector<int> top;
    std::vector<int> bottom;
};

QString pageSeparator(PageBreak pageBreak)
{
    return pageBreak == PageBreak::FormFeed ? QStringLiteral("\f") : QStringLiteral("\r\r");
}

const QRegularExpression& numberPattern()
{
    static const QRegularExpression number(QStringLiteral("\\d+|\\b[ivx]+\\b"));
    return number;
}

int romanValue(const QString& numeral)
{
    int value = 0;
    int previous = 0;
    for (auto it = numeral.crbegin(); it != numeral.crend(); ++it) {
        const int digit = *it == QLatin1Char('i') ? 1 : *it == QLatin1Char('v') ? 5 : 10;
        value += digit < previous ? -digit : digit;
        previous = std::max(previous, digit);
    }
    return value;
}

// The keys a line at the top or bottom of a page is known by: its words as they are, and, for each number it
// holds, its words with that number less the page's place in the file, so that a page number that counts up
// with the pages gives one key while numbers that do not (a chapter's own beside it) stay apart.
int numberValue(const QString& number);

QStringList keysOf(const QString& line, int page)
{
    const QString words = line.simplified();
    QStringList keys{words};
    QRegularExpressionMatchIterator numbers = numberPattern().globalMatch(words);
    for (int which = 0; numbers.hasNext() && which < kNumbersPerLine; ++which) {
        const int value = numberValue(numbers.next().captured());
        keys << comparableLine(words) + QLatin1Char('@') + QString::number(which) + QLatin1Char(':')
                + QString::number(qint64(value) - page);
    }
    return keys;
}

bool isNumber(const QString& token)
{
    const QRegularExpressionMatch match = numberPattern().match(token);
    return match.hasMatch() && match.capturedLength() == token.size();
}

int numberValue(const QString& number)
{
    return number.at(0).isDigit() ? number.left(9).toInt() : romanValue(number);
}

// A chapter's or an appendix's number or letter ("3:", "A.") is one sign, as the page number is.
QString shapeWord(const QString& word)
{
    static const QRegularExpression numbering(QStringLiteral("^(\\d+|[A-Z])([.:]?)$"));
    QString shaped = word;
    shaped.replace(numbering, QStringLiteral("#\\2"));
    return shaped;
}

// The running heads of a file: the pages where each line at the top or the bottom of a page stands, and the page
// numbers that count with the pages (their distance from the page's place in the file).
class HeadPlaces
{
public:
    void add(Zone zone, const QString& line, int page)
    {
        for (const QString& key : keysOf(line, page)) {
            std::vector<int>& seen = m_places[int(zone)][key];
            if (seen.empty() || seen.back() != page)
                seen.push_back(page);
        }
    }

    // Whether the line stands at the top or the bottom of other pages: of many anywhere, or of one close by.
    bool isRepeated(Zone zone, const QString& line, int page) const
    {
        const QStringList keys = keysOf(line, page);
        return std::any_of(keys.begin(), keys.end(), [&](const QString& key) {
            const auto found = m_places[int(zone)].constFind(key);
            if (found == m_places[int(zone)].constEnd())
                return false;
            const std::vector<int>& seen = *found;
            if (seen.size() >= size_t(kAnywherePages))
                return true;
            return std::any_of(seen.begin(), seen.end(),
                               [page](int other) { return other != page && std::abs(other - page) <= kNearPages; });
        });
    }

    // The distances from the page's place of the numbers that count with the pages in heads seen anywhere.
    void findPageNumbers()
    {
        static const QRegularExpression numberKey(QStringLiteral("@\\d+:(-?\\d+)$"));
        for (int zone = 0; zone < 2; ++zone) {
            for (auto it = m_places[zone].constBegin(); it != m_places[zone].constEnd(); ++it) {
                if (it.value().size() < size_t(kAnywherePages))
                    continue;
                const QRegularExpressionMatch match = numberKey.match(it.key());
                if (match.hasMatch())
                    m_pageOffsets[zone].insert(match.captured(1).toInt());
            }
        }
    }

    bool isPageNumber(Zone zone, const QString& token, int page) const
    {
        return isNumber(token) && m_pageOffsets[int(zone)].contains(numberValue(token) - page);
    }

private:
    QHash<QString, std::vector<int>> m_places[2];
    QSet<int> m_pageOffsets[2];
};

// The shape of a head that carries the page's number: its first words, with chapter numbers as one sign, and
// where the number stands (last, first, or alone on a later line of the zone); nothing for a line without one.
QString headShape(const HeadPlaces& heads, Zone zone, const QStringList& zoneLines, int which, int page)
{
    QStringList words = zoneLines[which].simplified().split(QLatin1Char(' '));
    QString place;
    if (words.size() > 1 && heads.isPageNumber(zone, words.last(), page)) {
        place = QStringLiteral("last");
        words.removeLast();
    } else if (words.size() > 1 && heads.isPageNumber(zone, words.first(), page)) {
        place = QStringLiteral("first");
        words.removeFirst();
    } else if (std::any_of(zoneLines.begin() + which + 1, zoneLines.end(),
                           [&](const QString& line) { return heads.isPageNumber(zone, line.trimmed(), page); })) {
        // pdftotext sets the number apart from the head, on the next line or after a line of the page's text.
        place = QStringLiteral("below");
    } else {
        return QString();
    }
    QString shape = place;
    for (qsizetype i = 0; i < std::min<qsizetype>(words.size(), kShapeWords); ++i)
        shape += QLatin1Char(' ') + shapeWord(words[i]);
    return shape;
}

} // namespace

QString comparableLine(const QString& line)
{
    QString comparable = line.simplified();
    comparable.replace(numberPattern(), QStringLiteral("#"));
    return comparable;
}

PageBreak pageBreakIn(QStringView text, PageBreak enginePageBreak)
{
    return enginePageBreak == PageBreak::FormFeed && !text.contains(u'\f') ? PageBreak::DoubleCarriageReturn
                                                                           : enginePageBreak;
}

QString leaveOut(const QString& text, PageBreak pageBreak)
{
    const QString separator = pageSeparator(pageBreak);
    const QStringList pageTexts = text.split(separator);
    if (pageTexts.size() < 2)
        return text;

    std::vector<Page> pages;
    pages.reserve(size_t(pageTexts.size()));
    HeadPlaces heads;
    for (const QString& pageText : pageTexts) {
        Page page;
        page.lines = pageText.split(QStringLiteral("\r\n"));
        const int count = int(page.lines.size());
        for (int i = 0; i < count && int(page.top.size()) < kZoneLines; ++i) {
            if (!page.lines[i].trimmed().isEmpty())
                page.top.push_back(i);
        }
        for (int i = count - 1; i >= 0 && int(page.bottom.size()) < kZoneLines; --i) {
            if (!page.lines[i].trimmed().isEmpty())
                page.bottom.push_back(i);
        }
        const int number = int(pages.size());
        for (const Zone zone : {Zone::Top, Zone::Bottom}) {
            for (int i : zone == Zone::Top ? page.top : page.bottom)
                heads.add(zone, page.lines[i], number);
        }
        pages.push_back(std::move(page));
    }
    heads.findPageNumbers();

    // The zone's lines with text in the page's order, for a head whose page number stands on the line below it.
    const auto zoneLines = [](const Page& page, Zone zone) {
        QStringList lines;
        for (int i : zone == Zone::Top ? page.top : page.bottom)
            lines << page.lines[i];
        if (zone == Zone::Bottom)
            std::reverse(lines.begin(), lines.end());
        return lines;
    };
    // The shapes of the heads that repeat, and on how many pages each stands: a head of a chapter of one page, which
    // stands once, has the shape of the other chapters' heads.
    QHash<QString, int> shapes[2];
    for (int number = 0; number < int(pages.size()); ++number) {
        for (const Zone zone : {Zone::Top, Zone::Bottom}) {
            const QStringList lines = zoneLines(pages[size_t(number)], zone);
            QSet<QString> seen;
            for (int i = 0; i < int(lines.size()); ++i) {
                if (!heads.isRepeated(zone, lines[i], number))
                    continue;
                const QString shape = headShape(heads, zone, lines, i, number);
                if (!shape.isEmpty() && !seen.contains(shape)) {
                    seen.insert(shape);
                    ++shapes[int(zone)][shape];
                }
            }
        }
    }
    const auto isRunning = [&](Zone zone, const Page& page, int i, int number) {
        if (heads.isRepeated(zone, page.lines[i], number))
            return true;
        const QStringList lines = zoneLines(page, zone);
        const std::vector<int>& indexes = zone == Zone::Top ? page.top : page.bottom;
        const int which = int(std::find(indexes.begin(), indexes.end(), i) - indexes.begin());
        const QString shape =
            headShape(heads, zone, lines, zone == Zone::Top ? which : int(lines.size()) - 1 - which, number);
        return !shape.isEmpty() && shapes[int(zone)].value(shape) >= kAnywherePages;
    };

    QStringList kept;
    for (int number = 0; number < int(pages.size()); ++number) {
        const Page& page = pages[size_t(number)];
        const auto blank = [&page](int i) { return page.lines[i].trimmed().isEmpty(); };
        // From the edge inwards, as long as every line with text is a running one.
        int first = 0;
        int end = int(page.lines.size());
        for (int i : page.top) {
            if (!isRunning(Zone::Top, page, i, number))
                break;
            first = i + 1;
        }
        for (int i : page.bottom) {
            if (i < first || !isRunning(Zone::Bottom, page, i, number))
                break;
            end = i;
        }
        // The blank lines between a left-out line and the text go with it; a page that ended with a line break
        // still does.
        const bool droppedBottom = end < int(page.lines.size());
        if (first > 0) {
            while (first < end && blank(first))
                ++first;
        }
        if (droppedBottom) {
            while (end > first && blank(end - 1))
                --end;
        }
        QStringList lines = page.lines.mid(first, end - first);
        if (droppedBottom && blank(int(page.lines.size()) - 1))
            lines.append(QString());
        kept.append(lines.join(QStringLiteral("\r\n")));
    }
    return kept.join(separator);
}

} // namespace RunningHeads
