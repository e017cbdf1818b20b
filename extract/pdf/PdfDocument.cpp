/*
 * Opens a PDF through the library from a memory mapping of the file and keeps one current page at
 * a time. The page, its text page and its character list are loaded on first use and cached until
 * goToPage or closing moves on. Each reader of page content calls loadCurrentPage first. Rendering
 * for OCR loads its own page, so the current page is left alone. After each library call that
 * reads the file, checkMapping turns a file shortened under the mapping into an I/O error.
 */
#include "extract/pdf/PdfDocument.h"

#include "extract/pdf/PdfErrorCode.h"
#include "extract/pdf/PdfException.h"
#include "platform/OsError.h"
#include "platform/RegularFile.h"

#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <unistd.h>
#include <vector>

namespace {

// Files of 2 GiB and more are refused before mapping.
constexpr qint64 kTooLarge = qint64(1) << 31;

// The most pixels a page picture for OCR may have (a 1.3 m square page at 300 dpi); a larger page is drawn at
// a lower resolution instead of taking gigabytes.
constexpr double kMaxPixels = 240e6;

} // namespace

void restoreHyphenatedLineEnds(QString& text)
{
    // Each 0xFFFE mark of a hyphenated line end becomes a hyphen followed by a CR LF line break.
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
    // The form learns of the close before the page goes, and the text page is closed before its
    // page.
    if (m_formPageLoaded)
        m_pdf.formOnBeforeClosePage(m_page, m_form);
    m_formPageLoaded = false;
    if (m_textPage)
        m_pdf.textClosePage(m_textPage);
    if (m_page)
        m_pdf.closePage(m_page);
    m_textPage = nullptr;
    m_textPageLoaded = false;
    m_page = nullptr;
    m_characters.clear();
    // The cache is cleared so that the next page's characters are read anew.
    m_charactersRead = false;
}

void PdfDocument::closeDocument()
{
    closePage();
    if (m_form)
        m_pdf.exitFormFillEnvironment(m_form);
    m_form = nullptr;
    m_formMade = false;
    // The document reads from the mapping, so the mapping is unmapped only after the document is
    // closed, and the file is closed after that.
    if (m_document)
        m_pdf.closeDocument(m_document);
    m_mapping.unmap();
    if (m_fd >= 0)
        ::close(m_fd);
    m_document = nullptr;
    m_fd = -1;
    m_pageCount = 0;
}

void PdfDocument::openFile(const QString& fileName, const QString& password)
{
    closeDocument();
    m_pageIndex = 0;

    qint64 size = 0;
    // The descriptor is stored before the try, so a failure below closes it along with everything
    // else.
    m_fd = openRegularFile(fileName, size);
    try {
        if (size >= kTooLarge)
            throw PdfException(QStringLiteral("PDF file \"%1\" is too large").arg(QFileInfo(fileName).fileName()));
        if (!m_mapping.map(m_fd, static_cast<size_t>(size)))
            throw OsError(errno);

        // The library takes the password as UTF-8 and converts it to what the file's encryption expects.
        const QByteArray utf8 = password.toUtf8();
        m_document = m_pdf.loadMemDocument64(m_mapping.data(), m_mapping.size(),
                                             password.isEmpty() ? nullptr : utf8.constData());
        // Checked before the null document, so a shortened file is reported as an I/O error and
        // not as a PDF error.
        checkMapping();
        if (!m_document)
            throwPdfErrorCode(m_pdf.getLastError());
        m_pageCount = m_pdf.getPageCount(m_document);
    } catch (...) {
        // Whatever was opened is closed before the error goes on, so no document is left open.
        closeDocument();
        throw;
    }
}

void PdfDocument::checkMapping() const
{
    if (m_mapping.wasShortened())
        throw OsError(EIO);
}

void PdfDocument::loadCurrentPageAlone()
{
    // An already loaded page is kept, so repeated calls load it only once.
    if (m_page)
        return;
    m_page = m_pdf.loadPage(m_document, m_pageIndex);
    checkMapping();
    if (!m_page)
        throwPdfErrorCode(m_pdf.getLastError());
}

