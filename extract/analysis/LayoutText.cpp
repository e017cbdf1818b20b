#include "extract/analysis/LayoutText.h"

#include "extract/analysis/PageRows.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace LayoutText {

namespace {

// Characters of a row further apart than this many font sizes are placed each on its own.
constexpr double kPieceGap = 1.0;
// Pieces whose middles lie closer than this share of their font size stand on one line.
constexpr double kSameLine = 0.4;
// A line this many times the usual distance below the one above it has a blank line before it.
constexpr double kBlankLine = 1.6;

// A run of a row's characters, in the order the row stores them (the reading order of its script), placed where
// its leftmost character stands.
struct Piece
{
    QString text;
    double left = std::numeric_limits<double>::max();
    double right = std::numeric_limits<double>::lowest();
    double middle = 0;
    double fontSize = 0;
};

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

std::vector<Piece> piecesOf(const PageCharacters& page)
{
    std::vector<Piece> pieces;
    Piece current;
    double top = 0, bottom = 0;
    const PageCharacter* last = nullptr;
    const auto close = [&] {
        current.text = current.text.trimmed();
        if (!current.text.isEmpty()) {
            current.middle = (top + bottom) / 2;
            pieces.push_back(current);
        }
        current = Piece();
        last = nullptr;
    };
    for (const PageCharacter& c : page) {
        if (PageRows::isLineBreak(c)) {
            close();
            continue;
        }
        if (!PageRows::isVisible(c)) {
            if (last)
                current.text += c.unit;
            continue;
        }
        if (last) {
            const double gap = std::max(c.left - last->right, last->left - c.right);
            if (gap > kPieceGap * std::max(c.fontSize, last->fontSize))
                close();
        }
        if (!last) {
            top = c.top;
            bottom = c.bottom;
        }
        current.text += c.unit;
        current.left = std::min(current.left, c.left);
        current.right = std::max(current.right, c.right);
        current.fontSize = std::max(current.fontSize, c.fontSize);
        top = std::max(top, c.top);
        bottom = std::min(bottom, c.bottom);
        last = &c;
    }
    close();
    return pieces;
}

} // namespace

QString setOut(const PageCharacters& page)
{
    std::vector<Piece> pieces = piecesOf(page);
    if (pieces.empty())
        return {};
    std::vector<double> widths;
    double pageLeft = std::numeric_limits<double>::max();
    for (const PageCharacter& c : page) {
        if (PageRows::isVisible(c))
            widths.push_back(c.width());
    }
    for (const Piece& piece : pieces)
        pageLeft = std::min(pageLeft, piece.left);
    const double cell = std::max(0.1, median(widths));

    std::sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) { return a.middle > b.middle; });
    std::vector<std::vector<Piece>> lines;
    for (const Piece& piece : pieces) {
        if (lines.empty() || lines.back().front().middle - piece.middle > kSameLine * piece.fontSize)
            lines.emplace_back();
        lines.back().push_back(piece);
    }
    std::vector<double> distances;
    for (size_t i = 1; i < lines.size(); ++i)
        distances.push_back(lines[i - 1].front().middle - lines[i].front().middle);
    const double usual = median(distances);

    QStringList out;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0 && usual > 0 && lines[i - 1].front().middle - lines[i].front().middle > kBlankLine * usual)
            out.append(QString());
        std::vector<Piece>& line = lines[i];
        std::sort(line.begin(), line.end(), [](const Piece& a, const Piece& b) { return a.left < b.left; });
        QString text;
        for (const Piece& piece : line) {
            const int column = int(std::lround((piece.left - pageLeft) / cell));
            // Pieces never run into each other: one blank at least between two.
            const int at = std::max(column, text.isEmpty() ? 0 : int(text.size()) + 1);
            text += QString(at - int(text.size()), QLatin1Char(' ')) + piece.text;
        }
        out.append(text);
    }
    return out.join(QStringLiteral("\r\n"));
}

} // namespace LayoutText
