#include "extract/analysis/RunningHeads.h"

#include <QHash>
#include <QRegularExpression>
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
QStringList keysOf(const QString& line, int page)
{
    const QString words = line.simplified();
    QStringList keys{words};
    QRegularExpressionMatchIterator numbers = numberPattern().globalMatch(words);
    for (int which = 0; numbers.hasNext() && which < kNumbersPerLine; ++which) {
        const QString found = numbers.next().captured();
        const int value = found.at(0).isDigit() ? found.left(9).toInt() : romanValue(found);
        keys << comparableLine(words) + QLatin1Char('@') + QString::number(which) + QLatin1Char(':')
                + QString::number(qint64(value) - page);
    }
    return keys;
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
    // Where each comparable line stands at the top and at the bottom of pages: the pages' numbers.
    QHash<QString, std::vector<int>> places[2];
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
            for (int i : zone == Zone::Top ? page.top : page.bottom) {
                for (const QString& key : keysOf(page.lines[i], number)) {
                    std::vector<int>& seen = places[int(zone)][key];
                    if (seen.empty() || seen.back() != number)
                        seen.push_back(number);
                }
            }
        }
        pages.push_back(std::move(page));
    }

    const auto isRunning = [&](Zone zone, const QString& line, int number) {
        const QStringList keys = keysOf(line, number);
        return std::any_of(keys.begin(), keys.end(), [&](const QString& key) {
            const std::vector<int>& seen = places[int(zone)][key];
            if (seen.size() >= size_t(kAnywherePages))
                return true;
            return std::any_of(seen.begin(), seen.end(), [number](int other) {
                return other != number && std::abs(other - number) <= kNearPages;
            });
        });
    };

    QStringList kept;
    for (int number = 0; number < int(pages.size()); ++number) {
        const Page& page = pages[size_t(number)];
        const auto blank = [&page](int i) { return page.lines[i].trimmed().isEmpty(); };
        // From the edge inwards, as long as every line with text is a running one.
        int first = 0;
        int end = int(page.lines.size());
        for (int i : page.top) {
            if (!isRunning(Zone::Top, page.lines[i], number))
                break;
            first = i + 1;
        }
        for (int i : page.bottom) {
            if (i < first || !isRunning(Zone::Bottom, page.lines[i], number))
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
