#pragma once

#include "extract/PdfDocument.h"
#include "extract/TextEngine.h"

#include <functional>
#include <memory>

// Converts a file with the PDFium library: the text of every page, pages separated by two carriage returns.
class PdfiumEngine : public TextEngine
{
public:
    explicit PdfiumEngine(QString libraryPath);

    // Creates the document holder, loading the library. Throws when the library cannot be loaded; a later
    // conversion tries again and reports the failure once more.
    void createControl();
    PdfDocument* control() const { return FCtrl.get(); }

    QString convert(const QString& fileName) override;

    // Called after each page of a file with the page's number (from 1) and the page count.
    void setPageProgress(std::function<void(int page, int pages)> progress) { m_pageProgress = std::move(progress); }

private:
    QString m_libraryPath;
    std::unique_ptr<PdfDocument> FCtrl;
    std::function<void(int page, int pages)> m_pageProgress;
};
