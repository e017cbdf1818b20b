#pragma once

#include "core/TextFileChoices.h"
#include "core/TextForm.h"

#include <QString>

#include <functional>
#include <optional>

// Where the text file of a PDF goes, and what becomes of a file that is there already.
namespace TextFilePlacement {

using Place = TextFileChoices::Place;
using ExistingFile = TextFileChoices::ExistingFile;

// "report.pdf" becomes "report.txt" ("report.md" for Markdown): a name's ".pdf", in any case, gives way to the
// form's extension; any other name gets it added.
QString textFileName(const QString& pdfName, TextForm form = TextForm::Plain);

// The text file of a PDF that PdfSourceWalk found. Beside the PDF, or below the folder at the path the PDF has from
// its source: a source given by a relative path is kept whole, one given by an absolute path by its last name only,
// then comes the path below it. So "papers" (a folder) puts "papers/2024/report.pdf" at "FOLDER/papers/2024/
// report.txt", and so does "/home/user/papers". Nothing when the text file would land outside the folder, as for
// "../report.pdf".
std::optional<QString> textFilePath(const QString& pdf, const QString& source, const QString& pathBelowSource,
                                    Place place, const QString& folder, TextForm form = TextForm::Plain);

// The name Keep Both gives the text file, number 2 and up: "report (2).txt", "report (2).md".
QString numberedPath(const QString& path, int number);

// The path the text goes to, as the rule says and `exists` finds; nothing when the file is skipped.
std::optional<QString> pathToWrite(const QString& path, ExistingFile rule,
                                   const std::function<bool(const QString& path)>& exists);

} // namespace TextFilePlacement
