#pragma once

#include <QString>

// The current language's wording of an English text, or the text itself when the language has none.
QString Translate(const QString& text);