void PdfDocument::loadCurrentPage()
{
    loadCurrentPageAlone();
    // The flag, not the handle, records the attempt, so a page that has no text page is not asked
    // again.
    if (m_textPageLoaded)
        return;
    m_textPage = m_pdf.textLoadPage(m_page);
    m_textPageLoaded = true;
    checkMapping();
}

QString PdfDocument::storedPageText()
{
    loadCurrentPage();
    if (!m_textPage)
        return {};
    const int count = m_pdf.textCountChars(m_textPage);
    if (count < 1)
        return {};
    // One unit more than the character count, for the NUL the library writes after the characters.
    std::vector<unsigned short> buffer(static_cast<size_t>(count) + 1);
    const int written = m_pdf.textGetText(m_textPage, 0, count, buffer.data());
    if (written < 2)
        return {};
    // The count written includes the NUL: 6 written for 5 characters gives 5 units, and fewer than
    // 2 means there is no text.
    const int units = written - 1 < count ? written - 1 : count;
    return QString(reinterpret_cast<const QChar*>(buffer.data()), units);
}

QString PdfDocument::currentPageText()
{
    QString text = storedPageText();
    restoreHyphenatedLineEnds(text);
    return text;
}

const PageCharacters& PdfDocument::currentPageCharacters()
{
    if (m_charactersRead)
        return m_characters;
    // The stored text is used, not currentPageText, so index i is also character i for the
    // library's box, size and style calls.
    const QString text = storedPageText();
    PageCharacters& characters = m_characters;
    characters.clear();
    // Each hyphen mark becomes three entries, so two extra are reserved for each one.
    characters.reserve(size_t(text.size() + 2 * text.count(QChar(0xFFFE))));
    for (int i = 0; i < int(text.size()); ++i) {
        PageCharacter c;
        c.unit = text[i];
        double left = 0, right = 0, bottom = 0, top = 0;
        if (m_pdf.textGetCharBox(m_textPage, i, &left, &right, &bottom, &top)) {
            c.left = std::min(left, right);
            c.right = std::max(left, right);
            c.bottom = std::min(bottom, top);
            c.top = std::max(bottom, top);
        }
        c.fontSize = m_pdf.textGetFontSize(m_textPage, i);
        c.generated = m_pdf.textIsGenerated(m_textPage, i) == 1;
        // Style is read only for characters the library did not add, and only when font styles are
        // wanted.
        if (m_readsFontStyles && !c.generated)
            c.style = fontStyleAt(i);
        if (c.unit != QChar(0xFFFE)) {
            characters.push_back(c);
            continue;
        }
        // The mark of a hyphen at a line's end is the hyphen and the line break, as in the page's text.
        c.unit = QLatin1Char('-');
        characters.push_back(c);
        for (const QChar lineEnd : {QLatin1Char('\r'), QLatin1Char('\n')}) {
            PageCharacter generated = c;
            generated.unit = lineEnd;
            // The CR and LF sit at the hyphen's right edge with no width, and both count as added.
            generated.left = generated.right;
            generated.generated = true;
            characters.push_back(generated);
        }
    }
    m_charactersRead = true;
    return characters;
}

unsigned char PdfDocument::fontStyleAt(int index) const
{
    if (!m_pdf.textGetFontInfo || !m_pdf.textGetFontWeight)
        return 0;
    // The font descriptor's flags: FixedPitch, Italic, ForceBold.
    constexpr int kFixedPitch = 1, kItalic = 64, kForceBold = 262144;
    int flags = 0;
    // A failed font lookup gives no style.
    if (m_pdf.textGetFontInfo(m_textPage, index, nullptr, 0, &flags) == 0)
        return 0;
    unsigned char style = 0;
    // Bold comes from the ForceBold flag or from a weight of 600 or more.
    if ((flags & kForceBold) || m_pdf.textGetFontWeight(m_textPage, index) >= 600)
        style |= PageCharacter::Bold;
    if (flags & kItalic)
        style |= PageCharacter::Italic;
    if (flags & kFixedPitch)
        style |= PageCharacter::Monospaced;
    return style;
}

