/*
 * Turns a PDF path into its text file's path and settles what happens when that file exists.
 * textFilePath either puts the file beside the PDF or rebuilds the PDF's path below the output
 * folder and refuses any result that escapes it; pathToWrite then applies the existing-file rule,
 * using numberedPath for Keep Both.
 */
#include "extract/textfiles/TextFilePlacement.h"

#include <QDir>

namespace TextFilePlacement {

namespace {

const QLatin1String kPdf(".pdf");
const QLatin1String kTxt(".txt");
const QLatin1String kMd(".md");

// The folder part of a path with its separator, empty for a bare name.
QString folderPart(const QString& path)
{
    // Without a '/', lastIndexOf gives -1, so folderPart is empty and namePart below is the whole
    // path.
    return path.left(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QString namePart(const QString& path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

} // namespace

QString textFileName(const QString& pdfName, TextForm form)
{
    const QLatin1String extension = textFileExtension(form);
    // "Report.PDF" becomes "Report.txt"; "notes" becomes "notes.txt".
    if (pdfName.endsWith(kPdf, Qt::CaseInsensitive))
        return pdfName.chopped(kPdf.size()) + extension;
    return pdfName + extension;
}

std::optional<QString> textFilePath(const QString& pdf, const QString& source, const QString& pathBelowSource,
                                    Place place, const QString& folder, TextForm form)
{
    if (place == Place::BesideEachPdf)
        return folderPart(pdf) + textFileName(namePart(pdf), form);
    const QString cleanSource = QDir::cleanPath(source);
    // Example: "/home/user/papers" keeps "papers"; "papers/" is cleaned to "papers" and kept
    // whole.
    const QString kept = QDir::isRelativePath(cleanSource) ? cleanSource : namePart(cleanSource);
    // For a source that is a file, pathBelowSource is empty and only kept remains. cleanPath folds
    // inner "..", so "a/../../x" becomes "../x" and is caught by the next test.
    const QString below = QDir::cleanPath(pathBelowSource.isEmpty() ? kept
                                              : kept.isEmpty()      ? pathBelowSource
                                                                    : kept + QLatin1Char('/') + pathBelowSource);
    // Rejects an empty result, the folder itself, its parent, anything climbing above it and
    // absolute paths, so the file always lands inside the folder.
    if (below.isEmpty() || below == QLatin1String(".") || below == QLatin1String("..")
        || below.startsWith(QLatin1String("../")) || !QDir::isRelativePath(below))
        return std::nullopt;
    return QDir::cleanPath(folder + QLatin1Char('/') + folderPart(below) + textFileName(namePart(below), form));
}

QString numberedPath(const QString& path, int number)
{
    // Only a case-exact ".txt" or ".md" keeps its place after the number: "report.txt" with 2
    // gives "report (2).txt"; any other ending gets " (2)" appended.
    for (const QLatin1String extension : {kTxt, kMd}) {
        if (path.endsWith(extension))
            return path.chopped(extension.size()) + QStringLiteral(" (%1)").arg(number) + extension;
    }
    return path + QStringLiteral(" (%1)").arg(number);
}

std::optional<QString> pathToWrite(const QString& path, ExistingFile rule,
                                   const std::function<bool(const QString& path)>& exists)
{
    // A path that does not exist is returned under every rule; Replace returns it even when it
    // does.
    if (!exists(path) || rule == ExistingFile::Replace)
        return path;
    if (rule == ExistingFile::Skip)
        return std::nullopt;
    // Tries 2, 3 and so on, returning the first numbered path that exists reports as free.
    for (int number = 2;; ++number) {
        const QString numbered = numberedPath(path, number);
        if (!exists(numbered))
            return numbered;
    }
}

} // namespace TextFilePlacement
