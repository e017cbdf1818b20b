#pragma once

#include "extract/analysis/DocumentOutline.h"
#include "extract/analysis/PageAnnotation.h"
#include "extract/analysis/PageCharacter.h"
#include "extract/analysis/PageLink.h"
#include "extract/analysis/PagePicture.h"
#include "extract/analysis/PageTags.h"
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
    // The shapes (path objects) of the current page no wider and no higher than largest points, in the order the
    // page draws them.
    std::vector<PageBox> currentPageSmallShapes(double largest);
    // Whether currentPageCharacters() gives each character's font style (off by default, as it costs a call a
    // character); a library without font information gives none.
    void setReadsFontStyles(bool reads) { m_readsFontStyles = reads; }
    // The pictures (image objects) of the current page, in the order the page draws them.
    std::vector<PagePicture> currentPagePictures();
    // Whether a page (index from 0) may draw an image of at least minWidth by minHeight pixels, told without
    // running its content where the library can tell it; true where it cannot.
    bool pageMayDrawImage(int index, int minWidth, int minHeight) const;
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
    // The open document's outline; empty for a document without one.
    DocumentOutline outline() const;
    // The tags of the current page: the element of the page's structure tree each character of its text is drawn
    // in, by the characters' indexes in currentPageText() and currentPageCharacters(). Empty for an untagged page.
    // Throws PdfException when the page cannot be loaded.
    PageTags currentPageTags();

    // The annotations of the current page that its text would want (extract/pdf/PageAnnotations.h), form fields
    // with the document's form.
    std::vector<PageAnnotation> currentPageAnnotations();
    // The links of the current page (extract/pdf/PageLinks.h).
    std::vector<PageLink> currentPageLinks();
    // The current page's text inside a box of PDF user space: its characters whose middle lies in it.
    QString currentPageTextIn(const PageBox& box);
    // Whether the document's form is XFA alone, without AcroForm fields the library can read.
    bool hasXfaFormOnly();

private:
    // Draws the page, pageWide by pageHigh pixels with its corner at (startX, startY), into a new four-byte-a-pixel
    // bitmap of pixelsWide by pixelsHigh, on white; null when it cannot be made. The caller destroys it.
    PdfiumLibrary::Bitmap drawBitmap(PdfiumLibrary::Page page, int startX, int startY, int pageWide, int pageHigh,
                                     int pixelsWide, int pixelsHigh);
    // Draws the page, or the part of it inside area when there is one.
    GrayImage render(int index, const PageBox* area, int resolution);
    // Loads the current page and its text page where they are not loaded yet; the text page may be null.
    void loadCurrentPage();
    // Loads the current page alone, for what needs none of its text.
    void loadCurrentPageAlone();
    // The current page's text as the library stores it, line ends after hyphens still marked.
    QString storedPageText();
    void closeDocument();
    // The style of the current text page's unit at index, from its font.
    unsigned char fontStyleAt(int index) const;
    // The document's form, made on first use; null for a document without one.
    FPDF_FORMHANDLE form();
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
    bool m_textPageLoaded = false;
    // The current page's characters once asked for; a page of text takes more room than the allocator keeps at
    // hand, so reusing it spares the system's fresh pages on every page.
    PageCharacters m_characters;
    bool m_charactersRead = false;
    bool m_readsFontStyles = false;
    // The form and what it was made with, which the library keeps; the page the form was told of.
    FPDF_FORMFILLINFO m_formInfo{};
    FPDF_FORMHANDLE m_form = nullptr;
    bool m_formMade = false;
    bool m_formPageLoaded = false;
};

// PDFium marks the end of a line that ended in a hyphen with U+FFFE, a noncharacter that must not reach the
// editor or a saved file. The line is given back as printed: the hyphen, then the line break.
void restoreHyphenatedLineEnds(QString& text);