PdfiumLibrary::Bitmap PdfDocument::drawBitmap(PdfiumLibrary::Page page, int startX, int startY, int pageWide,
                                              int pageHigh, int pixelsWide, int pixelsHigh)
{
    // Four bytes a pixel is the format every PDFium build renders into.
    PdfiumLibrary::Bitmap bitmap = m_pdf.bitmapCreateEx(pixelsWide, pixelsHigh, FPDFBitmap_BGRx, nullptr, 0);
    if (!bitmap)
        return nullptr;
    // The bitmap is filled white first, as the page draws over whatever is there; FPDF_ANNOT also
    // draws annotations.
    m_pdf.bitmapFillRect(bitmap, 0, 0, pixelsWide, pixelsHigh, 0xFFFFFFFF);
    m_pdf.renderPageBitmap(bitmap, page, startX, startY, pageWide, pageHigh, 0, FPDF_ANNOT);
    try {
        checkMapping();
    } catch (...) {
        // The bitmap is freed before the error leaves, as the caller never receives it.
        m_pdf.bitmapDestroy(bitmap);
        throw;
    }
    const auto* buffer = static_cast<const unsigned char*>(m_pdf.bitmapGetBuffer(bitmap));
    // A short stride or a different size would let the callers' row copies read past the buffer,
    // so such a bitmap is given up.
    if (!buffer || m_pdf.bitmapGetStride(bitmap) < pixelsWide * 4 || m_pdf.bitmapGetWidth(bitmap) != pixelsWide
        || m_pdf.bitmapGetHeight(bitmap) != pixelsHigh) {
        m_pdf.bitmapDestroy(bitmap);
        return nullptr;
    }
    // The caller owns the bitmap and must destroy it.
    return bitmap;
}

namespace {

// The rectangle of pixels a box of the page covers when the page is drawn sizeX by sizeY pixels, cut to the
// drawing: left, top, right and bottom, right and bottom exclusive.
struct PixelRect
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    long long area() const
    {
        return right > left && bottom > top ? static_cast<long long>(right - left) * (bottom - top) : 0;
    }
};

PixelRect pixelsOf(const PdfiumLibrary::Functions& pdf, PdfiumLibrary::Page page, const PageBox& box, int sizeX,
                   int sizeY)
{
    // Left and top start at the far edges and right and bottom at zero, so the min and max over
    // the four corners find the box.
    PixelRect rect{sizeX, sizeY, 0, 0};
    for (const double x : {box.left, box.right})
        for (const double y : {box.bottom, box.top}) {
            int deviceX = 0, deviceY = 0;
            if (!pdf.pageToDevice(page, 0, 0, sizeX, sizeY, 0, x, y, &deviceX, &deviceY))
                return {};
            rect.left = std::min(rect.left, deviceX);
            rect.right = std::max(rect.right, deviceX);
            rect.top = std::min(rect.top, deviceY);
            rect.bottom = std::max(rect.bottom, deviceY);
        }
    // The rectangle is clipped to the drawing, so a box reaching past the page covers only its
    // visible part.
    rect.left = std::max(rect.left, 0);
    rect.top = std::max(rect.top, 0);
    rect.right = std::min(rect.right, sizeX);
    rect.bottom = std::min(rect.bottom, sizeY);
    return rect;
}

} // namespace

std::vector<TableRule> PdfDocument::currentPageRules()
{
    loadCurrentPage();
    return PageRules::rulesOf(m_pdf, m_page);
}

std::vector<PagePicture> PdfDocument::currentPagePictures()
{
    loadCurrentPage();
    std::vector<PagePicture> pictures;
    const int count = m_pdf.pageCountObjects(m_page);
    if (count <= 0)
        return pictures;
    // The share of the page is measured on the page drawn at one pixel a point.
    const int width = std::max(1, int(std::lround(m_pdf.getPageWidthF(m_page))));
    const int height = std::max(1, int(std::lround(m_pdf.getPageHeightF(m_page))));
    for (int i = 0; i < count; ++i) {
        const FPDF_PAGEOBJECT object = m_pdf.pageGetObject(m_page, i);
        if (!object || m_pdf.pageObjectGetType(object) != FPDF_PAGEOBJ_IMAGE)
            continue;
        float left = 0, bottom = 0, right = 0, top = 0;
        if (!m_pdf.pageObjectGetBounds(object, &left, &bottom, &right, &top))
            continue;
        PagePicture picture;
        picture.box = {std::min(left, right), std::min(bottom, top), std::max(left, right), std::max(bottom, top)};
        // An image covering 300 by 400 points of a 600 by 800 point page gives a share of 0.25.
        picture.pageShare =
            double(pixelsOf(m_pdf, m_page, picture.box, width, height).area()) / (double(width) * double(height));
        pictures.push_back(picture);
    }
    return pictures;
}

