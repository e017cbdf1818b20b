#pragma once

#include <QString>

// Page headers and footers left out of a file's text: lines at the top or the bottom of pages that repeat on
// other pages in the same place (a running head with a page number that counts with the pages, the different
// heads of odd and even pages, a chapter's title on the pages of the chapter) and lone page numbers. A line
// that stands on one page only is left out only when it has the shape of the file's running heads (the head of a
// chapter of one page: the same first words, and the page's number in the same place), and a page keeps every
// line from its first that is not a running head on.
namespace RunningHeads {

enum class PageBreak
{
    // The PDF library's text: pages joined by CR CR, lines ending in CR LF.
    DoubleCarriageReturn,
    // pdftotext's text: a form feed starts each page after the first, lines ending in CR LF.
    FormFeed
};

// The page break a file's text has: the engine's, but for the Xpdf engine's text without a form feed, which is the
// PDF library's text its engine gave when pdftotext could not be run.
PageBreak pageBreakIn(QStringView text, PageBreak enginePageBreak);

QString leaveOut(const QString& text, PageBreak pageBreak);

// A line with its numbers (digits, lower-case Roman numerals) made one sign and its blanks one space: lines
// alike but for their page numbers are alike.
QString comparableLine(const QString& line);

} // namespace RunningHeads
