/*
 * Searches one UTF-16 copy of the editor's text with one compiled expression and records each
 * match both as the editor's byte range and as its place in the copy. setQuery only compiles;
 * run() must follow before matches exist. The byte ranges drive the indicator marks and the
 * lookups, which use binary search since matches are kept in text order. Replacements are rebuilt
 * from the copy, so they rely on it being the one the last run() searched.
 */
#include "gui/editor/EditorSearch.h"

#include <Qsci/qsciscintilla.h>

#include <algorithm>

namespace {

// The editor's indicator for matches; the first one that Scintilla leaves to its users.
constexpr int kMatchIndicator = QsciScintillaBase::INDIC_CONTAINER;

// The UTF-8 length of a stretch of UTF-16 text. A surrogate pair is four bytes, two for each half.
long utf8Length(const QChar* text, qsizetype length)
{
    long bytes = 0;
    for (qsizetype i = 0; i < length; ++i) {
        const char16_t c = text[i].unicode();
        // For "aé€" this gives 1 + 2 + 3 = 6 bytes.
        bytes += c < 0x80 ? 1 : c < 0x800 ? 2 : QChar::isSurrogate(c) ? 2 : 3;
    }
    return bytes;
}

QRegularExpression compile(const QString& pattern, const SearchOptions& options)
{
    // Without regular-expression mode the pattern is escaped, so "a.b" matches only those three
    // characters.
    QString source = options.regularExpression ? pattern : QRegularExpression::escape(pattern);
    // A whole word is not preceded or followed by a word character, which also holds for a pattern that
    // begins or ends with punctuation.
    if (options.wholeWords)
        source = QStringLiteral("(?<!\\w)(?:") + source + QStringLiteral(")(?!\\w)");
    // Multiline makes ^ and $ match at each line's start and end; Unicode properties let \w and
    // case folding cover letters beyond ASCII.
    QRegularExpression::PatternOptions flags =
        QRegularExpression::MultilineOption | QRegularExpression::UseUnicodePropertiesOption;
    if (!options.matchCase)
        flags |= QRegularExpression::CaseInsensitiveOption;
    return QRegularExpression(source, flags);
}

} // namespace

EditorSearch::EditorSearch(QsciScintilla* editor)
    : m_editor(editor)
{
    // The match indicator is a rounded box drawn under the text, filled at alpha 110 and outlined
    // at 220 out of 255.
    m_editor->SendScintilla(QsciScintillaBase::SCI_INDICSETSTYLE, kMatchIndicator, QsciScintillaBase::INDIC_ROUNDBOX);
    m_editor->SendScintilla(QsciScintillaBase::SCI_INDICSETFORE, kMatchIndicator, QColor(0xf5, 0xc2, 0x11));
    m_editor->SendScintilla(QsciScintillaBase::SCI_INDICSETALPHA, kMatchIndicator, 110);
    m_editor->SendScintilla(QsciScintillaBase::SCI_INDICSETOUTLINEALPHA, kMatchIndicator, 220);
    m_editor->SendScintilla(QsciScintillaBase::SCI_INDICSETUNDER, kMatchIndicator, 1);
    // The lambda captures this with the editor as context object, so the destructor disconnects it
    // in case this object dies before the editor.
    m_textChanges =
        QObject::connect(m_editor, &QsciScintilla::textChanged, m_editor, [this] { m_textIsCurrent = false; });
}

EditorSearch::~EditorSearch()
{
    QObject::disconnect(m_textChanges);
}

void EditorSearch::setQuery(const QString& pattern, const SearchOptions& options)
{
    m_pattern = pattern;
    m_expression = compile(pattern, options);
    // Only a regular-expression query reads escapes in its replacement text.
    m_literalReplacement = !options.regularExpression;
}

void EditorSearch::run()
{
    // Old results and the marked range are dropped before anything else, so an empty or invalid
    // query leaves no matches.
    m_matches.clear();
    m_markedFirst = m_markedEnd = 0;
    if (m_pattern.isEmpty() || !m_expression.isValid()) {
        // Without a search the copy is not worth its memory.
        m_text.clear();
        m_textIsCurrent = false;
        return;
    }
    if (!m_textIsCurrent) {
        // One UTF-16 copy of the editor's bytes, straight from its buffer.
        const long length = m_editor->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
        const auto* bytes =
            static_cast<const char*>(m_editor->SendScintillaPtrResult(QsciScintillaBase::SCI_GETCHARACTERPOINTER));
        // GETCHARACTERPOINTER gives the editor's contiguous buffer, which is not NUL-terminated,
        // so the length is given explicitly.
        m_text = QString::fromUtf8(bytes, length);
        m_textIsCurrent = true;
    }

    // The byte position follows the matches through the text, so converting all of them costs one pass.
    qsizetype textPosition = 0;
    long bytePosition = 0;
    QRegularExpressionMatchIterator it = m_expression.globalMatch(m_text);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        // Empty matches are skipped, which keeps matches never empty: a pattern like "x*" would
        // otherwise match between every two characters.
        if (match.capturedLength() == 0)
            continue;
        const qsizetype start = match.capturedStart();
        // Only the text between the previous match's end and this start is measured: in "é ab" a
        // match of "ab" at UTF-16 index 2 starts at byte 3 and ends at byte 5, stored as {3, 5, 2,
        // 4}.
        bytePosition += utf8Length(m_text.constData() + textPosition, start - textPosition);
        const long end = bytePosition + utf8Length(m_text.constData() + start, match.capturedLength());
        m_matches.push_back({bytePosition, end, start, match.capturedEnd()});
        textPosition = match.capturedEnd();
        bytePosition = end;
    }
}

