#pragma once

#include <QStringList>

#include <cstdio>

// quillory-extract: the window's engines, driver and text rules without a window.
//   quillory-extract [--engine pdfium|xpdf] [--join-hyphens] [--ocr on|off] [--ocr-lang LANG[+LANG]]
//                    [--output FILE] PDF...
// Returns the exit status: 0 done, 1 a file failed (the text of the files before it is still written), 2 a
// usage error.
int runExtractCommand(const QStringList& arguments, std::FILE* out, std::FILE* err);
