#include "extract/PdfiumEngine.h"

#include "extract/OcrText.h"
#include "ocr/PageRecognizer.h"

namespace {

// Pages are drawn for OCR at the resolution scanners and Tesseract are made for.
constexpr int kOcrResolution = 300;

} // namespace

PdfiumEngine::PdfiumEngine(QString libraryPath)
    : m_libraryPath(std::move(libraryPath))
{
}

void PdfiumEngine::loadLibrary()
{
    if (!m_document)
        m_document = std::make_unique<PdfDocument>(m_libraryPath);
}

QString PdfiumEngine::convert(const QString& fileName)
{
    loadLibrary();
    m_document->openFile(fileName, password());
    const int pages = m_document->pageCount();
    QStringList pageTexts;
    QList<int> blankPages;
    for (int i = 0; i < pages; ++i) {
        pageTexts.append(m_document->currentPageText());
        if (isBlankPageText(pageTexts.last()))
            blankPages.append(i + 1);
        if (m_pageProgress)
            m_pageProgress(i + 1, pages);
        if (i + 1 < pages)
            m_document->goToNextPage();
    }

    if (m_recognizer && !blankPages.isEmpty()) {
        if (m_recognizer->isEnabled()) {
            const QStringList read = m_recognizer->recognise(
                blankPages, [this](int page) { return m_document->renderPage(page - 1, kOcrResolution); });
            for (int i = 0; i < blankPages.size(); ++i)
                pageTexts[blankPages[i] - 1] = withLineBreaks(read[i], QStringLiteral("\r\n"));
        } else {
            m_recognizer->countSkippedPages(int(blankPages.size()));
        }
    }

    // Pages without text before the first page with text add nothing; every later page adds the separator.
    QString text;
    for (const QString& page : pageTexts) {
        if (text.isEmpty())
            text = page;
        else
            text += QStringLiteral("\r\r") + page;
    }
    return text;
}
