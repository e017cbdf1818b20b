#pragma once

#include "extract/analysis/RunningHeads.h"

#include <QStringView>

#include <vector>

// Which page each line of a file's text came from, the lines counted as the editor splits them (core/TextRules):
// the engine's page breaks are what tells the pages apart, so the map is read from the text the batch gives.
namespace PageLines {

// The page (from 1) of every line of `fileText`. `firstPage` is the page its first line came from: the PDF
// library's text leaves out the pages without text before its first page with text. A line that holds only the
// break between two pages belongs to the page before it, and so does an empty line at the start of pdftotext's page.
std::vector<int> pageOfEachLine(QStringView fileText, RunningHeads::PageBreak pageBreak, int firstPage = 1);

// The same for a file's text as its engine gave it: the PDF library's text, with the pages without text before
// its first page left out, or pdftotext's, which ends every page with a form feed. An Xpdf batch whose tool is
// missing gives the PDF library's text, which has no form feed.
std::vector<int> pageOfEachLineOfFile(QStringView fileText, RunningHeads::PageBreak enginePageBreak,
                                      int leadingEmptyPages);

} // namespace PageLines
