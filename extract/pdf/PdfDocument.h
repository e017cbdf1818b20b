#pragma once

#include "extract/analysis/PageCharacter.h"
#include "extract/analysis/PagePicture.h"
#include "extract/pdf/PageDrawing.h"
#include "extract/pdf/PageRules.h"
#include "extract/pdf/PdfiumLibrary.h"
#include "ocr/GrayImage.h"
#include "platform/MappedFile.h"

#include <QString>

#include <vector>

// Holds one open PDF document of the PDFium library and the one page of it that is loaded. The document's
// file stays open and mapped until the next document replaces it or the holder is destroyed.
class PdfDocument
{
public:
    // Loads the library on first use; throws when it cannot be loaded.
    explicit PdfDocument(const QString& libraryPath);
    ~PdfDocument();
    PdfDocument(const PdfDocument&) = delete;
    PdfDocument& operator=(const PdfDocument&) = delete;

    // Closes the open document and opens the file; the first page becomes current. An encrypted file is tried
    // with the empty password first and then with `password`. Throws OsError, PasswordError when neither
    // opens it, or PdfException; nothing stays open after a failure.
    void openFile(const QString& fileName, const QString& password = QString());
    int pageCount() const { return m_pageCount; }
    int currentPage() const { return m_pageIndex; }

    // All text of the current page as the library gives it. Throws PdfException when the page cannot be
    // loaded.
    QString currentPageText();
    // The same text with where each of its units stands on the page; kept until another page becomes current.
    const PageCharacters& currentPageCharacters();
    // The pictures (image objects) of the current page, in the order the page draws them.
    std::vector<PagePicture> currentPagePictures();
    // The rules the current page draws (PageRules), for its tables.
    std::vector<TableRule> currentPageRules();
    // A gray picture of a page (index from 0) at `resolution` dots per inch, annotations included, drawn by
    // the library on white. Throws PdfException when the page cannot be loaded or the picture not made.
    GrayImage renderPage(int index, int resolution);
    // A colour picture of a page (index from 0) `pixelsWide` pixels wide, annotations included, on white, with
    // where its text's units stand on it. The page becomes current. Throws PdfException when the page cannot be
    // loaded or the picture not made.
    PageDrawing drawPage(int index, int pixelsWide);
    // The same for the part of the page inside `area`, a box in PDF user space.
    GrayImage renderPageArea(int index, const PageBox& area, int resolution);
    // Makes a page current (from 0); a page beyond the last one makes the last one current.
    void goToPage(int index);

private:
    // Draws the page, pageWide by pageHigh pixels with its corner at (startX, startY), into a new four-byte-a-pixel
    // bitmap of pixelsWide by pixelsHigh, on white; null when it cannot be made. The caller destroys it.
    PdfiumLibrary::Bitmap drawBitmap(PdfiumLibrary::Page page, int startX, int startY, int pageWide, int pageHigh,
                                     int pixelsWide, int pixelsHigh);
    // Draws the page, or the part of it inside area when there is one.
    GrayImage render(int index, const PageBox* area, int resolution);
    // Loads the current page and its text page where they are not loaded yet; the text page may be null.
    void loadCurrentPage();
    // The current page's text as the library stores it, line ends after hyphens still marked.
    QString storedPageText();
    void closeDocument();
    // Closes the current page; its characters' room is kept for the next page's.
    void closePage();
    // Throws when the file was shortened under the mapping, as what the library read since is not the file.
    void checkMapping() const;

    const PdfiumLibrary::Functions& m_pdf;
    int m_fd = -1;
    MappedFile m_mapping;
    PdfiumLibrary::Document m_document = nullptr;
    int m_pageCount = 0;
    int m_pageIndex = 0;
    PdfiumLibrary::Page m_page = nullptr;
    PdfiumLibrary::TextPage m_textPage = nullptr;
    // The current page's characters once asked for; a page of text takes more room than the allocator keeps at
    // hand, so reusing it spares the system's fresh pages on every page.
    PageCharacters m_characters;
    bool m_charactersRead = false;
};

// PDFium marks the end of a line that ended in a hyphen with U+FFFE, a noncharacter that must not reach the
// editor or a saved file. The line is given back as printed: the hyphen, then the line break.
void restoreHyphenatedLineEnds(QString& text);
