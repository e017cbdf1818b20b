#pragma once

#include <QString>

// Whether a page's text is empty or nothing but blanks, which makes it a page for OCR.
bool isBlankPageText(const QString& text);

// Recognised text ("\n" between lines) with the engine's line break between lines instead.
QString withLineBreaks(const QString& recognised, const QString& lineBreak);
