#pragma once

#include <QString>

// Rows of a table of contents join a title to its page number with a leader of dots, which OCR reads as a few
// dots and then as runs of letters that look like dots ("eee cece ene", "0.0.0"). Such runs are no words: in a
// row that ends in a page number, what follows the first leader up to the number is dropped when it is made
// almost only of the letters dots are taken for, digits and marks. A row of prose with an ellipsis keeps its
// words, which are of all letters.
QString withoutLeaderNoise(const QString& text);
