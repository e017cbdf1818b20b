#pragma once

#include "extract/analysis/PageAdditions.h"
#include "extract/analysis/PicturesOfText.h"
#include "ocr/GrayImage.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

// What the Xpdf engine takes of the PDF library, for what pdftotext cannot do: the text of a file the tool
// leaves none for, and the pictures of text on pages with text, which the tool cannot tell. A call that names a
// file opens it with the password given.
class PdfLibrarySupport
{
public:
    virtual ~PdfLibrarySupport() = default;

    // The library's text of the whole file. Throws as a text engine does.
    virtual QString libraryText(const QString& fileName, const QString& password) = 0;
    // The pictures worth reading by OCR on the file's pages, but for the pages (numbers from 1, ascending)
    // skipped. Throws as a text engine does.
    virtual std::vector<PagePictureOfText> picturesOfTextIn(const QString& fileName, const QString& password,
                                                            const QList<int>& skipped) = 0;
    // A picture the last picturesOfTextIn() found, drawn for OCR from the file it opened.
    virtual GrayImage renderPicture(const PagePictureOfText& picture) = 0;
    // The library's own text of each page given (numbers from 1, ascending), as it reads the page's glyphs by where
    // they stand, in the stored order; none where the library cannot tell. Throws as a text engine does.
    virtual QStringList libraryPageTexts(const QString& fileName, const QString& password, const QList<int>& pages)
    {
        Q_UNUSED(fileName);
        Q_UNUSED(password);
        Q_UNUSED(pages);
        return {};
    }
    // What the library's options add to the file's pages beside their content (annotations, link addresses), for
    // the pages that get anything. Throws as a text engine does.
    virtual std::vector<PageAdditions> pageAdditionsIn(const QString& fileName, const QString& password) = 0;
};
