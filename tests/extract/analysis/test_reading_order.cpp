#include "extract/analysis/ReadingOrder.h"

#include <QStringList>

#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace {

// A page made of lines of text, each placed at its left edge and baseline, with characters 5 points wide and
// 10 high at a 10-point size; the lines are stored in the order they are added, one row each, or several pieces
// on one row (one line of text across columns, as a stream that writes across them stores it).
class MadePage
{
public:
    MadePage() = default;
    // Characters whose boxes reach this far above and below their baseline, as a font's ascent and descent do.
    MadePage(double ascent, double descent)
        : m_ascent(ascent)
        , m_descent(descent)
    {
    }

    // One row of the stored text made of pieces, each at its own left edge, all on one baseline.
    MadePage& row(std::vector<std::pair<QString, double>> pieces, double baseline)
    {
        if (!m_page.empty())
            lineBreak();
        for (size_t p = 0; p < pieces.size(); ++p) {
            const auto& [text, left] = pieces[p];
            if (p > 0)
                generated(QLatin1Char(' '));
            const bool rightToLeft = !text.isEmpty() && text[0].direction() == QChar::DirR;
            for (qsizetype i = 0; i < text.size(); ++i) {
                // Right-to-left text is stored in reading order and drawn from the right.
                const double x = rightToLeft ? left + 5.0 * double(text.size() - 1 - i) : left + 5.0 * double(i);
                PageCharacter c;
                c.unit = text[i];
                c.left = x;
                c.right = x + 5;
                c.bottom = baseline - m_descent;
                c.top = baseline + m_ascent;
                c.fontSize = 10;
                m_page.push_back(c);
            }
        }
        return *this;
    }
    MadePage& line(const QString& text, double left, double baseline) { return row({{text, left}}, baseline); }

    const PageCharacters& characters() const { return m_page; }

private:
    void generated(QChar unit)
    {
        PageCharacter c = m_page.back();
        c.unit = unit;
        c.left = c.right;
        c.generated = true;
        m_page.push_back(c);
    }
    void lineBreak()
    {
        generated(QLatin1Char('\r'));
        generated(QLatin1Char('\n'));
    }

    double m_ascent = 8;
    double m_descent = 2;
    PageCharacters m_page;
};

// Lines of a column: "left 1" .. "left n", each long enough to fill the column.
QString columnLine(const QString& column, int line)
{
    return QStringLiteral("%1 line %2 of the column text").arg(column).arg(line);
}

QString joined(const QStringList& lines)
{
    return lines.join(QStringLiteral("\r\n"));
}

QStringList column(const QString& name, int lines)
{
    QStringList text;
    for (int i = 1; i <= lines; ++i)
        text << columnLine(name, i);
    return text;
}

constexpr double kTop = 700;
constexpr double kLeading = 14;

TEST(ReadingOrderTest, ColumnsStoredAcrossOrOutOfOrderAreReadOneAfterTheOther)
{
    const int lines = 10;
    const QString readingOrder = joined(column(QStringLiteral("left"), lines) + column(QStringLiteral("right"), lines));

    MadePage acrossRows;
    MadePage alternating;
    MadePage rightFirst;
    for (int i = 1; i <= lines; ++i) {
        const double baseline = kTop - kLeading * i;
        acrossRows.row({{columnLine(QStringLiteral("left"), i), 72}, {columnLine(QStringLiteral("right"), i), 320}},
                       baseline);
        alternating.line(columnLine(QStringLiteral("left"), i), 72, baseline)
            .line(columnLine(QStringLiteral("right"), i), 320, baseline - 1);
    }
    for (const char* side : {"right", "left"}) {
        for (int i = 1; i <= lines; ++i)
            rightFirst.line(columnLine(QLatin1String(side), i), side[0] == 'l' ? 72 : 320, kTop - kLeading * i);
    }
    for (const MadePage* page : {&acrossRows, &alternating, &rightFirst})
        EXPECT_EQ(ReadingOrder::reorder(page->characters()), readingOrder);

    MadePage three;
    for (int i = 1; i <= lines; ++i)
        three.row({{columnLine(QStringLiteral("a"), i), 40},
                   {columnLine(QStringLiteral("b"), i), 230},
                   {columnLine(QStringLiteral("c"), i), 420}},
                  kTop - kLeading * i);
    EXPECT_EQ(ReadingOrder::reorder(three.characters()),
              joined(column(QStringLiteral("a"), lines) + column(QStringLiteral("b"), lines)
                     + column(QStringLiteral("c"), lines)));
}

// Two columns of paragraphs with a blank line between them, stored line by line across the columns, the lines of
// one row at one baseline; a heading over the gutter and a page number under it stored last.
struct AlternatingColumns
{
    const char* what;
    double ascent;
    double descent;
    double leading;
    // Where the right column starts: the left one's lines end at 222.
    double rightColumn;
    std::vector<int> leftParagraphs;
    std::vector<int> rightParagraphs;
    bool headingAndNumber;
};

