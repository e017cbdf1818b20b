#pragma once

#include <QString>

#include <optional>
#include <vector>

class QsciScintilla;

// Which file and page each converted line of an editor came from. The marks live in the editor's own per-line
// data, so they move with the lines as text is typed, pasted and deleted above them: every converted line carries
// an invisible marker and a line state that names its page; a line the user makes (typed or pasted) has no marker
// and so no page. Each page's first line shows the page's number in a margin of its own, and the line before it
// is underlined as a thin rule between the pages; the text itself is not touched.
class PageMarks
{
public:
    // A converted file: its name as it was given, the password that opened it (kept in memory only) and its
    // number of pages.
    struct Source
    {
        QString fileName;
        QString password;
        int pageCount = 0;
    };
    struct LinePage
    {
        const Source* source;
        int page;
    };

    explicit PageMarks(QsciScintilla& editor);

    // Marks the lines from firstLine on with their pages (from 1), one entry a line.
    void addFile(int firstLine, Source source, const std::vector<int>& linePages);
    // Forgets every mark; the editor's text stays.
    void clear();

    // The file and page of a line; none for a line the user made.
    std::optional<LinePage> pageOf(int line) const;
    // The first and last line around `line` that came from the same page as it; `line` itself when it has none.
    std::pair<int, int> linesOfPage(int line) const;

private:
    // The id a line state holds: an index into m_pages, plus one (0 is no page).
    int placeOf(int line) const;

    struct Page
    {
        int source;
        int page;
    };
    QsciScintilla& m_editor;
    std::vector<Source> m_sources;
    std::vector<Page> m_pages;
};
