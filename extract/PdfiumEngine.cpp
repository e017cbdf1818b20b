/*
 * Converts whole files or page ranges through one PdfDocument. Pages are read in order, and their
 * texts are joined with two carriage returns. Along the way it collects blank pages and, when OCR
 * is enabled, pages whose text layer does not read. Those pages are then rendered and recognised
 * in a single call. A file opened for ranges stays open, so later ranges of the same name skip
 * reopening; convertFile forgets that file before opening another.
 */
#include "extract/PdfiumEngine.h"

#include "extract/LayoutText.h"
#include "extract/OcrText.h"
#include "extract/ReadingOrder.h"
#include "extract/TextLayerReading.h"
#include "ocr/PageRecognizer.h"

#include <algorithm>

PdfiumEngine::PdfiumEngine(QString libraryPath)
    : m_libraryPath(std::move(libraryPath))
{
}

void PdfiumEngine::loadLibrary()
{
    // m_document stays null after a failed load, so the next conversion tries to load again.
    if (!m_document)
        m_document = std::make_unique<PdfDocument>(m_libraryPath);
}

QString PdfiumEngine::convert(const QString& fileName)
{
    return convertFile(fileName).text;
}

PdfiumEngine::PageRange PdfiumEngine::convertFile(const QString& fileName)
{
    loadLibrary();
    // This is cleared before opening, so if openFile throws, no file counts as open for ranges.
    m_openRangeFile.clear();
    m_document->openFile(fileName, password());
    return readPages(0, m_document->pageCount() - 1);
}

int PdfiumEngine::pageCount(const QString& fileName)
{
    openForRanges(fileName);
    return m_document->pageCount();
}

void PdfiumEngine::openForRanges(const QString& fileName)
{
    loadLibrary();
    // An empty name never counts as already open.
    if (m_openRangeFile == fileName && !fileName.isEmpty())
        return;
    m_openRangeFile.clear();
    m_document->openFile(fileName, password());
    // The name is recorded only once openFile has succeeded.
    m_openRangeFile = fileName;
}

PdfiumEngine::PageRange PdfiumEngine::convertPages(const QString& fileName, int firstPage, int lastPage)
{
    openForRanges(fileName);
    // A last page past the end is cut back: pages 0–9 of a 5-page file read pages 0–4.
    return readPages(firstPage, std::min(lastPage, m_document->pageCount() - 1));
}

PdfiumEngine::PageRange PdfiumEngine::readPages(int firstPage, int lastPage)
{
    const int pages = m_document->pageCount();
    QStringList pageTexts;
    QList<int> blankPages;
    QList<int> unreadablePages;
    // Text layers are judged only when OCR will actually run.
    const bool judgeTextLayers = m_recognizer && m_recognizer->isEnabled();
    for (int i = firstPage; i <= lastPage; ++i) {
        m_document->goToPage(i);
        pageTexts.append(currentPageText());
        // Page numbers in these lists count from 1.
        if (isBlankPageText(pageTexts.last()))
            blankPages.append(i + 1);
        else if (judgeTextLayers && judgeTextLayer(pageTexts.last()) != TextLayerReading::Reads)
            unreadablePages.append(i + 1);
        if (m_pageProgress)
            m_pageProgress(i + 1, pages);
    }
    // Each collected page lives at pageTexts[page - 1 - firstPage].
    readPagesWithoutText(pageTexts, blankPages, unreadablePages, firstPage);

    // Pages without text before the first page with text add nothing; every later page adds the separator.
    PageRange range;
    // Pages "", "a", "", "b" give leadingEmptyPages 1 and text "a\r\r\r\rb".
    for (const QString& page : pageTexts) {
        if (!range.text.isEmpty())
            range.text += QStringLiteral("\r\r") + page;
        else if (page.isEmpty())
            ++range.leadingEmptyPages;
        else
            range.text = page;
    }
    return range;
}

QString PdfiumEngine::currentPageText()
{
    // keepLayout takes precedence over following columns.
    if (!m_followColumns && !m_keepLayout)
        return m_document->currentPageText();
    const PageCharacters characters = m_document->currentPageCharacters();
    if (m_keepLayout)
        return LayoutText::setOut(characters);
    // reorder gives nothing when the stored order looks right; the characters are then kept in
    // stored order.
    if (std::optional<QString> reordered = ReadingOrder::reorder(characters))
        return *reordered;
    QString text;
    text.reserve(qsizetype(characters.size()));
    for (const PageCharacter& c : characters)
        text += c.unit;
    return text;
}

void PdfiumEngine::readPagesWithoutText(QStringList& pageTexts, const QList<int>& blankPages,
                                        const QList<int>& unreadablePages, int firstPage)
{
    if (!m_recognizer || (blankPages.isEmpty() && unreadablePages.isEmpty()))
        return;
    // With OCR disabled, only the blank pages are counted as skipped.
    if (!m_recognizer->isEnabled()) {
        m_recognizer->countSkippedPages(int(blankPages.size()));
        return;
    }
    const QList<int> pages = pagesInOrder(blankPages, unreadablePages);
    const QStringList read =
        m_recognizer->recognise(pages, [this](int page) { return m_document->renderPage(page - 1, kOcrResolution); });
    for (int i = 0; i < pages.size(); ++i) {
        // A text layer that does not read is still kept when OCR finds nothing on its page.
        QString& text = pageTexts[pages[i] - 1 - firstPage];
        // OCR text replaces the page's text when it is not blank, or when the page had no text
        // anyway.
        if (!isBlankPageText(read[i]) || isBlankPageText(text))
            text = withLineBreaks(read[i], QStringLiteral("\r\n"));
    }
}

void PdfiumEngine::appendPageRange(QString& text, const PageRange& range)
{
    // Before the first page with text, empty pages add nothing; after it, every page adds the separator.
    if (text.isEmpty()) {
        // The first range with text contributes only its text: its leading empty pages add
        // nothing.
        text = range.text;
        return;
    }
    text.reserve(text.size() + 2 * range.leadingEmptyPages + 2 + range.text.size());
    // Each leading empty page adds one separator and the range's text adds one more: "a" plus {2,
    // "b"} gives "a\r\r\r\r\r\rb".
    for (int i = 0; i < range.leadingEmptyPages; ++i)
        text += QStringLiteral("\r\r");
    if (!range.text.isEmpty())
        text += QStringLiteral("\r\r") + range.text;
}
