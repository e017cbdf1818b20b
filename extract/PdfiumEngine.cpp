#include "extract/PdfiumEngine.h"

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
    // Pages without text before the first page with text add nothing; every later page adds the separator.
    QString text;
    const int pages = m_document->pageCount();
    for (int i = 0; i < pages; ++i) {
        const QString page = m_document->currentPageText();
        if (text.isEmpty())
            text = page;
        else
            text += QStringLiteral("\r\r") + page;
        if (m_pageProgress)
            m_pageProgress(i + 1, pages);
        if (i + 1 < pages)
            m_document->goToNextPage();
    }
    return text;
}
