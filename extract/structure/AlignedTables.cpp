#include "extract/structure/AlignedTables.h"

#include "extract/structure/TableCells.h"

#include <QRegularExpression>

#include <algorithm>

namespace AlignedTables {

namespace {

// A gap between words of at least this many line heights parts columns. Word spaces are a quarter of the font's
// size and a justified line stretches them to about half; the gutters of tables (two cell paddings, or LaTeX's
// two \tabcolsep) are a whole size or more, and the line's height is some 1.1 to 1.3 sizes.
constexpr double kColumnGap = 0.8;
// Lines further apart than this many line heights are not rows of one table: a table's rows are as close as a
// paragraph's lines, or a little apart for their cells' padding; a heading or a paragraph after it is further.
constexpr double kRowGap = 1.0;
// A line taller than this many of the table's line heights is a heading, not a row.
constexpr double kTallerLine = 1.3;
// Lines of one cell are at least this many line heights apart (a centred line may stand at half of that);
// rows that stand this many further apart are told from a first cell's wrapped lines by their pitch, which a
// wrapped line keeps within the last; a cell's line centred on a row goes with the row below when it stands this
// much nearer to it.
constexpr double kLinePitch = 0.8;
constexpr double kRowsApart = 0.15;
constexpr double kSamePitch = 0.05;
// Prose in columns: lines of this many words or more on average that fill their column.
constexpr double kProseWords = 3.5;
constexpr double kProseFill = 0.85;
constexpr double kProseLines = 0.6;

// The words of a line between two gaps.
struct Piece
{
    std::vector<int> words;
    double left, right;
    int band = -1;
};

struct Line
{
    std::vector<Piece> pieces;
    double top, bottom, height;
};

struct Band
{
    double left, right;
};

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

Line lineOf(const std::vector<TableWord>& words, const std::vector<int>& indexes)
{
    Line line;
    std::vector<double> heights;
    line.top = words[indexes.front()].top;
    line.bottom = words[indexes.front()].bottom;
    for (int i : indexes) {
        heights.push_back(words[i].top - words[i].bottom);
        line.top = std::max(line.top, words[i].top);
        line.bottom = std::min(line.bottom, words[i].bottom);
    }
    line.height = std::max(1.0, median(heights));
    for (int i : indexes) {
        const TableWord& w = words[i];
        if (line.pieces.empty() || w.left - line.pieces.back().right >= kColumnGap * line.height)
            line.pieces.push_back({{}, w.left, w.right});
        Piece& piece = line.pieces.back();
        piece.words.push_back(i);
        piece.right = std::max(piece.right, w.right);
    }
    return line;
}

// The rows of a table being read, and the column bands its pieces keep to.
class Block
{
public:
    explicit Block(const Line& first)
    {
        m_height = first.height;
        add(first);
    }

    // Adds the line if it is a row of the table or a cell's wrapped line: near enough, not a heading, and no
    // piece of it across a gutter.
    bool take(const Line& line)
    {
        if (m_lines.back().bottom - line.top > kRowGap * m_height || line.height > kTallerLine * m_height)
            return false;
        std::vector<Band> bands = m_bands;
        for (const Piece& piece : line.pieces) {
            std::vector<size_t> met;
            for (size_t b = 0; b < bands.size(); ++b) {
                if (piece.left < bands[b].right && piece.right > bands[b].left)
                    met.push_back(b);
            }
            if (met.size() > 1)
                return false;
            if (met.empty()) {
                bands.push_back({piece.left, piece.right});
            } else {
                bands[met[0]].left = std::min(bands[met[0]].left, piece.left);
                bands[met[0]].right = std::max(bands[met[0]].right, piece.right);
            }
        }
        std::sort(bands.begin(), bands.end(), [](const Band& a, const Band& b) { return a.left < b.left; });
        for (size_t b = 1; b < bands.size(); ++b) {
            if (bands[b].left - bands[b - 1].right < 0.5 * kColumnGap * m_height)
                return false;
        }
        m_bands = bands;
        m_lines.push_back(line);
        return true;
    }

    // Adds a line above the first when it is a header cell's line that wrapped upwards, as in cells set on their
    // row's bottom: near enough, nothing in the first column (where the paragraph above would start), and every
    // piece within one band.
    bool takeAbove(const Line& line)
    {
        if (line.bottom - m_lines.front().top > kRowGap * m_height || line.height > kTallerLine * m_height)
            return false;
        for (const Piece& piece : line.pieces) {
            std::vector<size_t> met;
            for (size_t b = 0; b < m_bands.size(); ++b) {
                if (piece.left < m_bands[b].right && piece.right > m_bands[b].left)
                    met.push_back(b);
            }
            if (met.size() != 1 || met[0] == 0)
                return false;
        }
        m_lines.insert(m_lines.begin(), line);
        return true;
    }

