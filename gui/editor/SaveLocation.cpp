/*
 * Keeps the PDF converted last, its text form and the folder of the last save, and builds from
 * them the path the save dialog starts from. noteConverted and forgetConverted set or drop the
 * PDF, and noteSaved sets the folder, which takes precedence over the PDF's own folder.
 */
#include "gui/editor/SaveLocation.h"

#include <QDir>
#include <QFileInfo>

void SaveLocation::noteConverted(const QString& pdfFile, TextForm form)
{
    m_pdfFile = pdfFile;
    m_form = form;
}

void SaveLocation::forgetConverted()
{
    m_pdfFile.clear();
}

void SaveLocation::noteSaved(const QString& textFile)
{
    m_savedFolder = QFileInfo(textFile).absolutePath();
}

QString SaveLocation::proposal() const
{
    QString folder = m_savedFolder;
    QString name;
    if (!m_pdfFile.isEmpty()) {
        const QFileInfo pdf(m_pdfFile);
        if (folder.isEmpty())
            folder = pdf.absolutePath();
        // "report.pdf" and "report.PDF" give "report.txt"; a name with another ending keeps it whole before ".txt".
        name = pdf.fileName();
        if (name.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
            name.chop(4);
        name += textFileExtension(m_form);
    }
    if (folder.isEmpty())
        return {};
    // A save folder with no PDF gives the folder alone, with a trailing separator, so "/data/out"
    // becomes "/data/out/".
    if (name.isEmpty())
        return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    return QDir(folder).filePath(name);
}