int EditorSearch::indexOf(long start, long end) const
{
    // A binary search on the start, valid since matches are sorted and do not overlap; the end
    // must match too.
    const auto it = std::lower_bound(m_matches.begin(), m_matches.end(), start,
                                     [](const Match& match, long position) { return match.start < position; });
    if (it == m_matches.end() || it->start != start || it->end != end)
        return -1;
    return static_cast<int>(it - m_matches.begin());
}

int EditorSearch::nextFrom(long position) const
{
    if (m_matches.empty())
        return -1;
    const auto it = std::lower_bound(m_matches.begin(), m_matches.end(), position,
                                     [](const Match& match, long at) { return match.start < at; });
    // Past the last match the search wraps to the first: with matches at 10 and 40, position 40
    // gives index 1 and position 41 gives 0.
    return it == m_matches.end() ? 0 : static_cast<int>(it - m_matches.begin());
}

int EditorSearch::previousBefore(long position) const
{
    if (m_matches.empty())
        return -1;
    const auto it = std::lower_bound(m_matches.begin(), m_matches.end(), position,
                                     [](const Match& match, long at) { return match.start < at; });
    // Before the first match it wraps to the last: with matches at 10 and 40, position 40 gives
    // index 0 and position 10 gives 1.
    return it == m_matches.begin() ? count() - 1 : static_cast<int>(it - m_matches.begin()) - 1;
}

QString EditorSearch::replacementFor(int index, const QString& replacement) const
{
    if (m_literalReplacement)
        return replacement;
    // Captures are not stored with the matches, so the expression is run again anchored at the
    // match's start in the searched copy.
    const QRegularExpressionMatch match =
        m_expression.match(m_text, m_matches[index].textStart, QRegularExpression::NormalMatch,
                           QRegularExpression::AnchorAtOffsetMatchOption);
    QString result;
    result.reserve(replacement.size());
    for (qsizetype i = 0; i < replacement.size(); ++i) {
        const QChar c = replacement[i];
        // A backslash that ends the replacement is kept as it is.
        if (c != QLatin1Char('\\') || i + 1 == replacement.size()) {
            result += c;
            continue;
        }
        const QChar next = replacement[++i];
        // With pattern (\w+)@(\w+) on "me@host", the replacement "\2 at \1" gives "host at me"; a
        // group the pattern lacks adds nothing.
        if (next.isDigit() && next.digitValue() <= 9)
            result += match.captured(next.digitValue());
        else if (next == QLatin1Char('n'))
            result += QLatin1Char('\n');
        else if (next == QLatin1Char('t'))
            result += QLatin1Char('\t');
        else if (next == QLatin1Char('\\'))
            result += QLatin1Char('\\');
        else
            result += c + QString(next);
    }
    return result;
}

QByteArray EditorSearch::replacedRange(const QString& replacement) const
{
    if (m_matches.empty())
        return {};
    QString range;
    // The range runs from the first match's start to the last's end: in "a1b1c" with matches "1"
    // and replacement "22" it is "22b22", taking the place of "1b1".
    qsizetype from = m_matches.front().textStart;
    for (int i = 0; i < count(); ++i) {
        range += QStringView(m_text).mid(from, m_matches[i].textStart - from);
        range += replacementFor(i, replacement);
        from = m_matches[i].textEnd;
    }
    return range.toUtf8();
}

long EditorSearch::shiftBefore(long position, const QString& replacement) const
{
    long shift = 0;
    // Only matches that end at or before the position count: replacing each "1" with "22" adds one
    // byte per match, so a position after both shifts by 2.
    for (int i = 0; i < count() && m_matches[i].end <= position; ++i)
        shift += replacementFor(i, replacement).toUtf8().size() - (m_matches[i].end - m_matches[i].start);
    return shift;
}

void EditorSearch::highlight(int centre)
{
    clearHighlights();
    // The marked window is clamped into the matches: with 50000 matches, centre 100 marks 0 to
    // 19999 and centre 45000 marks 30000 to 49999.
    m_markedFirst = std::clamp(centre - kHighlightLimit / 2, 0, std::max(0, count() - kHighlightLimit));
    m_markedEnd = std::min(count(), m_markedFirst + kHighlightLimit);
    // Filling applies to the current indicator, so it is chosen before the loop.
    m_editor->SendScintilla(QsciScintillaBase::SCI_SETINDICATORCURRENT, kMatchIndicator);
    for (int i = m_markedFirst; i < m_markedEnd; ++i)
        m_editor->SendScintilla(QsciScintillaBase::SCI_INDICATORFILLRANGE, m_matches[i].start,
                                m_matches[i].end - m_matches[i].start);
}

void EditorSearch::clearHighlights()
{
    m_markedFirst = m_markedEnd = 0;
    m_editor->SendScintilla(QsciScintillaBase::SCI_SETINDICATORCURRENT, kMatchIndicator);
    // The whole text is cleared, not just the recorded range, so marks from an earlier run go too.
    m_editor->SendScintilla(QsciScintillaBase::SCI_INDICATORCLEARRANGE, 0,
                            m_editor->SendScintilla(QsciScintillaBase::SCI_GETLENGTH));
}
