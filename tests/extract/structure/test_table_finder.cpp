#include "extract/structure/TableFinder.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

// Made pages: a font of 10 points whose letters are 5 points wide and whose space is 2.5, lines 12 points apart.
constexpr double kSize = 10, kLetter = 5, kSpace = 2.5, kPitch = 12;

using Rows = std::vector<std::vector<QString>>;

class Page
{
public:
    // The words of text from x on the line whose baseline is y; returns where the last word ends.
    double text(const QString& text, double x, double y)
    {
        for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            words.push_back({word, x, y, x + kLetter * word.size(), y + kSize});
            x += kLetter * word.size() + kSpace;
        }
        return x - kSpace;
    }

    // The words of text on a line from left to right, justified: the spaces stretched so the line fills it.
    void justified(const QString& text, double left, double right, double y)
    {
        const QStringList list = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        double letters = 0;
        for (const QString& word : list)
            letters += kLetter * word.size();
        const double space = list.size() > 1 ? (right - left - letters) / (list.size() - 1) : 0;
        for (const QString& word : list) {
            words.push_back({word, left, y, left + kLetter * word.size(), y + kSize});
            left += kLetter * word.size() + space;
        }
    }

    // Cells set in columns starting at the xs, a row a line from y down.
    void rows(const std::vector<QStringList>& cells, const std::vector<double>& xs, double y)
    {
        for (const QStringList& row : cells) {
            for (int c = 0; c < row.size(); ++c)
                text(row[c], xs[c], y);
            y -= kPitch;
        }
    }

    // One line of cells at the xs, an empty cell left out, its baseline at y.
    void line(const QStringList& cells, const std::vector<double>& xs, double y)
    {
        for (int c = 0; c < cells.size(); ++c)
            text(cells[c], xs[c], y);
    }

    // The rules of a grid with lines at the xs and ys, each cell's edges drawn on their own as a browser does.
    void grid(const std::vector<double>& xs, const std::vector<double>& ys)
    {
        for (size_t r = 0; r + 1 < ys.size(); ++r) {
            for (size_t c = 0; c + 1 < xs.size(); ++c) {
                rules.push_back({xs[c], ys[r], xs[c + 1], ys[r]});
                rules.push_back({xs[c], ys[r + 1], xs[c + 1], ys[r + 1]});
                rules.push_back({xs[c], ys[r + 1], xs[c], ys[r]});
                rules.push_back({xs[c + 1], ys[r + 1], xs[c + 1], ys[r]});
            }
        }
    }

    std::vector<TableWord> words;
    std::vector<TableRule> rules;
};

const QString kProse = QStringLiteral(
    "the survey of the lower marsh ran from april to september and counted the birds the plants and the water of "
    "forty plots along the eastern shore so that a reader who wants only the numbers can stop early and those who "
    "want the methods find them after the findings with every step in the order it was done on each visit");

// Lines of prose of at most `letters` letters and spaces each, from the running text.
QStringList proseLines(int count, int letters, int offset = 0)
{
    const QStringList all = kProse.split(QLatin1Char(' '));
    QStringList lines;
    int i = offset;
    while (lines.size() < count) {
        QString line = all[i++ % all.size()];
        while (line.size() + 1 + all[i % all.size()].size() <= letters)
            line += QStringLiteral(" ") + all[i++ % all.size()];
        lines << line;
    }
    return lines;
}

Page paragraph(Page page, double y, int lines)
{
    for (const QString& line : proseLines(lines, 60, 7))
        page.justified(line, 72, 372, y), y -= kPitch;
    return page;
}

struct Case
{
    const char* name;
    Page page;
    std::vector<Rows> tables;
};

