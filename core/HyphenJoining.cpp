#include "core/HyphenJoining.h"

#include <QHash>

#include <vector>

namespace {

constexpr char16_t kSoftHyphen = u'\u00AD';

struct Line
{
    QStringView text;
    QStringView lineBreak; // empty for the last line
};

std::vector<Line> splitLines(QStringView text)
{
    std::vector<Line> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c != u'\r' && c != u'\n' && c != u'\u2028')
            continue;
        const qsizetype breakLength = c == u'\r' && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n') ? 2 : 1;
        lines.push_back({text.mid(start, i - start), text.mid(i, breakLength)});
        i += breakLength - 1;
        start = i + 1;
    }
    lines.push_back({text.mid(start), {}});
    return lines;
}

bool isHyphen(char16_t c)
{
    return c == u'-' || c == u'\u2010' || c == kSoftHyphen;
}

// The code point that ends at `end` (exclusive), with its surrogate pair put together.
char32_t codePointBefore(QStringView text, qsizetype end)
{
    const QChar last = text[end - 1];
    if (last.isLowSurrogate() && end >= 2 && text[end - 2].isHighSurrogate())
        return QChar::surrogateToUcs4(text[end - 2], last);
    return last.unicode();
}

char32_t firstCodePoint(QStringView text)
{
    if (text.size() >= 2 && text[0].isHighSurrogate() && text[1].isLowSurrogate())
        return QChar::surrogateToUcs4(text[0], text[1]);
    return text[0].unicode();
}

bool isSpace(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// The characters of `line` after its last space.
QStringView lastToken(QStringView line)
{
    qsizetype start = line.size();
    while (start > 0 && !line[start - 1].isSpace())
        --start;
    return line.mid(start);
}

QStringView trimmedToLettersAndDigits(QStringView word)
{
    qsizetype start = 0;
    qsizetype end = word.size();
    while (start < end && !word[start].isLetterOrNumber())
        ++start;
    while (end > start && !word[end - 1].isLetterOrNumber())
        --end;
    return word.mid(start, end - start);
}

bool isAllUpperCase(QStringView word)
{
    for (QChar c : word)
        if (!c.isUpper())
            return false;
    return true;
}

// Whether `line` ends in a hyphen after a letter and `next` starts with a lower-case letter.
bool splitsAWord(QStringView line, QStringView next)
{
    return line.size() >= 2 && isHyphen(line.back().unicode())
        && QChar::isLetter(codePointBefore(line, line.size() - 1)) && !next.isEmpty()
        && QChar::isLower(firstCodePoint(next));
}

class Joiner
{
public:
    explicit Joiner(std::vector<Line> lines)
        : m_lines(std::move(lines))
    {
    }

    // Whether the hyphen at the end of `line` belongs to the word that `start` (the next line's first word)
    // completes. The text is the judge where it can be: the form it uses more often elsewhere wins. A compound
    // that has a hyphen already ("on-the-" / "fly", "--with-" / "blas") or starts with an abbreviation
    // ("OS-" / "dependent") keeps it, and so does one whose two halves are words of the text when it knows the
    // compound in neither form ("network-" / "mounted"); everything else is a word the layout split.
    bool keepsHyphen(QStringView line, QStringView start)
    {
        if (line.back() == QChar(kSoftHyphen))
            return false;
        const QStringView headToken = lastToken(line.chopped(1));
        const QStringView head = trimmedToLettersAndDigits(headToken);
        if (headToken.contains(QLatin1Char('-')) || headToken.contains(QChar(u'\u2010'))
            || (head.size() >= 2 && isAllUpperCase(head)))
            return true;
        const QString first = head.toString().toLower();
        const QString second = trimmedToLettersAndDigits(start).toString().toLower();
        const QHash<QString, int>& words = knownWords();
        const int joined = words.value(first + second);
        const int hyphenated = words.value(first + QLatin1Char('-') + second);
        if (joined > 0 || hyphenated > 0)
            return hyphenated > joined;
        return words.contains(first) && words.contains(second);
    }

private:
    // The words of the text, lower case, without the punctuation around them, and how often each occurs. The
    // halves of split words are left out: they are no words of their own.
    const QHash<QString, int>& knownWords()
    {
        if (m_wordsCounted)
            return m_words;
        m_wordsCounted = true;
        for (size_t i = 0; i < m_lines.size(); ++i) {
            QStringView line = m_lines[i].text;
            if (i > 0 && splitsAWord(m_lines[i - 1].text, line)) {
                qsizetype firstEnd = 0;
                while (firstEnd < line.size() && !line[firstEnd].isSpace())
                    ++firstEnd;
                line = line.mid(firstEnd);
            }
            if (i + 1 < m_lines.size() && splitsAWord(m_lines[i].text, m_lines[i + 1].text))
                line.chop(lastToken(line).size());
            qsizetype at = 0;
            while (at < line.size()) {
                while (at < line.size() && line[at].isSpace())
                    ++at;
                const qsizetype tokenStart = at;
                while (at < line.size() && !line[at].isSpace())
                    ++at;
                const QStringView word = trimmedToLettersAndDigits(line.mid(tokenStart, at - tokenStart));
                if (!word.isEmpty())
                    ++m_words[word.toString().toLower()];
            }
        }
        return m_words;
    }

    const std::vector<Line> m_lines; // as the engine gave them
    // Counted at the first split word, as most texts have none.
    bool m_wordsCounted = false;
    QHash<QString, int> m_words;
};

} // namespace

QString joinHyphenatedWords(QStringView text)
{
    std::vector<Line> lines = splitLines(text);
    Joiner joiner(lines);
    QString result;
    result.reserve(text.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        QString line = lines[i].text.toString();
        QStringView lineBreak = lines[i].lineBreak;
        while (i + 1 < lines.size() && splitsAWord(line, lines[i + 1].text)) {
            const QStringView next = lines[i + 1].text;
            qsizetype wordEnd = 0;
            while (wordEnd < next.size() && !isSpace(next[wordEnd]))
                ++wordEnd;
            const QStringView start = next.first(wordEnd);
            if (!joiner.keepsHyphen(line, start))
                line.chop(1);
            line += start;
            qsizetype restStart = wordEnd;
            while (restStart < next.size() && isSpace(next[restStart]))
                ++restStart;
            if (restStart < next.size()) {
                // The next line keeps the rest of its words; the hyphen it may end with is no longer checked
                // here, as the moved word did not end its line.
                lines[i + 1].text = next.mid(restStart);
                break;
            }
            // The next line is used up: it goes with its line break, and the joined line may end in a hyphen
            // again.
            lineBreak = lines[i + 1].lineBreak;
            ++i;
        }
        result += line;
        result += lineBreak;
    }
    return result;
}
