#pragma once

#include "extract/analysis/PageAnnotation.h"
#include "extract/analysis/StoredLines.h"

#include <QString>

#include <vector>

// Where the annotations of a page go in its text and how they read there: each after the line it stands beside
// (a field's value after its label, a note after the line in its margin, a marked passage after its line), in the
// order they are read, a comment marked as one with its author ("[Comment, A. Author: ...]"), a marked passage as
// "[Highlight: ...]" with its note beside it, a checked box as "[x] value". Notes and values of any length are cut
// to kLongestText characters and kept as plain lines, control characters left out.
namespace AnnotationText {

constexpr qsizetype kLongestText = 10000;

struct Insert
{
    StoredLines::Anchor anchor;
    // Its lines parted by "\n".
    QString text;
    // What the page's text may show of it already, drawn from its appearance; empty for nothing.
    QString drawnText;
};

// How an annotation reads in the text; empty for one that adds nothing (a note without text).
QString formatted(const PageAnnotation& annotation, const AnnotationWords& words);

// The annotations' inserts in the order they are read, among the page's stored lines.
std::vector<Insert> insertsFor(const std::vector<PageAnnotation>& annotations, const PageCharacters& characters,
                               const AnnotationWords& words);

enum class DrawnText
{
    // The text holds nothing of the annotations (the PDF library's text page).
    Absent,
    // The text was drawn with the annotations' appearances (pdftotext): a value that stands there as lines of its
    // own moves to its place, and one that stands within a line is not given twice.
    MayBePresent,
};

// The page's text (lines ended by lineBreak) with the inserts in their places.
QString withInserts(const QString& pageText, const std::vector<Insert>& inserts, const QString& lineBreak,
                    DrawnText drawn);

} // namespace AnnotationText