std::vector<Case> cases()
{
    std::vector<Case> all;
    const Rows species = {{QStringLiteral("Species"), QStringLiteral("Pairs"), QStringLiteral("Trend")},
                          {QStringLiteral("Reed warbler"), QStringLiteral("52"), QStringLiteral("rising")},
                          {QStringLiteral("Sedge warbler"), QStringLiteral("17"), QStringLiteral("steady")},
                          {QStringLiteral("Water rail"), QStringLiteral("8"), QStringLiteral("rising")}};
    std::vector<QStringList> speciesCells;
    for (const auto& row : species)
        speciesCells.push_back({row[0], row[1], row[2]});
    {
        // Every cell ruled, the words a little inside their cells; a paragraph above and below stays outside.
        Page page;
        page.rows(speciesCells, {76, 176, 236}, 600);
        page.grid({72, 172, 232, 300}, {613, 601, 589, 577, 565});
        page = paragraph(page, 660, 3);
        page = paragraph(page, 540, 3);
        all.push_back({"ruled", page, {species}});
    }
    {
        // The header's first cell spans two columns: no rule between them in the header row.
        Page page;
        page.text(QStringLiteral("Place and year"), 76, 600);
        page.text(QStringLiteral("Count"), 236, 600);
        page.rows({{QStringLiteral("Marsh"), QStringLiteral("2019"), QStringLiteral("41")},
                   {QStringLiteral("Shore"), QStringLiteral("2024"), QStringLiteral("52")}},
                  {76, 176, 236}, 588);
        page.grid({72, 172, 232, 300}, {613, 601, 589, 577});
        page.rules.erase(page.rules.begin() + 3); // the first cell's right edge
        page.rules.erase(page.rules.begin() + 5); // the second cell's left edge, drawn twice
        all.push_back({"ruled with a spanning cell",
                       page,
                       {{{QStringLiteral("Place and year"), QString(), QStringLiteral("Count")},
                         {QStringLiteral("Marsh"), QStringLiteral("2019"), QStringLiteral("41")},
                         {QStringLiteral("Shore"), QStringLiteral("2024"), QStringLiteral("52")}}}});
    }
    {
        // No rules at all, columns a gutter of 1.5 sizes apart at their widest.
        Page page;
        page.rows(speciesCells, {72, 152, 197}, 600);
        page = paragraph(page, 660, 3);
        all.push_back({"aligned columns", page, {species}});
    }
    {
        // Rules above and below the header and below the table only, as LaTeX's booktabs draws: no grid.
        Page page;
        page.rows(speciesCells, {72, 152, 197}, 600);
        page.rules = {{70, 614, 240, 614}, {70, 597, 240, 597}, {70, 561, 240, 561}};
        all.push_back({"rules between rows only", page, {species}});
    }
    {
        // The last column's cells wrap onto a second line, which continues the row.
        Page page;
        page.rows({{QStringLiteral("Option"), QStringLiteral("Default"), QStringLiteral("What it does")},
                   {QStringLiteral("Versions"), QStringLiteral("30 days"), QStringLiteral("How long an earlier")},
                   {QString(), QString(), QStringLiteral("version is kept")},
                   {QStringLiteral("Read only"), QStringLiteral("off"), QStringLiteral("Changes are not")},
                   {QString(), QString(), QStringLiteral("sent on")}},
                  {72, 140, 200}, 600);
        all.push_back(
            {"a cell with wrapped lines",
             page,
             {{{QStringLiteral("Option"), QStringLiteral("Default"), QStringLiteral("What it does")},
               {QStringLiteral("Versions"), QStringLiteral("30 days"),
                QStringLiteral("How long an earlier version is kept")},
               {QStringLiteral("Read only"), QStringLiteral("off"), QStringLiteral("Changes are not sent on")}}}});
    }
    {
        // Rows set apart by their cells' padding, a first cell wrapped onto a line of its own at the lines' pitch.
        Page page;
        const std::vector<double> xs = {72, 140};
        page.line({QStringLiteral("Species"), QStringLiteral("Pairs")}, xs, 600);
        page.line({QStringLiteral("Sedge"), QStringLiteral("18")}, xs, 584);
        page.line({QStringLiteral("warbler")}, xs, 572);
        page.line({QStringLiteral("Water rail"), QStringLiteral("8")}, xs, 556);
        page.line({QStringLiteral("Reed warbler"), QStringLiteral("52")}, xs, 540);
        all.push_back({"a first cell's wrapped line",
                       page,
                       {{{QStringLiteral("Species"), QStringLiteral("Pairs")},
                         {QStringLiteral("Sedge warbler"), QStringLiteral("18")},
                         {QStringLiteral("Water rail"), QStringLiteral("8")},
                         {QStringLiteral("Reed warbler"), QStringLiteral("52")}}}});
    }
    {
        // Cells centred on their row's height, as a browser sets them: the short cells' line stands between the
        // two lines of the long one, the first of which is nearer to it than to the header.
        Page page;
        const std::vector<double> xs = {72, 140, 200};
        page.line({QStringLiteral("Option"), QStringLiteral("Default"), QStringLiteral("What it does")}, xs, 600);
        page.line({QString(), QString(), QStringLiteral("How long an earlier")}, xs, 580);
        page.line({QStringLiteral("Versions"), QStringLiteral("30 days")}, xs, 574);
        page.line({QString(), QString(), QStringLiteral("version is kept")}, xs, 568);
        page.line({QStringLiteral("Read only"), QStringLiteral("off"), QStringLiteral("Not sent")}, xs, 550);
        all.push_back({"cells centred on their row",
                       page,
                       {{{QStringLiteral("Option"), QStringLiteral("Default"), QStringLiteral("What it does")},
                         {QStringLiteral("Versions"), QStringLiteral("30 days"),
                          QStringLiteral("How long an earlier version is kept")},
                         {QStringLiteral("Read only"), QStringLiteral("off"), QStringLiteral("Not sent")}}}});
    }
    {
        // Cells set on their row's bottom: a header cell wrapped upwards above the header's line, under the short
        // last line of the paragraph before, which starts where the first column does and stays outside.
        Page page;
        const std::vector<double> xs = {72, 130, 180, 236};
        page.text(QStringLiteral("each sample."), 72, 626);
        page.line({QString(), QString(), QString(), QStringLiteral("Phosphate")}, xs, 612);
        page.line(
            {QStringLiteral("Month"), QStringLiteral("Oxygen"), QStringLiteral("Nitrate"), QStringLiteral("(mg/l)")},
            xs, 600);
        page.line({QStringLiteral("April"), QStringLiteral("9.8"), QStringLiteral("2.1"), QStringLiteral("0.08")}, xs,
                  584);
        page.line({QStringLiteral("June"), QStringLiteral("8.4"), QStringLiteral("1.7"), QStringLiteral("0.11")}, xs,
                  568);
        page.line({QStringLiteral("August"), QStringLiteral("5.9"), QStringLiteral("3.4"), QStringLiteral("0.19")}, xs,
                  552);
        all.push_back(
            {"a header cell wrapped upwards",
             page,
             {{{QStringLiteral("Month"), QStringLiteral("Oxygen"), QStringLiteral("Nitrate"),
                QStringLiteral("Phosphate (mg/l)")},
               {QStringLiteral("April"), QStringLiteral("9.8"), QStringLiteral("2.1"), QStringLiteral("0.08")},
               {QStringLiteral("June"), QStringLiteral("8.4"), QStringLiteral("1.7"), QStringLiteral("0.11")},
               {QStringLiteral("August"), QStringLiteral("5.9"), QStringLiteral("3.4"), QStringLiteral("0.19")}}}});
    }
    {
        // A header whose first cell is empty is a row of its own, where rows stand as close as a cell's lines.
        Page page;
        const std::vector<double> xs = {72, 140, 190};
        page.line({QString(), QStringLiteral("2019"), QStringLiteral("2024")}, xs, 600);
        page.rows({{QStringLiteral("Marsh"), QStringLiteral("41"), QStringLiteral("52")},
                   {QStringLiteral("Shore"), QStringLiteral("17"), QStringLiteral("18")},
                   {QStringLiteral("Reed beds"), QStringLiteral("6"), QStringLiteral("8")}},
                  xs, 588);
        all.push_back({"a header with an empty first cell",
                       page,
                       {{{QString(), QStringLiteral("2019"), QStringLiteral("2024")},
                         {QStringLiteral("Marsh"), QStringLiteral("41"), QStringLiteral("52")},
                         {QStringLiteral("Shore"), QStringLiteral("17"), QStringLiteral("18")},
                         {QStringLiteral("Reed beds"), QStringLiteral("6"), QStringLiteral("8")}}}});
    }
    {
        // A bar in a cell is the cell's text, not a column's edge.
        Page page;
        page.rows({{QStringLiteral("Option"), QStringLiteral("Values")},
                   {QStringLiteral("--engine"), QStringLiteral("pdfium|xpdf")},
                   {QStringLiteral("--form"), QStringLiteral("plain | markdown")}},
                  {72, 140}, 600);
        all.push_back({"a bar in a cell",
                       page,
                       {{{QStringLiteral("Option"), QStringLiteral("Values")},
                         {QStringLiteral("--engine"), QStringLiteral("pdfium|xpdf")},
                         {QStringLiteral("--form"), QStringLiteral("plain | markdown")}}}});
    }
    {
        // Two columns of justified prose, a gutter of 1.8 sizes between them, their lines on the same baselines.
        Page page;
        const QStringList left = proseLines(12, 60), right = proseLines(12, 60, 5);
        for (int i = 0; i < 12; ++i) {
            page.justified(left[i], 72, 372, 700 - kPitch * i);
            page.justified(right[i], 390, 690, 700 - kPitch * i);
        }
        all.push_back({"prose in two columns", page, {}});
    }
    {
        // Numbered and bulleted items with a hanging indent: the markers stand in a column of their own.
        Page page;
        double y = 700;
        for (const QString& marker : {QStringLiteral("1."), QStringLiteral("2."), QStringLiteral("3.")}) {
            page.text(marker, 72, y);
            for (const QString& line : proseLines(2, 50, int(y) % 13))
                page.text(line, 90, y), y -= kPitch;
        }
        for (const QString& marker : {QStringLiteral("\u2022"), QStringLiteral("\u2022"), QStringLiteral("\u2022")})
            page.text(marker, 72, y), page.text(QStringLiteral("a short item"), 90, y), y -= kPitch;
        all.push_back({"a list with hanging indents", page, {}});
    }
    {
        // A table of contents: section numbers in a column, titles led to their page numbers by dots.
        Page page;
        const std::vector<double> xs = {72, 100};
        double y = 700;
        for (const QString& entry : {QStringLiteral("Vectors and assignment"), QStringLiteral("Vector arithmetic"),
                                     QStringLiteral("Logical vectors"), QStringLiteral("Missing values")}) {
            page.line({QStringLiteral("2.%1").arg(int(700 - y) / 12 + 1), entry}, xs, y);
            page.text(QStringLiteral(". . . . . . . %1").arg(int(700 - y) / 12 + 8), page.words.back().right + 6, y);
            y -= kPitch;
        }
        all.push_back({"a table of contents", page, {}});
    }
    {
        // A justified paragraph whose short lines stretch their spaces past a column's gutter.
        Page page;
        const QStringList lines = {
            QStringLiteral("the survey of the lower marsh"), QStringLiteral("ran from april to september and"),
            QStringLiteral("counted the birds"), QStringLiteral("the plants and the water of forty plots"),
            QStringLiteral("along the shore")};
        for (int i = 0; i < lines.size(); ++i)
            page.justified(lines[i], 72, 300, 700 - kPitch * i);
        all.push_back({"a justified paragraph", page, {}});
    }
    return all;
}

