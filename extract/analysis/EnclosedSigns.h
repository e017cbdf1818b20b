#pragma once

#include <QString>

// TeX's copyright sign is a "c" set over a large circle, which fonts map to the combining enclosing circle (or a
// circle symbol). pdftotext keeps the two apart ("c⃝", or "⃝2000" with the "c" on a line of its own), where the PDF
// library, which sees where each glyph stands, reads a circle that encloses a letter as the one sign (©, ®, ℗, a
// circled letter or digit) and leaves a circle that encloses nothing as it is.

// Whether a page's text holds a circle that may enclose a letter.
bool hasEnclosingCircle(const QString& pageText);

// pdftotext's text of a page with each circle that the PDF library's text of the same page reads as a sign turned
// into that sign, and the sign's letter taken out where it stands beside the circle or on a line of its own. The
// circles and signs of both texts are paired in order; a page whose two texts hold different numbers of them is
// left as it is.
QString withEnclosedSigns(const QString& toolPageText, const QString& libraryPageText);
