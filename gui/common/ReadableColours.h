#pragma once

#include <QColor>

// Colours of text that the program chooses itself, kept readable on their background whatever the desktop's
// palette is, a high-contrast one included. Contrast is measured as the web's accessibility guidelines measure
// it: 1 for two equal colours, 21 for black on white.
namespace ReadableColours {

// What the guidelines ask of text at the size of the dialogs' captions.
constexpr double kTextContrast = 4.5;
// What they ask of large text, and of the editor's links, which its default palette has always met.
constexpr double kLargeTextContrast = 3.0;

double contrast(const QColor& a, const QColor& b);

// The colour moved away from the paper's lightness, keeping its hue, until the two have at least the given
// contrast; a colour that has it already stays as it is.
QColor readableOn(const QColor& colour, const QColor& paper, double leastContrast = kTextContrast);

} // namespace ReadableColours