    // The table, when the lines are one: three rows or more of two pieces, two bands that hold pieces of two
    // lines at least, and neither prose in columns, a list nor a table of contents.
    bool tableOf(const std::vector<TableWord>& words, FoundTable& table)
    {
        placePieces();
        const auto multiple =
            std::count_if(m_lines.begin(), m_lines.end(), [](const Line& l) { return l.pieces.size() >= 2; });
        std::vector<int> linesOfBand(m_bands.size(), 0);
        for (const Line& line : m_lines) {
            std::vector<bool> met(m_bands.size(), false);
            for (const Piece& piece : line.pieces)
                met[piece.band] = true;
            for (size_t b = 0; b < met.size(); ++b)
                linesOfBand[b] += met[b];
        }
        const auto heldBands = std::count_if(linesOfBand.begin(), linesOfBand.end(), [](int n) { return n >= 2; });
        if (multiple < 3 || heldBands < 2 || isList(words) || isProse() || isContents(words))
            return false;
        std::vector<std::vector<std::vector<int>>> rows;
        const std::vector<bool> starts = rowStarts();
        for (size_t i = 0; i < m_lines.size(); ++i) {
            if (starts[i])
                rows.emplace_back(m_bands.size());
            for (const Piece& piece : m_lines[i].pieces) {
                auto& cell = rows.back()[piece.band];
                cell.insert(cell.end(), piece.words.begin(), piece.words.end());
            }
        }
        std::vector<int> taken;
        for (const auto& row : rows) {
            std::vector<QString> cells;
            for (const auto& cell : row) {
                cells.push_back(TableCells::textOf(words, cell));
                taken.insert(taken.end(), cell.begin(), cell.end());
            }
            table.rows.push_back(cells);
        }
        TableCells::takeWords(table, words, taken);
        return true;
    }

    size_t lineCount() const { return m_lines.size(); }

private:
    void placePieces()
    {
        for (Line& line : m_lines) {
            for (Piece& piece : line.pieces) {
                for (size_t b = 0; b < m_bands.size(); ++b) {
                    if (piece.left < m_bands[b].right && piece.right > m_bands[b].left)
                        piece.band = int(b);
                }
            }
        }
    }

    // Which lines start a row. A line with words in the first column does, unless it follows the line above as
    // closely as a cell's wrapped lines do while rows stand further apart: a first cell's wrapped line. A line
    // without does not, unless it stands nearer the next line with words in the first column than the line above,
    // as in a row whose cells are centred on its height.
    std::vector<bool> rowStarts() const
    {
        const auto firstColumn = [&](size_t i) { return m_lines[i].pieces.front().band == 0; };
        // The tops of lines, as some line of every row has a capital or a tall letter.
        const auto pitch = [&](size_t i) { return m_lines[i - 1].top - m_lines[i].top; };
        double wrapped = 0; // the pitch of a cell's lines: the least between lines, centred ones aside
        std::vector<double> rowPitches;
        for (size_t i = 1; i < m_lines.size(); ++i) {
            if (pitch(i) >= kLinePitch * m_height)
                wrapped = wrapped > 0 ? std::min(wrapped, pitch(i)) : pitch(i);
            // The header may stand apart, as under a rule.
            if (i >= 2 && firstColumn(i) && pitch(i) >= kLinePitch * m_height)
                rowPitches.push_back(pitch(i));
        }
        const bool rowsApart =
            wrapped > 0 && rowPitches.size() >= 2 && median(rowPitches) >= wrapped + kRowsApart * m_height;
        std::vector<bool> starts(m_lines.size(), false);
        // Whether the row being read was started by lines that went ahead of its first column's line.
        bool ahead = false;
        for (size_t i = 0; i < m_lines.size(); ++i) {
            if (i == 0) {
                // A header whose first cell is empty stands on its own, unless its line is as close to the next
                // as a cell's wrapped lines are: a header cell wrapped upwards.
                starts[i] = true;
                ahead =
                    !firstColumn(0) && m_lines.size() > 1 && rowsApart && pitch(1) <= wrapped + kSamePitch * m_height;
                continue;
            }
            if (firstColumn(i)) {
                const bool continues = i > 0 && rowsApart && pitch(i) >= kLinePitch * m_height
                    && pitch(i) <= wrapped + kSamePitch * m_height;
                starts[i] = !ahead && !continues;
                ahead = false;
                continue;
            }
            size_t next = i + 1;
            while (next < m_lines.size() && !firstColumn(next))
                ++next;
            const bool nearerNext =
                next < m_lines.size() && m_lines[i].top - m_lines[next].top < pitch(i) - kRowsApart * m_height;
            if (nearerNext && !ahead)
                starts[i] = ahead = true;
        }
        return starts;
    }

