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
    m_openRangeFile.clear();
    m_document->openFile(fileName);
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

int PdfiumEngine::pageCount(const QString& fileName)
{
    openForRanges(fileName);
    return m_document->pageCount();
}

void PdfiumEngine::openForRanges(const QString& fileName)
{
    loadLibrary();
    if (m_openRangeFile == fileName && !fileName.isEmpty())
        return;
    m_openRangeFile.clear();
    m_document->openFile(fileName);
    m_openRangeFile = fileName;
}

PdfiumEngine::PageRange PdfiumEngine::convertPages(const QString& fileName, int firstPage, int lastPage)
{
    openForRanges(fileName);
    const int pages = m_document->pageCount();
    const int last = lastPage < pages ? lastPage : pages - 1;
    PageRange range;
    for (int i = firstPage; i <= last; ++i) {
        m_document->goToPage(i);
        const QString page = m_document->currentPageText();
        if (!range.hasText && page.isEmpty())
            ++range.leadingEmptyPages;
        else if (!range.hasText)
            range.text = page;
        else
            range.text += QStringLiteral("\r\r") + page;
        range.hasText = range.hasText || !page.isEmpty();
        if (m_pageProgress)
            m_pageProgress(i + 1, pages);
    }
    return range;
}

void PdfiumEngine::appendPageRange(QString& text, const PageRange& range)
{
    // Before the first page with text, empty pages add nothing; after it, every page adds the separator.
    if (text.isEmpty()) {
        text = range.text;
        return;
    }
    text.reserve(text.size() + 2 * range.leadingEmptyPages + 2 + range.text.size());
    for (int i = 0; i < range.leadingEmptyPages; ++i)
        text += QStringLiteral("\r\r");
    if (range.hasText)
        text += QStringLiteral("\r\r") + range.text;
}
