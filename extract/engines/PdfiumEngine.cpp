/*
 * Reads a PDF's text through the library's document object, page by page, as plain text or as
 * Markdown. Plain reading sorts pages into blank, unreadable-layer and readable ones. It sends the
 * first two kinds, and the pictures of text on readable pages, to the recogniser, then adds
 * annotations and link addresses and joins the pages. Range reading keeps one file open across
 * calls, named in m_openRangeFile. Every other call that opens a file clears that name first, so
 * the next range call reopens. renderPicture() draws from whatever file the document last opened.
 */
#include "extract/engines/PdfiumEngine.h"

#include "extract/analysis/CodePageReading.h"
#include "extract/analysis/LayoutText.h"
#include "extract/analysis/PicturesOfText.h"
#include "extract/analysis/ReadingOrder.h"
#include "extract/analysis/RecognisedText.h"
#include "extract/analysis/TextLayerReading.h"
#include "extract/engines/OcrJobs.h"
#include "extract/engines/OcrText.h"
#include "extract/markdown/MarkdownWriter.h"
#include "extract/structure/DocumentHints.h"
#include "extract/structure/DocumentStructure.h"
#include "extract/tools/ConsoleLog.h"
#include "ocr/PageRecognizer.h"

#include <algorithm>

PdfiumEngine::PdfiumEngine(QString libraryPath)
    : m_libraryPath(std::move(libraryPath))
{
}

void PdfiumEngine::loadLibrary()
{
    // The library is loaded once, on first use, and the one document object is reused for every
    // file.
    if (!m_document)
        m_document = std::make_unique<PdfDocument>(m_libraryPath);
}

QString PdfiumEngine::convert(const QString& fileName)
{
    return convertFile(fileName).text;
}

PageRange PdfiumEngine::convertFile(const QString& fileName)
{
    loadLibrary();
    // Cleared before opening, so a failed or different open never leaves the range cache naming
    // this file.
    m_openRangeFile.clear();
    m_document->openFile(fileName, password());
    noteXfaForm(fileName);
    // Page indices here run from 0, so this reads every page.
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
    // An empty name never counts as open, so such a call always opens the file again.
    if (m_openRangeFile == fileName && !fileName.isEmpty())
        return;
    m_openRangeFile.clear();
    m_document->openFile(fileName, password());
    noteXfaForm(fileName);
    m_openRangeFile = fileName;
}

PageRange PdfiumEngine::convertPages(const QString& fileName, int firstPage, int lastPage)
{
    openForRanges(fileName);
    // Only the last page is clamped to the document; firstPage, counted from 0, is taken as given.
    return readPages(firstPage, std::min(lastPage, m_document->pageCount() - 1));
}

