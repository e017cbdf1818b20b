/*
 * Rebuilds a block's text from its styled words. spansOf skips the words asked for, mends words
 * hyphenated across lines, then merges neighbouring words of matching style into spans. codeOf
 * lays monospaced lines on a grid of character columns measured from the words' own widths, so
 * that indents turn into spaces, and needs at least one line in the block.
 */
#include "extract/structure/BlockText.h"

#include <algorithm>
#include <cmath>

namespace BlockText {

namespace {

struct Word
{
    QString text;
    TextSpan style;
};

// A word split at a line's end: a hyphen after a letter, and the next line going on in lower case.
bool isSplitWord(const QString& end, const QString& next)
{
    // Needs two characters or more, so a lone "-" never joins: "infor-" before "mation" joins, but
    // "well-" before "Known" does not.
    return end.size() > 1 && end.back() == QLatin1Char('-') && end[end.size() - 2].isLetter() && !next.isEmpty()
        && next.front().isLower();
}

TextSpan styleOf(const StyledWord& word, Styles styles)
{
    TextSpan span;
    span.link = word.link;
    // Dropped keeps only the link.
    if (styles == Styles::Dropped)
        return span;
    span.bold = word.style & PageCharacter::Bold;
    span.italic = word.style & PageCharacter::Italic;
    span.code = word.style & PageCharacter::Monospaced;
    return span;
}

} // namespace

std::vector<TextSpan> spansOf(const LineBlock& block, int skipWords, Styles styles)
{
    std::vector<Word> words;
    bool joinNext = false;
    for (const StyledLine& line : block.lines) {
        for (size_t i = 0; i < line.words.size(); ++i) {
            if (skipWords > 0) {
                --skipWords;
                continue;
            }
            const StyledWord& word = line.words[i];
            if (joinNext) {
                // The hyphen goes and the next line's first word is glued on; the whole word keeps
                // the style of its first half.
                words.back().text.chop(1);
                words.back().text += word.text;
                joinNext = false;
                continue;
            }
            words.push_back({word.text, styleOf(word, styles)});
        }
        // Whether the line's last word goes on at the start of the next line.
        const StyledLine* next = &line + 1 <= &block.lines.back() ? &line + 1 : nullptr;
        joinNext =
            next && !words.empty() && !next->words.empty() && isSplitWord(words.back().text, next->words.front().text);
    }
    std::vector<TextSpan> spans;
    for (const Word& word : words) {
        // A word whose style setAlike finds matching the last span's joins that span after a
        // space; any other word starts a span of its own.
        if (!spans.empty() && spans.back().setAlike(word.style)) {
            spans.back().text += QLatin1Char(' ') + word.text;
            continue;
        }
        spans.push_back(word.style);
        spans.back().text = word.text;
    }
    return spans;
}

QString codeOf(const LineBlock& block)
{
    // Columns of a fixed-pitch font: the width of a character is every character's.
    std::vector<double> widths;
    double left = block.lines.front().left;
    for (const StyledLine& line : block.lines) {
        left = std::min(left, line.left);
        for (const StyledWord& word : line.words) {
            if (!word.text.isEmpty())
                widths.push_back((word.right - word.left) / double(word.text.size()));
        }
    }
    std::sort(widths.begin(), widths.end());
    // The median per-character width is the column width, at least 1, with 6 when no word has
    // text. Example: a word "abc" from 10 to 28 gives 6.
    const double width = widths.empty() ? 6 : std::max(1.0, widths[widths.size() / 2]);
    QString code;
    for (const StyledLine& line : block.lines) {
        QString text;
        for (const StyledWord& word : line.words) {
            const int column = int(std::lround((word.left - left) / width));
            // At least one space parts two words even where their columns would overlap. Example:
            // with left 10 and width 6, a first word at 34 lands at column 4, after four spaces.
            const int pad = std::max(text.isEmpty() ? 0 : 1, column - int(text.size()));
            text += QString(pad, QLatin1Char(' ')) + word.text;
        }
        if (!code.isEmpty())
            code += QLatin1Char('\n');
        code += text;
    }
    return code;
}

} // namespace BlockText
