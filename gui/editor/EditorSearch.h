#pragma once

#include <QMetaObject>
#include <QRegularExpression>
#include <QString>

#include <vector>

class QsciScintilla;

// What a search looks for besides its text.
struct SearchOptions
{
    bool matchCase = false;
    bool wholeWords = false;
    bool regularExpression = false;
};

// The matches of one search in an editor's text, and their highlights. The text is searched once as a whole
// with one compiled expression, so a common word in a text of many megabytes costs one pass; each match is
// kept as the editor's byte range. Matches never overlap and are never empty.
class EditorSearch
{
public:
    struct Match
    {
        long start; // Byte positions in the editor.
        long end;
        qsizetype textStart; // UTF-16 range in the searched copy, where captures are found again.
        qsizetype textEnd;
    };

    // At most this many matches are highlighted at a time, those around the current one; the others are
    // counted and found but marked only when the current match comes near them. This keeps the marking of a
    // very common word in a very large text from holding up the window.
    static constexpr int kHighlightLimit = 20000;

    explicit EditorSearch(QsciScintilla* editor);
    ~EditorSearch();
    EditorSearch(const EditorSearch&) = delete;
    EditorSearch& operator=(const EditorSearch&) = delete;

    void setQuery(const QString& pattern, const SearchOptions& options);
    bool hasQuery() const { return !m_pattern.isEmpty(); }
    // False when the pattern is a regular expression that does not compile.
    bool isValid() const { return m_expression.isValid(); }

    // Searches the editor's current text again. The text is read from the editor only when it has changed
    // since the last search, so a new query on an unchanged text of many megabytes costs the search alone.
    void run();
    const std::vector<Match>& matches() const { return m_matches; }
    int count() const { return static_cast<int>(m_matches.size()); }

    // The match with exactly this byte range; -1 when there is none.
    int indexOf(long start, long end) const;
    // The first match that starts at or after the position, else the first of all (the search wraps); -1
    // when there are no matches.
    int nextFrom(long position) const;
    // The last match that starts before the position, else the last of all; -1 when there are no matches.
    int previousBefore(long position) const;

    // The text that replaces a match: the replacement as typed, or for a regular expression with \0 to \9
    // standing for the match's captures (and \\, \n, \t for a backslash, a line break and a tab).
    QString replacementFor(int index, const QString& replacement) const;

    // The text from the first match to the end of the last with every match replaced, as the editor's bytes.
    // Replacing that one range is one change of the editor, however many matches it holds.
    QByteArray replacedRange(const QString& replacement) const;
    // How many bytes the replacements of the matches before the position add to the text (or take away).
    long shiftBefore(long position, const QString& replacement) const;

    // Marks the matches around the one at `centre` (up to the limit) and removes the other marks.
    void highlight(int centre);
    // True when the match at the index is marked.
    bool isHighlighted(int index) const { return index >= m_markedFirst && index < m_markedEnd; }
    void clearHighlights();

private:
    QsciScintilla* m_editor;
    QString m_pattern;
    QRegularExpression m_expression;
    bool m_literalReplacement = true;
    // A copy of the editor's text as last searched; stale once the editor reports a change.
    QString m_text;
    bool m_textIsCurrent = false;
    QMetaObject::Connection m_textChanges;
    std::vector<Match> m_matches;
    int m_markedFirst = 0;
    int m_markedEnd = 0;
};