bool PdfDocument::pageMayDrawImage(int index, int minWidth, int minHeight) const
{
    // Without the call, every page is treated as one that may draw an image, so none is passed
    // over.
    if (!m_pdf.pageMayDrawImage)
        return true;
    const bool may = m_pdf.pageMayDrawImage(m_document, index, minWidth, minHeight) != 0;
    checkMapping();
    return may;
}

std::vector<PageBox> PdfDocument::currentPageSmallShapes(double largest)
{
    loadCurrentPage();
    std::vector<PageBox> shapes;
    const int count = m_pdf.pageCountObjects(m_page);
    for (int i = 0; i < count; ++i) {
        const FPDF_PAGEOBJECT object = m_pdf.pageGetObject(m_page, i);
        if (!object || m_pdf.pageObjectGetType(object) != FPDF_PAGEOBJ_PATH)
            continue;
        float left = 0, bottom = 0, right = 0, top = 0;
        if (!m_pdf.pageObjectGetBounds(object, &left, &bottom, &right, &top))
            continue;
        const PageBox box{std::min(left, right), std::min(bottom, top), std::max(left, right), std::max(bottom, top)};
        if (box.right - box.left <= largest && box.top - box.bottom <= largest)
            shapes.push_back(box);
    }
    return shapes;
}

GrayImage PdfDocument::renderPage(int index, int resolution)
{
    return render(index, nullptr, resolution);
}

GrayImage PdfDocument::renderPageArea(int index, const PageBox& area, int resolution)
{
    return render(index, &area, resolution);
}

GrayImage PdfDocument::render(int index, const PageBox* area, int resolution)
{
    const auto failure = [index] {
        return PdfException(QStringLiteral("Cannot render page %1 for OCR").arg(index + 1));
    };
    // Loads its own page, not the current one, so the current page and its cache stay as they are.
    PdfiumLibrary::Page page = m_pdf.loadPage(m_document, index);
    checkMapping();
    if (!page)
        throwPdfErrorCode(m_pdf.getLastError());
    // Destroys the bitmap and closes the page on every way out, thrown errors included.
    struct Closer
    {
        const PdfiumLibrary::Functions& pdf;
        PdfiumLibrary::Page page;
        PdfiumLibrary::Bitmap bitmap = nullptr;
        ~Closer()
        {
            if (bitmap)
                pdf.bitmapDestroy(bitmap);
            pdf.closePage(page);
        }
    } closer{m_pdf, page};

    double scale = resolution / 72.0;
    const double width = m_pdf.getPageWidthF(page), height = m_pdf.getPageHeightF(page);
    // Written negated so that NaN sizes fail too.
    if (!(width > 0 && height > 0))
        throw failure();
    if (width * height * scale * scale > kMaxPixels)
        scale = std::sqrt(kMaxPixels / (width * height));
    const int pageWide = std::max(1, int(std::lround(width * scale)));
    const int pageHigh = std::max(1, int(std::lround(height * scale)));
    // An area is drawn as the whole page would be, moved so that the area's corner is the bitmap's.
    PixelRect drawn{0, 0, pageWide, pageHigh};
    if (area)
        drawn = pixelsOf(m_pdf, page, *area, pageWide, pageHigh);
    if (drawn.area() == 0)
        throw failure();
    const int pixelsWide = drawn.right - drawn.left;
    const int pixelsHigh = drawn.bottom - drawn.top;
    // The negative offsets move the area's top-left pixel to the bitmap's origin.
    closer.bitmap = drawBitmap(page, -drawn.left, -drawn.top, pageWide, pageHigh, pixelsWide, pixelsHigh);
    if (!closer.bitmap)
        throw failure();

    // The picture is made gray at once.
    const auto* buffer = static_cast<const unsigned char*>(m_pdf.bitmapGetBuffer(closer.bitmap));
    const int stride = m_pdf.bitmapGetStride(closer.bitmap);
    GrayImage image;
    image.width = pixelsWide;
    image.height = pixelsHigh;
    image.resolution = int(std::lround(scale * 72.0));
    image.pixels.resize(size_t(pixelsWide) * size_t(pixelsHigh));
    unsigned char* gray = image.pixels.data();
    for (int y = 0; y < pixelsHigh; ++y) {
        const unsigned char* pixel = buffer + size_t(y) * size_t(stride);
        for (int x = 0; x < pixelsWide; ++x, pixel += 4)
            *gray++ = static_cast<unsigned char>((pixel[0] * 29 + pixel[1] * 150 + pixel[2] * 77) >> 8);
    }
    return image;
}

