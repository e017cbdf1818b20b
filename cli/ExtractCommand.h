#pragma once

#include <QStringList>

#include <cstdio>

// quillory-extract: the window's engines, batch and text rules without a window.
//   quillory-extract [--engine pdfium|xpdf] [--join-hyphens] [--stored-order] [--no-headers-footers]
//                    [--layout] [--no-annotations] [--link-addresses] [--ocr on|off] [--ocr-lang LANG[+LANG]]
//                    [--timeout SECONDS] [--password-file FILE] [--jobs N] [--keep-going] [--recursive]
//                    [--windows-text]
//                    [--output FILE | --output-dir DIR [--skip-existing] [--report FILE]] PDF|FOLDER...
//   quillory-extract --version | --help
// Returns the exit status: 0 done, 1 a file failed (the text of the files before it is still written; with
// --keep-going, any file failed), 2 a usage error, 128 + the signal's number when SIGINT or SIGTERM stopped the
// batch.
int runExtractCommand(const QStringList& arguments, std::FILE* out, std::FILE* err);
