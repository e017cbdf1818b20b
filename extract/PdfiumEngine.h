#pragma once

#include "extract/PdfDocument.h"
#include "extract/TextEngine.h"

class PageRecognizer;

#include <functional>
#include <memory>

// Converts a file with the PDFium library: the text of every page, pages separated by two carriage returns.
// With a page recogniser, a page whose text is empty or blank is rendered and read by OCR instead.
class PdfiumEngine : public TextEngine
{
public:
    explicit PdfiumEngine(QString libraryPath);

    // Loads the library and creates the document holder. Throws when the library cannot be loaded; a later
    // conversion tries again and reports the failure once more.
    void loadLibrary();
    // Null until the library has been loaded.
    PdfDocument* document() const { return m_document.get(); }

    QString convert(const QString& fileName) override;

    // Called after each page of a file with the page's number (from 1) and the page count.
    void setPageProgress(std::function<void(int page, int pages)> progress) { m_pageProgress = std::move(progress); }

    // The recogniser for pages without text, or none; it must outlive the engine's conversions.
    void setPageRecognizer(PageRecognizer* recognizer) { m_recognizer = recognizer; }

private:
    QString m_libraryPath;
    PageRecognizer* m_recognizer = nullptr;
    std::unique_ptr<PdfDocument> m_document;
    std::function<void(int page, int pages)> m_pageProgress;
};
