#include "extract/PdfiumEngine.h"

PdfiumEngine::PdfiumEngine(QString libraryPath)
    : m_libraryPath(std::move(libraryPath))
{
}

void PdfiumEngine::createControl()
{
    if (!FCtrl)
        FCtrl = std::make_unique<PdfDocument>(m_libraryPath);
}

QString PdfiumEngine::convert(const QString& fileName)
{
    createControl();
    FCtrl->LoadFromFile(fileName);
    // Pages without text before the first page with text add nothing; every later page adds the separator.
    QString text;
    const int pages = FCtrl->pageCount();
    for (int i = 0; i < pages; ++i) {
        const QString page = FCtrl->currentPageText();
        if (text.isEmpty())
            text = page;
        else
            text += QStringLiteral("\r\r") + page;
        if (m_pageProgress)
            m_pageProgress(i + 1, pages);
        if (i + 1 < pages)
            FCtrl->GotoNextPage();
    }
    return text;
}