PageDrawing PdfDocument::drawPage(int index, int pixelsWide)
{
    const auto failure = [index] { return PdfException(QStringLiteral("Cannot draw page %1").arg(index + 1)); };
    goToPage(index);
    // goToPage makes index the current page, so the characters and the page drawn belong to the
    // same page.
    const PageCharacters& characters = currentPageCharacters();
    const double width = m_pdf.getPageWidthF(m_page), height = m_pdf.getPageHeightF(m_page);
    if (!(width > 0 && height > 0) || pixelsWide < 1)
        throw failure();
    // A page far longer than wide is drawn no larger than a picture for OCR may be.
    const double scale = std::min(pixelsWide / width, std::sqrt(kMaxPixels / (width * height)));
    const int wide = std::max(1, int(std::lround(width * scale)));
    const int high = std::max(1, int(std::lround(height * scale)));
    PdfiumLibrary::Bitmap bitmap = drawBitmap(m_page, 0, 0, wide, high, wide, high);
    if (!bitmap)
        throw failure();
    PageDrawing picture;
    picture.width = wide;
    picture.height = high;
    picture.pixels.resize(size_t(wide) * size_t(high) * 4);
    const auto* buffer = static_cast<const unsigned char*>(m_pdf.bitmapGetBuffer(bitmap));
    const size_t stride = size_t(m_pdf.bitmapGetStride(bitmap));
    // Rows are copied without the stride's padding, width * 4 bytes each.
    for (int y = 0; y < high; ++y)
        std::copy_n(buffer + size_t(y) * stride, size_t(wide) * 4,
                    picture.pixels.data() + size_t(y) * size_t(wide) * 4);
    m_pdf.bitmapDestroy(bitmap);

    picture.text.reserve(qsizetype(characters.size()));
    picture.boxes.reserve(characters.size());
    for (const PageCharacter& c : characters) {
        picture.text += c.unit;
        PageDrawing::Box box;
        int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        // The top-left and bottom-right corners of each character are mapped. Added characters and
        // characters with no size keep the empty box.
        if (!c.generated && c.width() > 0 && c.height() > 0
            && m_pdf.pageToDevice(m_page, 0, 0, wide, high, 0, c.left, c.top, &x1, &y1)
            && m_pdf.pageToDevice(m_page, 0, 0, wide, high, 0, c.right, c.bottom, &x2, &y2))
            box = {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
        // One box is pushed for every text unit, so boxes[i] belongs to text[i].
        picture.boxes.push_back(box);
    }
    return picture;
}

void PdfDocument::goToPage(int index)
{
    // The index is clamped to the pages, so index 10 with 5 pages becomes 4. With no pages it
    // becomes -1 and nothing changes.
    const int page = index < 0 ? 0 : (index < m_pageCount ? index : m_pageCount - 1);
    // Staying on the same page keeps it loaded. A new page is only closed here, and it is loaded
    // on first use.
    if (page == m_pageIndex || page < 0)
        return;
    closePage();
    m_pageIndex = page;
}