// The tables' cells as text that a failure shows.
std::vector<std::vector<std::vector<std::string>>> printable(const std::vector<Rows>& tables)
{
    std::vector<std::vector<std::vector<std::string>>> result;
    for (const Rows& rows : tables) {
        result.emplace_back();
        for (const auto& row : rows) {
            result.back().emplace_back();
            for (const QString& cell : row)
                result.back().back().push_back(cell.toStdString());
        }
    }
    return result;
}

std::vector<std::vector<std::vector<std::string>>> printable(const std::vector<FoundTable>& found)
{
    std::vector<Rows> tables;
    for (const FoundTable& table : found)
        tables.push_back(table.rows);
    return printable(tables);
}

TEST(TableFinderTest, FindsTheTablesOfMadePagesAndNothingElse)
{
    for (const Case& c : cases()) {
        const std::vector<FoundTable> found = findTables(c.page.words, c.page.rules);
        EXPECT_EQ(printable(found), printable(c.tables)) << c.name;
        for (const FoundTable& table : found) {
            // The table took exactly the words of its cells.
            QStringList cellWords, takenWords;
            for (const auto& row : table.rows) {
                for (const QString& cell : row)
                    cellWords += cell.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            }
            for (int w : table.words)
                takenWords << c.page.words[w].text;
            cellWords.sort();
            takenWords.sort();
            EXPECT_EQ(takenWords, cellWords) << c.name;
            EXPECT_EQ(table.headerRows, 1) << c.name;
        }
    }
}

} // namespace
