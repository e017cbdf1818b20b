#pragma once

#include "core/TextForm.h"
#include "extract/analysis/PicturesOfText.h"
#include "extract/engines/PdfLibrarySupport.h"
#include "extract/engines/TextEngine.h"
#include "extract/pdf/PdfDocument.h"

class ConsoleLog;
class PageRecognizer;

#include <functional>
#include <memory>
#include <vector>

// Converts a file with the PDFium library: the text of every page, pages separated by two carriage returns.
// With a page recogniser, a page whose text is empty or blank, or does not read as text, is rendered and read by
// OCR instead. It is the Xpdf engine's support as well.
class PdfiumEngine : public TextEngine, public PdfLibrarySupport
{
public:
    explicit PdfiumEngine(QString libraryPath);

    // Loads the library and creates the document holder. Throws when the library cannot be loaded; a later
    // conversion tries again and reports the failure once more.
    void loadLibrary();
    // Null until the library has been loaded.
    PdfDocument* document() const { return m_document.get(); }

    QString convert(const QString& fileName) override;
    PageRange convertFile(const QString& fileName) override;

    int pageCount(const QString& fileName) override;
    // The file stays open for the next range of it, with what the library has read of it so far (fonts, the page
    // tree).
    PageRange convertPages(const QString& fileName, int firstPage, int lastPage) override;
    RunningHeads::PageBreak pageBreak() const override { return RunningHeads::PageBreak::DoubleCarriageReturn; }

    // Called after each page of a file with the page's number (from 1) and the page count.
    void setPageProgress(std::function<void(int page, int pages)> progress) { m_pageProgress = std::move(progress); }

    // The recogniser for pages without text, or none; it must outlive the engine's conversions.
    void setPageRecognizer(PageRecognizer* recognizer) { m_recognizer = recognizer; }
    // Where each page read by OCR gets a line saying why, or nowhere; it must outlive the engine's conversions.
    void setLog(ConsoleLog* log) { m_log = log; }
    // Whether a page whose stored order is evidently no reading order is given in reading order (on by default).
    void setFollowColumns(bool follow) { m_followColumns = follow; }
    // Whether the text is set out as it stands on the page; it goes before the reading order.
    void setKeepLayout(bool keep) { m_keepLayout = keep; }
    // Plain text, or Markdown of the structure of each range of pages (extract/structure/DocumentStructure.h); the
    // text of its support is in the same form.
    void setTextForm(TextForm form) { m_textForm = form; }
    // Whether form fields' values, comments and marked passages join their pages' text (on by default), named with
    // the words given, and whether web links' addresses follow their words (off by default).
    void setIncludeAnnotations(bool include) { m_includeAnnotations = include; }
    void setShowLinkAddresses(bool show) { m_showLinkAddresses = show; }
    void setAnnotationWords(AnnotationWords words) { m_annotationWords = std::move(words); }

    // The support of the Xpdf engine; the password given becomes the engine's.
    QString libraryText(const QString& fileName, const QString& password) override;
    std::vector<PagePictureOfText> picturesOfTextIn(const QString& fileName, const QString& password,
                                                    const QList<int>& skipped) override;
    GrayImage renderPicture(const PagePictureOfText& picture) override;
    QStringList libraryPageTexts(const QString& fileName, const QString& password, const QList<int>& pages) override;
    std::vector<PageAdditions> pageAdditionsIn(const QString& fileName, const QString& password) override;

private:
    // What the current page (its number from 1) gets beside its content.
    PageAdditions currentPageAdditions(int page);
    // The log's line for a file whose form is XFA alone, whose fields the library cannot give.
    void noteXfaForm(const QString& fileName);
    // Adds the pictures of the current page (its number from 1) that are worth reading by OCR.
    void findPicturesOfText(int page, std::vector<PagePictureOfText>& pictures);
    // With a recogniser, the pages without text and those whose text layer does not read (numbers from 1) of
    // pageTexts, which starts at page index firstPage, are read by OCR, and so are the pictures of text, whose
    // text joins their pages'; when OCR is off, the pages without text are counted.
    void readPagesWithoutText(QStringList& pageTexts, const QList<int>& blankPages, const QList<int>& unreadablePages,
                              const std::vector<PagePictureOfText>& pictures, int firstPage);
    // The pages first to last (from 0, inclusive, within the file) of the open document.
    PageRange readPages(int firstPage, int lastPage);
    // The same pages as Markdown.
    PageRange readMarkdown(int firstPage, int lastPage);
    void openForRanges(const QString& fileName);

    QString m_libraryPath;
    // The text of the current page, as the page analysis makes it.
    QString currentPageText();

    PageRecognizer* m_recognizer = nullptr;
    ConsoleLog* m_log = nullptr;
    bool m_followColumns = true;
    bool m_keepLayout = false;
    TextForm m_textForm = TextForm::Plain;
    bool m_includeAnnotations = true;
    bool m_showLinkAddresses = false;
    AnnotationWords m_annotationWords;
    std::unique_ptr<PdfDocument> m_document;
    std::function<void(int page, int pages)> m_pageProgress;
    // The file that pageCount() or convertPages() left open, for the next range of the same file.
    QString m_openRangeFile;
};
