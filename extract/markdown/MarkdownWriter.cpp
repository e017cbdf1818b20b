/*
 * Turns a sequence of structure blocks into Markdown. write() walks the blocks in order: inline
 * spans get emphasis, code spans and links, and paragraphs and list items also have their line
 * starts escaped. Tables and code blocks get their own layouts. List nesting is tracked only
 * across consecutive list items, and parts are joined by blank lines, except an item that follows
 * an item.
 */
#include "extract/markdown/MarkdownWriter.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

namespace MarkdownWriter {

namespace {

// A line that would start a heading, a list item, a quote or a rule.
QString escapedLineStart(const QString& line)
{
    // Matches one to six "#" before a space or the end, a lone "-" or "+", ">", a line of "="
    // only, or up to nine digits followed by "." or ")".
    static const QRegularExpression blockStart(
        QStringLiteral("^(#{1,6}(?= |$)|[-+](?= |$)|>|=+$|(\\d{1,9})([.)])(?= |$))"));
    const QRegularExpressionMatch match = blockStart.match(line);
    if (!match.hasMatch())
        return line;
    // For a number the backslash goes before the punctuation, e.g. "3. Item" becomes "3\. Item";
    // any other start gets one in front, e.g. "# x" becomes "\# x".
    if (!match.captured(2).isEmpty())
        return match.captured(2) + QLatin1Char('\\') + line.mid(match.captured(2).size());
    return QLatin1Char('\\') + line;
}

QString inlineText(const std::vector<TextSpan>& spans)
{
    QString text;
    for (const TextSpan& span : spans) {
        // Code text stays raw; other text is escaped before emphasis marks are added, so the marks
        // themselves stay active.
        QString words = span.code ? span.text : escaped(span.text);
        if (span.code) {
            // A backtick inside takes a longer fence.
            const QString fence = span.text.contains(QLatin1Char('`')) ? QStringLiteral("``") : QStringLiteral("`");
            // A backtick at either end gets a space of padding so it does not merge with the
            // fence.
            const QString pad = span.text.startsWith(QLatin1Char('`')) || span.text.endsWith(QLatin1Char('`'))
                ? QStringLiteral(" ")
                : QString();
            words = fence + pad + span.text + pad + fence;
        } else if (span.bold && span.italic) {
            words = QStringLiteral("***") + words + QStringLiteral("***");
        } else if (span.bold) {
            words = QStringLiteral("**") + words + QStringLiteral("**");
        } else if (span.italic) {
            words = QLatin1Char('*') + words + QLatin1Char('*');
        }
        if (!span.link.isEmpty()) {
            QString address = span.link;
            // Spaces and parentheses would end the link destination, so they are percent-encoded,
            // e.g. "a (b)" becomes "a%20%28b%29".
            address.replace(QLatin1Char(' '), QStringLiteral("%20"))
                .replace(QLatin1Char('('), QStringLiteral("%28"))
                .replace(QLatin1Char(')'), QStringLiteral("%29"));
            words = QLatin1Char('[') + words + QStringLiteral("](") + address + QLatin1Char(')');
        }
        // Spans are joined by single spaces.
        if (!text.isEmpty())
            text += QLatin1Char(' ');
        text += words;
    }
    return text;
}

QString tableCell(const QString& text)
{
    // simplified() folds the text onto one line so a cell cannot break its row.
    QString cell = escaped(text.simplified());
    cell.replace(QLatin1Char('|'), QStringLiteral("\\|"));
    return cell;
}

QString table(const StructureBlock& block)
{
    // The widest row sets the column count and shorter rows get empty cells; with no cells at all
    // the result is empty, which write() drops.
    size_t columns = 0;
    for (const std::vector<QString>& row : block.rows)
        columns = std::max(columns, row.size());
    if (columns == 0)
        return {};
    const auto line = [&](const std::vector<QString>& row) {
        QString text = QStringLiteral("|");
        for (size_t c = 0; c < columns; ++c)
            text += QLatin1Char(' ') + (c < row.size() ? tableCell(row[c]) : QString()) + QStringLiteral(" |");
        return text;
    };
    QStringList lines;
    // GitHub's tables have one header row: further header rows go in the body.
    const size_t header = block.headerRows > 0 ? 1 : 0;
    // The delimiter row needs a row above it, so without header rows an empty one of the same
    // width is written.
    lines << (header ? line(block.rows.front()) : line(std::vector<QString>(columns)));
    QString rule = QStringLiteral("|");
    for (size_t c = 0; c < columns; ++c)
        rule += QStringLiteral(" --- |");
    lines << rule;
    // When a header was written the body starts at row 1, so any further header rows land in the
    // body.
    for (size_t r = header; r < block.rows.size(); ++r)
        lines << line(block.rows[r]);
    return lines.join(QLatin1Char('\n'));
}

QString codeBlock(const QString& code)
{
    // A fence longer than any run of backticks in the code.
    int longest = 0;
    int run = 0;
    for (QChar c : code) {
        // E.g. code holding a run of four backticks gets a five-backtick fence; code without any
        // gets three.
        run = c == QLatin1Char('`') ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    const QString fence(std::max(3, longest + 1), QLatin1Char('`'));
    return fence + QLatin1Char('\n') + code + QLatin1Char('\n') + fence;
}

} // namespace

QString escaped(const QString& words)
{
    QString out;
    out.reserve(words.size());
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QChar c = words[i];
        // An underscore is escaped only at a word's edge, e.g. "snake_case" keeps it and "_x"
        // becomes "\_x"; the other listed characters are always escaped.
        const bool wordEdge =
            i == 0 || i + 1 == words.size() || !words[i - 1].isLetterOrNumber() || !words[i + 1].isLetterOrNumber();
        if (c == QLatin1Char('\\') || c == QLatin1Char('`') || c == QLatin1Char('*') || c == QLatin1Char('[')
            || c == QLatin1Char(']') || c == QLatin1Char('<') || (c == QLatin1Char('_') && wordEdge))
            out += QLatin1Char('\\');
        out += c;
    }
    return out;
}

QString write(const StructureBlocks& blocks)
{
    QStringList parts;
    // The indent of each list level open, as the markers of the items that hold it set it.
    std::vector<int> indents;
    for (const StructureBlock& block : blocks) {
        // Any other kind of block closes all open lists, so a later list starts again at indent 0.
        if (block.kind != StructureBlock::Kind::ListItem)
            indents.clear();
        switch (block.kind) {
        case StructureBlock::Kind::Heading:
            // The level is clamped, e.g. level 9 gives "######" and level 0 gives "#".
            parts << QString(std::clamp(block.level, 1, 6), QLatin1Char('#')) + QLatin1Char(' ')
                    + inlineText(block.spans);
            break;
        case StructureBlock::Kind::Paragraph:
            parts << escapedLineStart(inlineText(block.spans));
            break;
        case StructureBlock::Kind::ListItem: {
            const int level = std::max(0, block.level);
            // Only the levels above this one stay; their marker widths add up to the indent, e.g.
            // a bullet at level 1 under "1. " gets 3 spaces.
            indents.resize(size_t(std::min<size_t>(indents.size(), size_t(level))));
            int indent = 0;
            for (int width : indents)
                indent += width;
            // A level skipped over is indented as a bullet's.
            indent += 2 * (level - int(indents.size()));
            const QString marker = block.ordered ? QString::number(std::max(1, block.number)) + QStringLiteral(". ")
                                                 : QStringLiteral("- ");
            // Skipped levels are filled with 2, then this item's marker width is pushed so its
            // children line up under its text.
            indents.resize(size_t(level), 2);
            indents.push_back(int(marker.size()));
            QString item = QString(indent, QLatin1Char(' ')) + marker + escapedLineStart(inlineText(block.spans));
            // Items of one list follow one another without a blank line.
            if (!parts.isEmpty() && parts.back().trimmed().size() > 0 && &block != &blocks.front()
                && (&block - 1)->kind == StructureBlock::Kind::ListItem) {
                parts.back() += QLatin1Char('\n') + item;
                break;
            }
            parts << item;
            break;
        }
        case StructureBlock::Kind::Code:
            parts << codeBlock(block.code);
            break;
        case StructureBlock::Kind::Table:
            if (!block.rows.empty())
                parts << table(block);
            break;
        }
    }
    // Empty parts, such as a table without cells, are dropped so they add no blank lines; any
    // output ends with one newline.
    parts.removeAll(QString());
    return parts.isEmpty() ? QString() : parts.join(QStringLiteral("\n\n")) + QLatin1Char('\n');
}

} // namespace MarkdownWriter