// Each paragraph's lines, then a blank line (an empty string).
QStringList paragraphLines(const QString& column, const std::vector<int>& paragraphs)
{
    QStringList lines;
    int number = 0;
    for (int count : paragraphs) {
        if (!lines.isEmpty())
            lines << QString();
        for (int i = 0; i < count; ++i)
            lines << columnLine(column, ++number);
    }
    return lines;
}

TEST(ReadingOrderTest, AlternatingColumnsAreReadOneAfterTheOtherHoweverTheyAreSet)
{
    const AlternatingColumns cases[] = {
        {"boxes taller than the leading", 10, 3, 11, 320, {14}, {14}, false},
        {"blank lines side by side and a gutter narrower than them", 8, 2, 14, 234, {2, 3, 3, 4}, {2, 4, 4, 2}, false},
        {"a heading over the gutter and a page number under it", 8, 2, 14, 234, {2, 3, 3, 4}, {2, 4, 4, 2}, true},
        {"all of them", 10, 3, 11, 234, {2, 3, 3, 4}, {2, 4, 4, 2}, true},
    };
    for (const AlternatingColumns& page : cases) {
        const QStringList left = paragraphLines(QStringLiteral("left"), page.leftParagraphs);
        const QStringList right = paragraphLines(QStringLiteral("right"), page.rightParagraphs);
        MadePage made(page.ascent, page.descent);
        for (qsizetype i = 0; i < std::max(left.size(), right.size()); ++i) {
            const double baseline = kTop - page.leading * double(i);
            if (i < left.size() && !left[i].isEmpty())
                made.line(left[i], 72, baseline);
            if (i < right.size() && !right[i].isEmpty())
                made.line(right[i], page.rightColumn, baseline);
        }
        const QString heading = QStringLiteral("Terms of use");
        const QString number = QStringLiteral("7");
        if (page.headingAndNumber)
            made.line(heading, 200, kTop + 30).line(number, 226, 60);
        QStringList read = left + right;
        read.removeAll(QString());
        if (page.headingAndNumber)
            read = QStringList{heading} + read + QStringList{number};
        EXPECT_EQ(ReadingOrder::reorder(made.characters()), joined(read)) << page.what;
    }
}

// As wide as the columns, or narrower and set over their gutter.
TEST(ReadingOrderTest, AHeadingAcrossTheColumnsStoredLastComesFirst)
{
    const int lines = 5;
    const struct
    {
        QString heading;
        double left;
    } headings[] = {{QStringLiteral("A heading that runs across both of the columns of this page"), 120},
                    {QStringLiteral("A title set over the gutter"), 200}};
    for (const auto& heading : headings) {
        MadePage page;
        for (const char* side : {"left", "right"}) {
            for (int i = 1; i <= lines; ++i)
                page.line(columnLine(QLatin1String(side), i), side[0] == 'l' ? 72 : 320, kTop - kLeading * (i + 2));
        }
        page.line(heading.heading, heading.left, kTop);
        EXPECT_EQ(ReadingOrder::reorder(page.characters()),
                  joined(QStringList{heading.heading} + column(QStringLiteral("left"), lines)
                         + column(QStringLiteral("right"), lines)))
            << heading.heading.toStdString();
    }
}

// Right-to-left pages read their right column first.
TEST(ReadingOrderTest, RightToLeftColumnsAreReadFromTheRight)
{
    const QString right = QStringLiteral("\u05D0\u05D1\u05D2 \u05D3\u05D4\u05D5 \u05D6\u05D7\u05D8 \u05D9\u05DA\u05DB "
                                         "\u05DC\u05DD\u05DE \u05DF\u05E0\u05E1 \u05E2\u05E3\u05E4 \u05E5");
    const QString left = QStringLiteral("\u05E6\u05E7\u05E8 \u05E9\u05EA\u05D0 \u05D1\u05D2\u05D3 \u05D4\u05D5\u05D6 "
                                        "\u05D7\u05D8\u05D9 \u05DA\u05DB\u05DC \u05DD\u05DE\u05DF \u05E0");
    MadePage page;
    QStringList rights, lefts;
    for (int i = 0; i < 10; ++i) {
        const QString r = right + QString::number(i), l = left + QString::number(i);
        // Stored as a left-to-right reader would: across the page from the left column.
        page.row({{l, 72}, {r, 320}}, kTop - kLeading * i);
        rights << r;
        lefts << l;
    }
    EXPECT_EQ(ReadingOrder::reorder(page.characters()), joined(rights + lefts));
}

