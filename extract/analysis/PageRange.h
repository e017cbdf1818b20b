#pragma once

#include <QString>

// The text of some of a file's pages, joined by the rule of a whole file (CR CR between pages), and what it takes
// to join it to the text of the pages before them.
struct PageRange
{
    QString text;
    // The pages before the range's first page with text; all of them, with an empty text, when none has text.
    int leadingEmptyPages = 0;
};

// Adds the text of a file's next pages to the text of the pages before them: the result is the text of all of
// these pages read at once.
void appendPageRange(QString& text, const PageRange& range);
