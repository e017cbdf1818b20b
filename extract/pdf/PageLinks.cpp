/*
 * Collects a page's links with their boxes and addresses, enumerating them in page order and
 * keeping only the links that have both. A web link takes its address from a URI action. Any other
 * link takes it from its destination page, written as a one-based page anchor.
 */
#include "extract/pdf/PageLinks.h"

#include <QByteArray>

#include <algorithm>

namespace {

PageBox boxOfQuad(const FS_QUADPOINTSF& q)
{
    return {std::min({q.x1, q.x2, q.x3, q.x4}), std::min({q.y1, q.y2, q.y3, q.y4}), std::max({q.x1, q.x2, q.x3, q.x4}),
            std::max({q.y1, q.y2, q.y3, q.y4})};
}

// Quad points give one box for each marked run of words. Only when a link has none is its
// rectangle used.
std::vector<PageBox> boxesOf(const PdfiumLibrary::Functions& pdf, FPDF_LINK link)
{
    std::vector<PageBox> boxes;
    for (int i = 0, n = pdf.linkCountQuadPoints(link); i < n; ++i) {
        FS_QUADPOINTSF quad{};
        if (pdf.linkGetQuadPoints(link, i, &quad))
            boxes.push_back(boxOfQuad(quad));
    }
    FS_RECTF rect{};
    if (boxes.empty() && pdf.linkGetAnnotRect(link, &rect))
        boxes.push_back({rect.left, rect.bottom, rect.right, rect.top});
    return boxes;
}

QString uriOf(const PdfiumLibrary::Functions& pdf, FPDF_DOCUMENT document, FPDF_ACTION action)
{
    // The size includes a trailing NUL, so 1 or less means there is no address. The NUL is chopped
    // off after the second read.
    const unsigned long size = pdf.actionGetURIPath(document, action, nullptr, 0);
    if (size <= 1)
        return QString();
    QByteArray bytes(qsizetype(size), '\0');
    if (pdf.actionGetURIPath(document, action, bytes.data(), size) != size)
        return QString();
    bytes.chop(1);
    // Addresses are 7-bit by definition; a file that writes UTF-8 in one means its letters.
    return QString::fromUtf8(bytes).trimmed();
}

QString addressOf(const PdfiumLibrary::Functions& pdf, FPDF_DOCUMENT document, FPDF_LINK link)
{
    const FPDF_ACTION action = pdf.linkGetAction(link);
    if (action && pdf.actionGetType(action) == PDFACTION_URI)
        return uriOf(pdf, document, action);
    const FPDF_DEST dest = pdf.linkGetDest(document, link);
    if (!dest || !pdf.destGetDestPageIndex)
        return QString();
    const int pageIndex = pdf.destGetDestPageIndex(document, dest);
    // Page indices start at zero, so index 4 becomes #page=5; a negative index gives no address.
    return pageIndex >= 0 ? QStringLiteral("#page=%1").arg(pageIndex + 1) : QString();
}

} // namespace

namespace PageLinks {

std::vector<PageLink> read(const PdfiumLibrary::Functions& pdf, FPDF_DOCUMENT document, FPDF_PAGE page)
{
    std::vector<PageLink> links;
    int position = 0;
    FPDF_LINK link = nullptr;
    while (pdf.linkEnumerate(page, &position, &link)) {
        PageLink read{boxesOf(pdf, link), addressOf(pdf, document, link)};
        // A link with no address or no box is dropped.
        if (!read.address.isEmpty() && !read.boxes.empty())
            links.push_back(std::move(read));
    }
    return links;
}

} // namespace PageLinks