PageRange PdfiumEngine::readPages(int firstPage, int lastPage)
{
    if (m_textForm == TextForm::Markdown)
        return readMarkdown(firstPage, lastPage);
    // The progress gets the document's page count, not the range's, with page numbers from 1.
    const int pages = m_document->pageCount();
    QStringList pageTexts;
    QList<int> blankPages;
    QList<int> unreadablePages;
    std::vector<PagePictureOfText> pictures;
    std::vector<PageAdditions> additions;
    const bool judgeTextLayers = m_recognizer && m_recognizer->isEnabled();
    for (int i = firstPage; i <= lastPage; ++i) {
        // Makes page i current for every currentPage call below.
        m_document->goToPage(i);
        // Words that a font of an 8-bit code page gave as Latin-1 are read in it before the layer is judged.
        pageTexts.append(withCodePageReread(currentPageText()));
        // What the page holds beside its content joins its text after OCR, so that a scanned page with a note is
        // still read.
        if (m_includeAnnotations || m_showLinkAddresses)
            additions.push_back(currentPageAdditions(i + 1));
        // Blank pages are not judged, and only pages whose layer reads are searched for pictures,
        // so a page gets at most one of these treatments.
        if (isBlankPageText(pageTexts.last()))
            blankPages.append(i + 1);
        else if (judgeTextLayers && judgeTextLayer(pageTexts.last()) != TextLayerReading::Reads)
            unreadablePages.append(i + 1);
        else if (judgeTextLayers)
            findPicturesOfText(i + 1, pictures);
        if (m_pageProgress)
            m_pageProgress(i + 1, pages);
    }
    // firstPage lets it place page number p at index p - 1 - firstPage: with firstPage 10, page 12
    // is at index 1.
    readPagesWithoutText(pageTexts, blankPages, unreadablePages, pictures, firstPage);
    for (const PageAdditions& page : additions)
        pageTexts[page.page - 1 - firstPage] = withPageAdditions(
            pageTexts[page.page - 1 - firstPage], page, QStringLiteral("\r\n"), AnnotationText::DrawnText::Absent);

    // Pages without text before the first page with text add nothing; every later page adds the separator.
    PageRange range;
    // Pages "", "", "A", "", "B" give leadingEmptyPages 2 and text "A\r\r\r\rB": an empty page
    // after text still adds its separator.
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

PageRange PdfiumEngine::readMarkdown(int firstPage, int lastPage)
{
    const int pages = m_document->pageCount();
    // Font styles are read only for this pass and turned off again below.
    m_document->setReadsFontStyles(true);
    DocumentStructure structure;
    // Outline headings and link areas are given relative to firstPage, matching the structure's
    // page indices.
    structure.setHeadingHints(DocumentHints::headingsOf(m_document->outline(), firstPage));
    std::vector<LinkArea> links;
    QStringList pageTexts;
    QList<int> blankPages;
    QList<int> unreadablePages;
    const bool judgeTextLayers = m_recognizer && m_recognizer->isEnabled();
    for (int i = firstPage; i <= lastPage; ++i) {
        m_document->goToPage(i);
        // Bullets drawn as shapes are no larger than a large letter.
        constexpr double kLargestBullet = 20;
        PageExtras extras;
        extras.smallShapes = m_document->currentPageSmallShapes(kLargestBullet);
        extras.rules = m_document->currentPageRules();
        const std::vector<LinkArea> pageLinks =
            DocumentHints::linkAreasOf(m_document->currentPageLinks(), i - firstPage);
        links.insert(links.end(), pageLinks.begin(), pageLinks.end());
        const PageTags tags = m_document->currentPageTags();
        const PageCharacters& characters = m_document->currentPageCharacters();
        extras.tags = DocumentHints::tagsOf(tags, characters.size());
        structure.addPage(characters, extras);
        // The plain text is the character units in stored order, judged as in readPages();
        // pictures of text are not looked for here.
        QString text(qsizetype(characters.size()), Qt::Uninitialized);
        std::transform(characters.begin(), characters.end(), text.begin(),
                       [](const PageCharacter& c) { return c.unit; });
        if (isBlankPageText(text))
            blankPages.append(i + 1);
        else if (judgeTextLayers && judgeTextLayer(text) != TextLayerReading::Reads)
            unreadablePages.append(i + 1);
        pageTexts.append(std::move(text));
        if (m_pageProgress)
            m_pageProgress(i + 1, pages);
    }
    m_document->setReadsFontStyles(false);
    structure.setLinkAreas(std::move(links));
    // Pages read by OCR have their text without boxes or fonts: paragraphs where blank lines part them.
    const QStringList layerTexts = pageTexts;
    // The copy above shows which pages OCR changed; only those get their text replaced in the
    // structure.
    readPagesWithoutText(pageTexts, blankPages, unreadablePages, {}, firstPage);
    for (int p = 0; p < int(pageTexts.size()); ++p) {
        if (pageTexts[p] != layerTexts[p])
            structure.setPageText(p, pageTexts[p]);
    }
    // A Markdown range reports no leading empty pages.
    return {MarkdownWriter::write(structure.blocks()), 0};
}

PageAdditions PdfiumEngine::currentPageAdditions(int page)
{
    PageAdditions additions;
    additions.page = page;
    if (m_includeAnnotations) {
        const std::vector<PageAnnotation> annotations = m_document->currentPageAnnotations();
        // Annotation text is placed among the page's characters, so those are fetched only when
        // the page has annotations.
        if (!annotations.empty())
            additions.inserts =
                AnnotationText::insertsFor(annotations, m_document->currentPageCharacters(), m_annotationWords);
    }
    if (m_showLinkAddresses) {
        for (const PageLink& link : m_document->currentPageLinks()) {
            // Links within the document get no address.
            if (link.isInternal())
                continue;
            QStringList words;
            for (const PageBox& box : link.boxes)
                words.append(m_document->currentPageTextIn(box).simplified());
            // Each external link gives the text under all its boxes joined by spaces, the text of
            // its last box, and its address.
            additions.links.push_back({words.join(QLatin1Char(' ')), words.last(), link.address});
        }
    }
    return additions;
}

void PdfiumEngine::noteXfaForm(const QString& fileName)
{
    // The note goes out only when annotations are asked for and a log is set.
    if (m_includeAnnotations && m_log && m_document->hasXfaFormOnly())
        m_log->appendLine(QStringLiteral("%1: the form's fields are in XFA alone, which is not read").arg(fileName));
}

std::vector<PageAdditions> PdfiumEngine::pageAdditionsIn(const QString& fileName, const QString& password)
{
    setPassword(password);
    loadLibrary();
    m_openRangeFile.clear();
    m_document->openFile(fileName, password);
    noteXfaForm(fileName);
    std::vector<PageAdditions> pages;
    // With neither option on, the file is opened but no page is visited.
    if (!m_includeAnnotations && !m_showLinkAddresses)
        return pages;
    for (int i = 0; i < m_document->pageCount(); ++i) {
        m_document->goToPage(i);
        PageAdditions additions = currentPageAdditions(i + 1);
        // Only pages with something to add are listed, numbered from 1.
        if (!additions.isEmpty())
            pages.push_back(std::move(additions));
    }
    return pages;
}

QString PdfiumEngine::currentPageText()
{
    // With neither option the library's own page text is used. Layout wins over column order. When
    // the reordering gives nothing, the characters are taken in stored order.
    if (!m_followColumns && !m_keepLayout)
        return m_document->currentPageText();
    const PageCharacters& characters = m_document->currentPageCharacters();
    if (m_keepLayout)
        return LayoutText::setOut(characters);
    if (std::optional<QString> reordered = ReadingOrder::reorder(characters))
        return *reordered;
    QString text(qsizetype(characters.size()), Qt::Uninitialized);
    std::transform(characters.begin(), characters.end(), text.begin(), [](const PageCharacter& c) { return c.unit; });
    return text;
}

void PdfiumEngine::findPicturesOfText(int page, std::vector<PagePictureOfText>& pictures)
{
    // Listing the page's objects is the whole cost of a page without a large picture.
    std::vector<PagePicture> drawn = m_document->currentPagePictures();
    // Only pictures covering at least kLargePictureShare of the page are kept.
    drawn.erase(std::remove_if(drawn.begin(), drawn.end(),
                               [](const PagePicture& picture) { return picture.pageShare < kLargePictureShare; }),
                drawn.end());
    // Images too small to hold readable text count for nothing, however large they are drawn: the same rule that
    // spares the Xpdf engine's pages their run.
    if (drawn.empty()
        || !m_document->pageMayDrawImage(page - 1, kSmallestPictureOfTextPixels, kSmallestPictureOfTextPixels))
        return;
    // The large pictures are weighed against the page's characters, and each find is tagged with
    // its page number from 1.
    for (PictureOfText& picture : picturesOfText(drawn, m_document->currentPageCharacters()))
        pictures.push_back({page, std::move(picture)});
}

QString PdfiumEngine::libraryText(const QString& fileName, const QString& password)
{
    setPassword(password);
    // Reads the whole file as convert() does, in whatever text form is set.
    return convert(fileName);
}

std::vector<PagePictureOfText> PdfiumEngine::picturesOfTextIn(const QString& fileName, const QString& password,
                                                              const QList<int>& skipped)
{
    setPassword(password);
    loadLibrary();
    m_openRangeFile.clear();
    m_document->openFile(fileName, password);
    std::vector<PagePictureOfText> pictures;
    for (int i = 0; i < m_document->pageCount(); ++i) {
        // skipped must be ascending for the binary search.
        if (std::binary_search(skipped.cbegin(), skipped.cend(), i + 1))
            continue;
        // Running a page's content costs as much as reading its text; most pages declare no image to run it for.
        if (!m_document->pageMayDrawImage(i, kSmallestPictureOfTextPixels, kSmallestPictureOfTextPixels))
            continue;
        // The image check works from the page index without going to the page;
        // findPicturesOfText() checks it again after.
        m_document->goToPage(i);
        findPicturesOfText(i + 1, pictures);
    }
    return pictures;
}

GrayImage PdfiumEngine::renderPicture(const PagePictureOfText& picture)
{
    // Page numbers from 1 become the library's indices from 0, and the area is drawn at the OCR
    // resolution.
    return m_document->renderPageArea(picture.page - 1, picture.picture.box, kOcrResolution);
}

QStringList PdfiumEngine::libraryPageTexts(const QString& fileName, const QString& password, const QList<int>& pages)
{
    setPassword(password);
    loadLibrary();
    m_openRangeFile.clear();
    m_document->openFile(fileName, password);
    QStringList texts;
    for (const int page : pages) {
        m_document->goToPage(page - 1);
        // One entry per page asked for, in the same order; a number past the last page gives an
        // empty string.
        texts.append(page <= m_document->pageCount() ? m_document->currentPageText() : QString());
    }
    return texts;
}

void PdfiumEngine::readPagesWithoutText(QStringList& pageTexts, const QList<int>& blankPages,
                                        const QList<int>& unreadablePages,
                                        const std::vector<PagePictureOfText>& pictures, int firstPage)
{
    // Nothing to do without a recogniser, or without a page or picture to read.
    if (!m_recognizer || (blankPages.isEmpty() && unreadablePages.isEmpty() && pictures.empty()))
        return;
    if (!m_recognizer->isEnabled()) {
        // With OCR turned off, only blank pages are counted as skipped; unreadable layers keep
        // their text.
        m_recognizer->countSkippedPages(int(blankPages.size()));
        return;
    }
    const std::vector<OcrJob> jobs = ocrJobsInPageOrder(blankPages, unreadablePages, pictures);
    size_t next = 0;
    // The callback takes the jobs in turn and ignores which page is asked for. It holds only while
    // recognise() asks for each listed page once, in the given order. A picture job draws just its
    // area.
    const QStringList read = m_recognizer->recognise(pagesOf(jobs), [&](int page) {
        const OcrJob& job = jobs[next++];
        return job.picture ? renderPicture(*job.picture) : m_document->renderPage(page - 1, kOcrResolution);
    });
    // Notes pair with jobs by index.
    if (m_log)
        logOcrReasons(*m_log, jobs, m_recognizer->lastNotes());
    // Pictures go in from the last, so that a page's earlier pictures still find the lines they follow as they
    // were.
    for (int i = int(jobs.size()) - 1; i >= 0; --i) {
        // Each reading matches its job by index, and the job's page, from 1, maps back into the
        // range's texts.
        QString& text = pageTexts[jobs[size_t(i)].page - 1 - firstPage];
        if (const PagePictureOfText* picture = jobs[size_t(i)].picture) {
            // The picture's reading joins the page's layer text rather than replacing it.
            text = withPictureText(text, picture->picture, read[i], QStringLiteral("\r\n"));
            continue;
        }
        // A text layer that does not read is still kept when OCR finds nothing on its page.
        if (!isBlankPageText(read[i]) || isBlankPageText(text))
            text = withLineBreaks(read[i], QStringLiteral("\r\n"));
    }
}