    // A table of contents: most rows lead to their page number with dots.
    bool isContents(const std::vector<TableWord>& words) const
    {
        static const QRegularExpression leader(QStringLiteral("^\\.{2,}$|\\.{4,}"));
        int rows = 0, leading = 0;
        for (const Line& line : m_lines) {
            int dots = 0;
            bool leads = false;
            for (const Piece& piece : line.pieces) {
                for (int w : piece.words) {
                    const QString& text = words[w].text;
                    dots = text == QLatin1String(".") ? dots + 1 : 0;
                    leads = leads || dots >= 3 || leader.match(text).hasMatch();
                }
            }
            ++rows;
            leading += leads;
        }
        return 2 * leading > rows;
    }

    // A list's markers beside its items, in a hanging indent: every piece of the first band is a marker.
    bool isList(const std::vector<TableWord>& words) const
    {
        static const QRegularExpression marker(QStringLiteral(
            "^(?:[\\x{2022}\\x{25E6}\\x{25AA}\\x{25AB}\\x{2023}\\x{2043}\\x{2219}\\x{00B7}\\x{2013}\\x{2014}*+o-]|"
            "\\(?(?:\\d{1,3}|[A-Za-z]|[ivxlcIVXLC]+)[.):])$"));
        for (const Line& line : m_lines) {
            const Piece& piece = line.pieces.front();
            if (piece.band == 0 && (piece.words.size() != 1 || !marker.match(words[piece.words[0]].text).hasMatch()))
                return false;
        }
        return true;
    }

    // Prose set in columns: in every band, lines of several words that mostly fill the band. A justified line's
    // stretched spaces may part it within its band; its parts there are one.
    bool isProse() const
    {
        for (size_t b = 0; b < m_bands.size(); ++b) {
            int lines = 0, wordCount = 0, filling = 0;
            for (const Line& line : m_lines) {
                double left = 0, right = 0;
                int count = 0;
                for (const Piece& piece : line.pieces) {
                    if (piece.band != int(b))
                        continue;
                    left = count ? std::min(left, piece.left) : piece.left;
                    right = count ? std::max(right, piece.right) : piece.right;
                    count += int(piece.words.size());
                }
                if (count == 0)
                    continue;
                ++lines;
                wordCount += count;
                filling += right - left >= kProseFill * (m_bands[b].right - m_bands[b].left);
            }
            if (lines == 0 || double(wordCount) / lines < kProseWords || filling < kProseLines * lines)
                return false;
        }
        return true;
    }

    void add(const Line& line)
    {
        for (const Piece& piece : line.pieces)
            m_bands.push_back({piece.left, piece.right});
        m_lines.push_back(line);
    }

    std::vector<Line> m_lines;
    std::vector<Band> m_bands;
    double m_height;
};

} // namespace

std::vector<FoundTable> find(const std::vector<TableWord>& words, std::vector<bool>& taken)
{
    std::vector<int> free;
    for (int i = 0; i < int(words.size()); ++i) {
        if (!taken[i])
            free.push_back(i);
    }
    std::vector<Line> lines;
    for (const auto& indexes : TableCells::linesOf(words, free))
        lines.push_back(lineOf(words, indexes));
    std::vector<FoundTable> tables;
    size_t afterLastTable = 0;
    for (size_t i = 0; i < lines.size();) {
        if (lines[i].pieces.size() < 2) {
            ++i;
            continue;
        }
        Block block(lines[i]);
        while (i + block.lineCount() < lines.size() && block.take(lines[i + block.lineCount()])) {
        }
        size_t above = 0;
        while (i - above > afterLastTable && block.takeAbove(lines[i - above - 1]))
            ++above;
        FoundTable table;
        if (block.tableOf(words, table)) {
            for (int w : table.words)
                taken[w] = true;
            tables.push_back(table);
            i += block.lineCount() - above;
            afterLastTable = i;
        } else {
            ++i;
        }
    }
    return tables;
}

} // namespace AlignedTables
