#pragma once

#include <QString>
#include <QStringList>

// The fixture made/scanned-pages.pdf has pictures of known text on pages 1 and 3 and a text layer on page 2;
// made/scanned-pages.txt holds the three pages' text, separated by form feeds.
QStringList knownScannedPages();

// The text of a made fixture's known text, e.g. "made/turned-scans.txt".
QString knownText(const char* name);

// The harmonic mean of the shares of the words found that are right and of the words expected that were found,
// each word counted as often as it occurs: how OCR's text is judged.
double wordF1(const QString& found, const QString& expected);