// Small tables stacked down a column: a heading, then a name, a party and a count on each line, a blank line after
// each table. The pieces of each of the column's lines, from its top, and the lines as printed.
using Pieces = std::vector<std::pair<QString, double>>;
std::vector<Pieces> tablesDownAColumn(const QString& column, double left, int tables, int rowsEach,
                                      QStringList& printed)
{
    std::vector<Pieces> lines;
    for (int t = 1; t <= tables; ++t) {
        const QString heading = QStringLiteral("OFFICE %1%2").arg(column).arg(t);
        lines.push_back({{heading, left}});
        printed << heading;
        for (int r = 1; r <= rowsEach; ++r) {
            const QString name = QStringLiteral("NAME %1%2 %3").arg(column).arg(t).arg(r);
            const QString count = QString::number(100 + 10 * t + r);
            lines.push_back({{name, left}, {QStringLiteral("REP"), left + 110}, {count, left + 140}});
            printed << QStringList{name, QStringLiteral("REP"), count}.join(QLatin1Char(' '));
        }
        lines.emplace_back();
    }
    return lines;
}

// The columns' lines stored across the page, one row of text for each line of the page.
MadePage storedAcross(const std::vector<std::vector<Pieces>>& columns)
{
    MadePage page;
    size_t lines = 0;
    for (const std::vector<Pieces>& column : columns)
        lines = std::max(lines, column.size());
    for (size_t i = 0; i < lines; ++i) {
        Pieces row;
        for (const std::vector<Pieces>& column : columns) {
            if (i < column.size())
                row.insert(row.end(), column[i].begin(), column[i].end());
        }
        if (!row.empty())
            page.row(row, kTop - kLeading * double(i));
    }
    return page;
}

// The gutter between a table's names and its parties is wider than the one between the columns; what tells the
// page's columns from one table's is the blank lines, which fall at other heights in each column.
TEST(ReadingOrderTest, ColumnsOfSmallTablesStoredAcrossAreReadOneAfterTheOther)
{
    QStringList printed;
    const std::vector<std::vector<Pieces>> columns = {tablesDownAColumn(QStringLiteral("A"), 40, 4, 2, printed),
                                                      tablesDownAColumn(QStringLiteral("B"), 203, 3, 3, printed),
                                                      tablesDownAColumn(QStringLiteral("C"), 366, 5, 1, printed)};
    EXPECT_EQ(ReadingOrder::reorder(storedAcross(columns).characters()), joined(printed));

    // The same columns whose blank lines all line up are one table's, and read row by row as stored.
    QStringList unused;
    const std::vector<std::vector<Pieces>> oneTable = {tablesDownAColumn(QStringLiteral("A"), 40, 4, 2, unused),
                                                       tablesDownAColumn(QStringLiteral("B"), 203, 4, 2, unused),
                                                       tablesDownAColumn(QStringLiteral("C"), 366, 4, 2, unused)};
    EXPECT_EQ(ReadingOrder::reorder(storedAcross(oneTable).characters()), std::nullopt);
}

// Where the stored order is a reading order, the page keeps its text as it is.
TEST(ReadingOrderTest, PagesStoredInReadingOrderStayAsTheyAre)
{
    MadePage oneColumn;
    for (int i = 1; i <= 8; ++i)
        oneColumn.line(columnLine(QStringLiteral("only"), i), 72, kTop - kLeading * i);

    MadePage columnByColumn;
    for (const char* side : {"left", "right"}) {
        for (int i = 1; i <= 6; ++i)
            columnByColumn.line(columnLine(QLatin1String(side), i), side[0] == 'l' ? 72 : 320, kTop - kLeading * i);
    }

    // A narrow box beside the column, stored after it.
    MadePage boxBeside;
    for (int i = 1; i <= 8; ++i)
        boxBeside.line(columnLine(QStringLiteral("main"), i), 72, kTop - kLeading * i);
    for (int i = 1; i <= 3; ++i)
        boxBeside.line(QStringLiteral("box %1").arg(i), 400, kTop - kLeading * i);

    // A table stored row by row: its cells are short, and read across.
    MadePage table;
    for (int i = 1; i <= 6; ++i)
        table.row({{QStringLiteral("item %1").arg(i), 72},
                   {QStringLiteral("%1.00").arg(i * 7), 200},
                   {QStringLiteral("note %1").arg(i), 300}},
                  kTop - kLeading * i);

    // A poem's half-lines side by side, stored line by line: short blocks stored across are read across.
    MadePage verse;
    for (int i = 1; i <= 6; ++i)
        verse.row(
            {{columnLine(QStringLiteral("first half"), i), 72}, {columnLine(QStringLiteral("second half"), i), 320}},
            kTop - kLeading * i);

    // An example set flush right above the column's first line, stored before it: at its corner, not beside it.
    MadePage exampleAbove;
    exampleAbove.line(QStringLiteral("an example set flush right"), 400, kTop);
    for (int i = 1; i <= 8; ++i)
        exampleAbove.line(columnLine(QStringLiteral("main"), i), 72, kTop - 10 - kLeading * i);

    for (const MadePage* page : {&oneColumn, &columnByColumn, &boxBeside, &table, &verse, &exampleAbove})
        EXPECT_EQ(ReadingOrder::reorder(page->characters()), std::nullopt);
}

} // namespace
