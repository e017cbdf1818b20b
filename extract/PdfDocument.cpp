/*
 * Keeps one PDF document and its current page open through the PDFium functions. openFile maps the
 * file into memory and loads the document from that mapping. currentPageText loads the current
 * page on first use and returns its text. The go-to methods change the page index and close the
 * old page, so the next read loads the new one. The document reads from the mapping, so closing
 * releases the page, then the document, then the mapping, then the descriptor.
 */
#include "extract/PdfDocument.h"

#include "extract/PdfException.h"
#include "platform/OsError.h"
#include "platform/RegularFile.h"

#include <QFileInfo>

#include <cerrno>
#include <unistd.h>
#include <vector>

namespace {

// Files of 2^31 bytes or more are refused before they are mapped.
constexpr qint64 kTooLarge = qint64(1) << 31;

} // namespace

void restoreHyphenatedLineEnds(QString& text)
{
    // Each U+FFFE unit becomes a hyphen followed by CR LF. The contains() check skips the replace
    // when the text has none.
    if (text.contains(QChar(0xFFFE)))
        text.replace(QChar(0xFFFE), QStringLiteral("-\r\n"));
}

PdfDocument::PdfDocument(const QString& libraryPath)
    : m_pdf(PdfiumLibrary::load(libraryPath))
{
}

PdfDocument::~PdfDocument()
{
    closeDocument();
}

void PdfDocument::closePage()
{
    if (m_textPage)
        m_pdf.textClosePage(m_textPage);
    if (m_page)
        m_pdf.closePage(m_page);
    m_textPage = nullptr;
    m_page = nullptr;
}

void PdfDocument::closeDocument()
{
    closePage();
    if (m_document)
        m_pdf.closeDocument(m_document);
    m_mapping.unmap();
    if (m_fd >= 0)
        ::close(m_fd);
    m_document = nullptr;
    m_fd = -1;
    m_pageCount = 0;
}

void PdfDocument::openFile(const QString& fileName)
{
    closeDocument();
    m_pageIndex = 0;

    qint64 size = 0;
    // The descriptor is stored before the try, so a later failure's closeDocument closes it.
    m_fd = openRegularFile(fileName, size);
    try {
        if (size >= kTooLarge)
            throw PdfException(QStringLiteral("PDF file \"%1\" is too large").arg(QFileInfo(fileName).fileName()));
        if (!m_mapping.map(m_fd, static_cast<size_t>(size)))
            throw OsError(errno);

        m_document = m_pdf.loadMemDocument64(m_mapping.data(), m_mapping.size(), nullptr);
        // A library call that reads the mapping is followed by this check, which throws EIO if the
        // file was shortened while mapped.
        checkMapping();
        if (!m_document)
            throw PdfException::fromErrorCode(m_pdf.getLastError());
        m_pageCount = m_pdf.getPageCount(m_document);
    } catch (...) {
        closeDocument();
        throw;
    }
}

void PdfDocument::checkMapping() const
{
    if (m_mapping.wasShortened())
        throw OsError(EIO);
}

QString PdfDocument::currentPageText()
{
    if (!m_page) {
        m_page = m_pdf.loadPage(m_document, m_pageIndex);
        checkMapping();
        if (!m_page)
            throw PdfException::fromErrorCode(m_pdf.getLastError());
        m_textPage = m_pdf.textLoadPage(m_page);
        checkMapping();
    }
    if (!m_textPage)
        return {};
    const int count = m_pdf.textCountChars(m_textPage);
    if (count < 1)
        return {};
    // One extra element leaves room for the terminating NUL.
    std::vector<unsigned short> buffer(static_cast<size_t>(count) + 1);
    const int written = m_pdf.textGetText(m_textPage, 0, count, buffer.data());
    if (written < 2)
        return {};
    // written counts the NUL, so written 6 with count 5 gives 5 units. written below 2 means
    // nothing but the NUL was returned.
    const int units = written - 1 < count ? written - 1 : count;
    // The cast relies on both types being 16-bit UTF-16 code units.
    QString text(reinterpret_cast<const QChar*>(buffer.data()), units);
    restoreHyphenatedLineEnds(text);
    return text;
}

void PdfDocument::goToNextPage()
{
    // On the last page this does nothing: the index and the loaded page stay as they are.
    if (m_pageIndex + 1 >= m_pageCount)
        return;
    closePage();
    ++m_pageIndex;
}

void PdfDocument::goToPage(int index)
{
    // The index is clamped: with 3 pages, 7 becomes 2 and -4 becomes 0. With no pages the result
    // is -1, and nothing changes.
    const int page = index < 0 ? 0 : (index < m_pageCount ? index : m_pageCount - 1);
    if (page == m_pageIndex || page < 0)
        return;
    closePage();
    m_pageIndex = page;
}
