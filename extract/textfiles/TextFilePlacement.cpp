#include "extract/textfiles/TextFilePlacement.h"

#include <QDir>

namespace TextFilePlacement {

namespace {

const QLatin1String kPdf(".pdf");
const QLatin1String kTxt(".txt");

// The folder part of a path with its separator, empty for a bare name.
QString folderPart(const QString& path)
{
    return path.left(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QString namePart(const QString& path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

} // namespace

QString textFileName(const QString& pdfName)
{
    if (pdfName.endsWith(kPdf, Qt::CaseInsensitive))
        return pdfName.chopped(kPdf.size()) + kTxt;
    return pdfName + kTxt;
}

std::optional<QString> textFilePath(const QString& pdf, const QString& source, const QString& pathBelowSource,
                                    Place place, const QString& folder)
{
    if (place == Place::BesideEachPdf)
        return folderPart(pdf) + textFileName(namePart(pdf));
    const QString cleanSource = QDir::cleanPath(source);
    const QString kept = QDir::isRelativePath(cleanSource) ? cleanSource : namePart(cleanSource);
    const QString below = QDir::cleanPath(pathBelowSource.isEmpty() ? kept
                                              : kept.isEmpty()      ? pathBelowSource
                                                                    : kept + QLatin1Char('/') + pathBelowSource);
    if (below.isEmpty() || below == QLatin1String(".") || below == QLatin1String("..")
        || below.startsWith(QLatin1String("../")) || !QDir::isRelativePath(below))
        return std::nullopt;
    return QDir::cleanPath(folder + QLatin1Char('/') + folderPart(below) + textFileName(namePart(below)));
}

QString numberedPath(const QString& path, int number)
{
    const QString base = path.endsWith(kTxt) ? path.chopped(kTxt.size()) : path;
    return base + QStringLiteral(" (%1)").arg(number) + (path.endsWith(kTxt) ? QString(kTxt) : QString());
}

std::optional<QString> pathToWrite(const QString& path, ExistingFile rule,
                                   const std::function<bool(const QString& path)>& exists)
{
    if (!exists(path) || rule == ExistingFile::Replace)
        return path;
    if (rule == ExistingFile::Skip)
        return std::nullopt;
    for (int number = 2;; ++number) {
        const QString numbered = numberedPath(path, number);
        if (!exists(numbered))
            return numbered;
    }
}

} // namespace TextFilePlacement
