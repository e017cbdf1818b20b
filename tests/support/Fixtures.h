#pragma once

#include <QString>

#include <ostream>

// The path of a file below tests/fixtures, e.g. "corpus/pdfium/hello_world.pdf".
QString fixturePath(const char* name);

// GoogleTest shows texts in failure messages as UTF-8 rather than as arrays of characters.
void PrintTo(const QString& text, std::ostream* out);
