// Tests of the stand-in libpdfium.so through PDFium's C API, loaded with dlopen the way the program
// loads it. The expectations are those of the real PDFium, so that either library serves the program.

#include "pdfium/fpdf_api.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The library's functions, looked up by name; the types are those of the public declarations.
struct Api
{
    decltype(&FPDF_InitLibrary) initLibrary;
    decltype(&FPDF_LoadMemDocument64) loadMemDocument64;
    decltype(&FPDF_CloseDocument) closeDocument;
    decltype(&FPDF_GetLastError) getLastError;
    decltype(&FPDF_GetPageCount) getPageCount;
    decltype(&FPDF_LoadPage) loadPage;
    decltype(&FPDF_ClosePage) closePage;
    decltype(&FPDFText_LoadPage) textLoadPage;
    decltype(&FPDFText_ClosePage) textClosePage;
    decltype(&FPDFText_CountChars) countChars;
    decltype(&FPDFText_GetText) getText;
    decltype(&FPDFText_GetUnicode) getUnicode;
    decltype(&FPDFText_IsGenerated) isGenerated;
    decltype(&FPDFText_GetFontSize) fontSize;
    decltype(&FPDFText_GetCharBox) charBox;
    decltype(&FPDFText_GetLooseCharBox) looseCharBox;
    decltype(&FPDFText_GetCharOrigin) charOrigin;
    decltype(&FPDF_GetPageWidthF) pageWidth;
    decltype(&FPDF_GetPageHeightF) pageHeight;
    decltype(&FPDFBitmap_Create) bitmapCreate;
    decltype(&FPDFBitmap_CreateEx) bitmapCreateEx;
    decltype(&FPDFBitmap_FillRect) bitmapFillRect;
    decltype(&FPDFBitmap_GetBuffer) bitmapBuffer;
    decltype(&FPDFBitmap_GetWidth) bitmapWidth;
    decltype(&FPDFBitmap_GetHeight) bitmapHeight;
    decltype(&FPDFBitmap_GetStride) bitmapStride;
    decltype(&FPDFBitmap_Destroy) bitmapDestroy;
    decltype(&FPDF_RenderPageBitmap) renderPageBitmap;
    decltype(&FPDF_PageToDevice) pageToDevice;
    decltype(&FPDFPage_CountObjects) countObjects;
    decltype(&FPDFPage_GetObject) getObject;
    decltype(&FPDFPageObj_GetType) objectType;
    decltype(&FPDFPageObj_GetBounds) objectBounds;
};

template <typename F> void resolve(void* library, const char* name, F& function)
{
    function = reinterpret_cast<F>(dlsym(library, name));
    ASSERT_NE(function, nullptr) << name;
}

const Api& api()
{
    static Api instance = [] {
        Api a{};
        void* library = dlopen(PDFIUM_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
        EXPECT_NE(library, nullptr) << dlerror();
        if (!library)
            return a;
        resolve(library, "FPDF_InitLibrary", a.initLibrary);
        resolve(library, "FPDF_LoadMemDocument64", a.loadMemDocument64);
        resolve(library, "FPDF_CloseDocument", a.closeDocument);
        resolve(library, "FPDF_GetLastError", a.getLastError);
        resolve(library, "FPDF_GetPageCount", a.getPageCount);
        resolve(library, "FPDF_LoadPage", a.loadPage);
        resolve(library, "FPDF_ClosePage", a.closePage);
        resolve(library, "FPDFText_LoadPage", a.textLoadPage);
        resolve(library, "FPDFText_ClosePage", a.textClosePage);
        resolve(library, "FPDFText_CountChars", a.countChars);
        resolve(library, "FPDFText_GetText", a.getText);
        resolve(library, "FPDFText_GetUnicode", a.getUnicode);
        resolve(library, "FPDFText_IsGenerated", a.isGenerated);
        resolve(library, "FPDFText_GetFontSize", a.fontSize);
        resolve(library, "FPDFText_GetCharBox", a.charBox);
        resolve(library, "FPDFText_GetLooseCharBox", a.looseCharBox);
        resolve(library, "FPDFText_GetCharOrigin", a.charOrigin);
        resolve(library, "FPDF_GetPageWidthF", a.pageWidth);
        resolve(library, "FPDF_GetPageHeightF", a.pageHeight);
        resolve(library, "FPDFBitmap_Create", a.bitmapCreate);
        resolve(library, "FPDFBitmap_CreateEx", a.bitmapCreateEx);
        resolve(library, "FPDFBitmap_FillRect", a.bitmapFillRect);
        resolve(library, "FPDFBitmap_GetBuffer", a.bitmapBuffer);
        resolve(library, "FPDFBitmap_GetWidth", a.bitmapWidth);
        resolve(library, "FPDFBitmap_GetHeight", a.bitmapHeight);
        resolve(library, "FPDFBitmap_GetStride", a.bitmapStride);
        resolve(library, "FPDFBitmap_Destroy", a.bitmapDestroy);
        resolve(library, "FPDF_RenderPageBitmap", a.renderPageBitmap);
        resolve(library, "FPDF_PageToDevice", a.pageToDevice);
        resolve(library, "FPDFPage_CountObjects", a.countObjects);
        resolve(library, "FPDFPage_GetObject", a.getObject);
        resolve(library, "FPDFPageObj_GetType", a.objectType);
        resolve(library, "FPDFPageObj_GetBounds", a.objectBounds);
        if (a.initLibrary)
            a.initLibrary();
        return a;
    }();
    return instance;
}

std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string fixture(const std::string& name)
{
    std::string data = readFile(fs::path(QUILLORY_FIXTURE_DIR) / name);
    EXPECT_FALSE(data.empty()) << name;
    return data;
}

std::u16string utf16(const std::string& utf8)
{
    std::u16string out;
    for (size_t i = 0; i < utf8.size();) {
        unsigned char c = static_cast<unsigned char>(utf8[i]);
        int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        for (int k = 1; k <= extra && i + k < utf8.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        i += static_cast<size_t>(extra) + 1;
        if (cp >= 0x10000) {
            out += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
    }
    return out;
}

// An open document over a buffer that outlives it, as the program's mmap does.
class Document
{
public:
    explicit Document(std::string data, const char* password = nullptr)
        : m_data(std::move(data))
        , m_handle(api().loadMemDocument64(m_data.data(), m_data.size(), password))
        , m_error(api().getLastError())
    {
    }
    ~Document()
    {
        if (m_handle)
            api().closeDocument(m_handle);
    }
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    FPDF_DOCUMENT handle() const { return m_handle; }
    unsigned long error() const { return m_error; }

    // The whole text of a page, read with a buffer of CountChars() + 1 units.
    std::u16string pageText(int index) const
    {
        FPDF_PAGE page = api().loadPage(m_handle, index);
        EXPECT_NE(page, nullptr);
        if (!page)
            return {};
        FPDF_TEXTPAGE textPage = api().textLoadPage(page);
        EXPECT_NE(textPage, nullptr);
        std::u16string text;
        if (textPage) {
            const int count = api().countChars(textPage);
            if (count > 0) {
                std::vector<unsigned short> buffer(static_cast<size_t>(count) + 1, 0xBDBD);
                EXPECT_EQ(api().getText(textPage, 0, count, buffer.data()), count + 1);
                EXPECT_EQ(buffer[static_cast<size_t>(count)], 0);
                text.assign(buffer.begin(), buffer.begin() + count);
            }
            api().textClosePage(textPage);
        }
        api().closePage(page);
        return text;
    }

private:
    std::string m_data;
    FPDF_DOCUMENT m_handle;
    unsigned long m_error;
};

// The box of the first character of a page's text that is c, in user space: left, bottom, right, top.
struct CharBox
{
    double left = 0, bottom = 0, right = 0, top = 0;
};

CharBox boxOfFirst(const Document& doc, int pageIndex, char16_t c)
{
    CharBox box;
    FPDF_PAGE page = api().loadPage(doc.handle(), pageIndex);
    FPDF_TEXTPAGE text = page ? api().textLoadPage(page) : nullptr;
    EXPECT_NE(text, nullptr);
    if (text) {
        const int count = api().countChars(text);
        int index = 0;
        while (index < count && api().getUnicode(text, index) != c)
            ++index;
        EXPECT_LT(index, count) << "no U+" << std::hex << static_cast<int>(c);
        api().charBox(text, index, &box.left, &box.right, &box.bottom, &box.top);
        api().textClosePage(text);
    }
    if (page)
        api().closePage(page);
    return box;
}

constexpr unsigned long kErrSuccess = FPDF_ERR_SUCCESS;
constexpr unsigned long kErrFormat = FPDF_ERR_FORMAT;
constexpr unsigned long kErrPassword = FPDF_ERR_PASSWORD;
constexpr unsigned long kErrPage = FPDF_ERR_PAGE;

TEST(PdfiumLoad, ReportsPdfiumErrorCodes)
{
    const std::string hello = fixture("pdfium/hello_world.pdf");
    const std::string encrypted = fixture("pdfium/encrypted.pdf");
    struct Case
    {
        const char* what;
        std::string data;
        const char* password;
        unsigned long error;
    } cases[] = {
        {"not a PDF", "This is a text file, not a PDF.\n", nullptr, kErrFormat},
        {"empty file", "", nullptr, kErrFormat},
        {"truncated beyond repair", hello.substr(0, 60), nullptr, kErrFormat},
        {"password missing", encrypted, nullptr, kErrPassword},
        {"password wrong", encrypted, "5679", kErrPassword},
        {"user password", encrypted, "1234", kErrSuccess},
        {"owner password", encrypted, "5678", kErrSuccess},
        {"empty user password, none given", fixture("pdfjs/empty_protected.pdf"), nullptr, kErrSuccess},
        {"stream length past the end, repaired", fixture("pdfium/bug_57.pdf"), nullptr, kErrSuccess},
    };
    for (const Case& c : cases) {
        Document doc(c.data, c.password);
        EXPECT_EQ(doc.handle() != nullptr, c.error == kErrSuccess) << c.what;
        EXPECT_EQ(doc.error(), c.error) << c.what;
    }
    EXPECT_EQ(Document(fixture("pdfium/bug_57.pdf")).pageText(0), u"Hello, world!");
}

TEST(PdfiumLoad, RejectsPageIndexOutsideDocument)
{
    Document doc(fixture("pdfium/hello_world.pdf"));
    ASSERT_EQ(api().getPageCount(doc.handle()), 1);
    for (int index : {-1, 1, 1000}) {
        EXPECT_EQ(api().loadPage(doc.handle(), index), nullptr) << index;
        EXPECT_EQ(api().getLastError(), kErrPage) << index;
    }
}

// MuPDF reports repairs on stderr by default; the program's console must stay clean.
TEST(PdfiumLoad, PrintsNothingForDamagedFiles)
{
    std::fflush(stdout);
    std::fflush(stderr);
    char path[] = "/tmp/pdfium_api_test_XXXXXX";
    const int capture = mkstemp(path);
    ASSERT_GE(capture, 0);
    const int savedOut = dup(1), savedErr = dup(2);
    dup2(capture, 1);
    dup2(capture, 2);
    {
        Document repaired(fixture("pdfium/bug_57.pdf"));
        repaired.pageText(0);
        Document broken(fixture("pdfium/hello_world.pdf").substr(0, 400));
        Document garbage("%PDF-1.7\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\ntrailer <<");
    }
    std::fflush(stdout);
    std::fflush(stderr);
    dup2(savedOut, 1);
    dup2(savedErr, 2);
    close(savedOut);
    close(savedErr);
    close(capture);
    EXPECT_EQ(readFile(path), "");
    unlink(path);
}

TEST(PdfiumText, GetTextCountsUnitsWithTheTerminatingNul)
{
    Document doc(fixture("pdfium/hello_world.pdf"));
    FPDF_PAGE page = api().loadPage(doc.handle(), 0);
    ASSERT_NE(page, nullptr);
    FPDF_TEXTPAGE textPage = api().textLoadPage(page);
    ASSERT_NE(textPage, nullptr);
    const std::u16string expected = utf16(fixture("pdfium/hello_world.expected.txt"));
    const int count = api().countChars(textPage);
    ASSERT_EQ(count, static_cast<int>(expected.size()));

    unsigned short buffer[128];
    struct Case
    {
        int start;
        int count;
        int written; // units including the NUL, 0 when the arguments are refused
    } cases[] = {
        {0, -1, 0},
        {-1, 5, 0},
        {count, 1, 0},
        {0, 0, 1},
        {0, 1, 2},
        {7, 5, 6},
        {0, count, count + 1},
        {0, 1000, count + 1},
        {count - 3, 1000, 4},
    };
    for (const Case& c : cases) {
        std::memset(buffer, 0xBD, sizeof buffer);
        const int written = api().getText(textPage, c.start, c.count, buffer);
        ASSERT_EQ(written, c.written) << c.start << "," << c.count;
        if (written == 0)
            continue;
        EXPECT_EQ(std::u16string(buffer, buffer + written - 1),
                  expected.substr(static_cast<size_t>(c.start), written - 1));
        EXPECT_EQ(buffer[written - 1], 0);
        EXPECT_EQ(buffer[written], 0xBDBD) << "wrote past the terminating NUL";
    }
    EXPECT_EQ(api().getText(textPage, 0, 5, nullptr), 0);
    api().textClosePage(textPage);
    api().closePage(page);
}

// A one-page PDF of 200 by 100 points with the given content stream.
std::string pdfWithPage(const std::string& content)
{
    const std::string objects[] = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Contents 4 0 R >>",
        "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream",
    };
    std::string pdf = "%PDF-1.4\n";
    std::vector<size_t> offsets;
    for (size_t i = 0; i < std::size(objects); ++i) {
        offsets.push_back(pdf.size());
        pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const size_t xref = pdf.size();
    pdf += "xref\n0 5\n0000000000 65535 f \n";
    for (size_t offset : offsets) {
        char line[32];
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
        pdf += line;
    }
    return pdf + "trailer\n<< /Size 5 /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
}

// The bytes of a pixel, its format's bytes per pixel long.
std::vector<unsigned char> pixelAt(FPDF_BITMAP bitmap, int x, int y, int bytesPerPixel)
{
    const auto* row = static_cast<const unsigned char*>(api().bitmapBuffer(bitmap)) + y * api().bitmapStride(bitmap);
    return std::vector<unsigned char>(row + x * bytesPerPixel, row + (x + 1) * bytesPerPixel);
}

using Bytes = std::vector<unsigned char>;

TEST(PdfiumRender, DrawsThePageOverTheBitmapInEachFormatAndTurn)
{
    // The left half black, a red square in the top right corner; the rest of the page is not painted.
    Document doc(pdfWithPage("0 0 0 rg 0 0 100 100 re f 1 0 0 rg 150 50 50 50 re f"));
    FPDF_PAGE page = api().loadPage(doc.handle(), 0);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(api().pageWidth(page), 200.0f);
    EXPECT_EQ(api().pageHeight(page), 100.0f);

    const Bytes black4{0, 0, 0, 255}, red4{0, 0, 255, 255}, blue4{255, 0, 0, 255};
    // Pixels inside the black half, the red square and the unpainted part, upright and after a quarter turn
    // clockwise (the top edge goes to the right, the left half to the top).
    struct Spots
    {
        int blackX, blackY, redX, redY, blankX, blankY;
    };
    const Spots upright{50, 50, 175, 25, 175, 75}, turned{50, 50, 75, 175, 25, 175};
    struct Case
    {
        const char* what;
        int format;
        int bytesPerPixel;
        int rotate;
        int flags;
        Spots spots;
        Bytes black, red, blank;
    } cases[] = {
        {"BGRx", FPDFBitmap_BGRx, 4, 0, 0, upright, black4, red4, blue4},
        {"BGRA", FPDFBitmap_BGRA, 4, 0, 0, upright, black4, red4, blue4},
        {"BGR", FPDFBitmap_BGR, 3, 0, 0, upright, {0, 0, 0}, {0, 0, 255}, {255, 0, 0}},
        // The page's colours in RGB order; the bitmap's own blue stays as it was filled.
        {"RGB order", FPDFBitmap_BGRx, 4, 0, FPDF_REVERSE_BYTE_ORDER, upright, black4, {255, 0, 0, 255}, blue4},
        {"gray", FPDFBitmap_Gray, 1, 0, 0, upright, {0}, {76}, {29}},
        // Only what the page draws turns gray; the bitmap's own colour stays.
        {"grayscale flag", FPDFBitmap_BGRx, 4, 0, FPDF_GRAYSCALE, upright, black4, {76, 76, 76, 255}, blue4},
        {"turned", FPDFBitmap_BGRx, 4, 1, 0, turned, black4, red4, blue4},
    };
    for (const Case& c : cases) {
        const int width = c.rotate % 2 ? 100 : 200, height = c.rotate % 2 ? 200 : 100;
        FPDF_BITMAP bitmap = api().bitmapCreateEx(width, height, c.format, nullptr, 0);
        ASSERT_NE(bitmap, nullptr) << c.what;
        EXPECT_EQ(api().bitmapWidth(bitmap), width);
        EXPECT_EQ(api().bitmapHeight(bitmap), height);
        EXPECT_GE(api().bitmapStride(bitmap), width * c.bytesPerPixel);
        EXPECT_TRUE(api().bitmapFillRect(bitmap, 0, 0, width, height, 0xFF0000FF));
        api().renderPageBitmap(bitmap, page, 0, 0, width, height, c.rotate, c.flags);
        const Bytes black = pixelAt(bitmap, c.spots.blackX, c.spots.blackY, c.bytesPerPixel);
        const Bytes red = pixelAt(bitmap, c.spots.redX, c.spots.redY, c.bytesPerPixel);
        const Bytes blank = pixelAt(bitmap, c.spots.blankX, c.spots.blankY, c.bytesPerPixel);
        EXPECT_EQ(black, c.black) << c.what;
        EXPECT_EQ(red.size(), c.red.size()) << c.what;
        // Gray levels may differ by rounding; colours are exact.
        for (size_t i = 0; i < red.size() && i < c.red.size(); ++i) {
            EXPECT_NEAR(red[i], c.red[i], 2) << c.what << " red byte " << i;
            EXPECT_NEAR(blank[i], c.blank[i], 2) << c.what << " blank byte " << i;
        }
        api().bitmapDestroy(bitmap);
    }

    // A bitmap over the caller's buffer: FPDFBitmap_Create's BGRx, and a part of the page drawn twice as large
    // at an offset, so that only the black half fills the bitmap.
    std::vector<unsigned char> buffer(64 * 4 * 32, 0xBD);
    FPDF_BITMAP own = api().bitmapCreateEx(64, 32, FPDFBitmap_BGRx, buffer.data(), 64 * 4);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(api().bitmapBuffer(own), buffer.data());
    EXPECT_TRUE(api().bitmapFillRect(own, 0, 0, 64, 32, 0xFFFFFFFF));
    api().renderPageBitmap(own, page, -10, -10, 400, 200, 0, 0);
    EXPECT_EQ(pixelAt(own, 63, 31, 4), black4);
    api().bitmapDestroy(own);

    FPDF_BITMAP created = api().bitmapCreate(3, 2, 0);
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(api().bitmapStride(created), 12);
    api().bitmapDestroy(created);
    api().closePage(page);
}

// A page's objects in the order it draws them, with their types and boxes in user space; the same whether the
// page's text was loaded first or not.
TEST(PdfiumObjects, ListsThePagesObjectsWithTheirBoxes)
{
    const std::string content =
        "0 0 1 rg 100 10 50 20 re f q 40 0 0 30 20 20 cm BI /W 1 /H 1 /CS /G /BPC 8 ID \x80 EI Q"
        " 0 g 10 80 180 5 re f";
    Document doc(pdfWithPage(content));
    struct Expected
    {
        int type;
        float left, bottom, right, top;
    } const expected[] = {{FPDF_PAGEOBJ_PATH, 100, 10, 150, 30},
                          {FPDF_PAGEOBJ_IMAGE, 20, 20, 60, 50},
                          {FPDF_PAGEOBJ_PATH, 10, 80, 190, 85}};
    for (const bool textFirst : {false, true}) {
        FPDF_PAGE page = api().loadPage(doc.handle(), 0);
        ASSERT_NE(page, nullptr);
        FPDF_TEXTPAGE text = textFirst ? api().textLoadPage(page) : nullptr;
        ASSERT_EQ(api().countObjects(page), int(std::size(expected))) << textFirst;
        for (int i = 0; i < int(std::size(expected)); ++i) {
            FPDF_PAGEOBJECT object = api().getObject(page, i);
            ASSERT_NE(object, nullptr);
            EXPECT_EQ(api().objectType(object), expected[i].type) << i;
            float left = 0, bottom = 0, right = 0, top = 0;
            ASSERT_TRUE(api().objectBounds(object, &left, &bottom, &right, &top));
            EXPECT_NEAR(left, expected[i].left, 0.01) << i;
            EXPECT_NEAR(bottom, expected[i].bottom, 0.01) << i;
            EXPECT_NEAR(right, expected[i].right, 0.01) << i;
            EXPECT_NEAR(top, expected[i].top, 0.01) << i;
        }
        EXPECT_EQ(api().getObject(page, int(std::size(expected))), nullptr);
        EXPECT_EQ(api().getObject(page, -1), nullptr);
        if (text)
            api().textClosePage(text);
        api().closePage(page);
    }

    // A text object has the box of its glyphs; a point of the page lands where the page is drawn.
    Document letter(fixture("../made/picture-of-text.pdf"));
    FPDF_PAGE page = api().loadPage(letter.handle(), 0);
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(api().countObjects(page), 4);
    const int types[] = {FPDF_PAGEOBJ_TEXT, FPDF_PAGEOBJ_IMAGE, FPDF_PAGEOBJ_IMAGE, FPDF_PAGEOBJ_TEXT};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(api().objectType(api().getObject(page, i)), types[i]) << i;
    float left = 0, bottom = 0, right = 0, top = 0;
    ASSERT_TRUE(api().objectBounds(api().getObject(page, 0), &left, &bottom, &right, &top));
    EXPECT_NEAR(left, 30, 2);
    EXPECT_GT(right, 200);
    EXPECT_LT(bottom, 320);
    EXPECT_GT(top, 330);
    int x = 0, y = 0;
    ASSERT_TRUE(api().pageToDevice(page, 0, 0, 400, 360, 0, 30, 100, &x, &y));
    EXPECT_EQ(x, 30);
    EXPECT_EQ(y, 260);
    ASSERT_TRUE(api().pageToDevice(page, -10, -20, 800, 720, 0, 30, 100, &x, &y));
    EXPECT_EQ(x, 50);
    EXPECT_EQ(y, 500);
    ASSERT_TRUE(api().pageToDevice(page, 0, 0, 360, 400, 1, 30, 100, &x, &y));
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 30);
    api().closePage(page);
}

// A stroked path's box is the path widened by half its pen, across a line and around a frame; at a line's butt
// ends PDFium's box may or may not take the half pen, so they are checked within it.
TEST(PdfiumObjects, AStrokedPathsBoxIsWidenedByHalfItsPen)
{
    Document doc(pdfWithPage("2 w 20 100 m 120 100 l S 4 w 10 150 100 40 re S"));
    FPDF_PAGE page = api().loadPage(doc.handle(), 0);
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(api().countObjects(page), 2);
    float left = 0, bottom = 0, right = 0, top = 0;
    ASSERT_TRUE(api().objectBounds(api().getObject(page, 0), &left, &bottom, &right, &top));
    EXPECT_NEAR(bottom, 99, 0.01);
    EXPECT_NEAR(top, 101, 0.01);
    EXPECT_NEAR(left, 19.5, 0.51);
    EXPECT_NEAR(right, 120.5, 0.51);
    ASSERT_TRUE(api().objectBounds(api().getObject(page, 1), &left, &bottom, &right, &top));
    EXPECT_NEAR(left, 8, 0.01);
    EXPECT_NEAR(bottom, 148, 0.01);
    EXPECT_NEAR(right, 112, 0.01);
    EXPECT_NEAR(top, 192, 0.01);
    api().closePage(page);
}

TEST(PdfiumText, MatchesPdfiumOnSmallFiles)
{
    struct Case
    {
        const char* file;
        std::u16string text;
    } cases[] = {
        {"pdfium/hello_world.pdf", utf16(fixture("pdfium/hello_world.expected.txt"))},
        // Control codes in the content stream carry no text.
        {"pdfium/control_characters.pdf", utf16(fixture("pdfium/control_characters.expected.txt"))},
        // Right-to-left text comes in reading order, also where the PDF mirrors its glyphs.
        {"pdfium/hebrew_mirrored.pdf", utf16(fixture("pdfium/hebrew_mirrored.expected.txt"))},
        // One line break between paragraphs, none at the end of the page.
        {"pdfjs/two_paragraphs.pdf", u"The first paragraph.\r\nThe second paragraph."},
        // A hyphen at the end of a line stays a hyphen with its line break (PDFium would say U+FFFE).
        {"pdfium/bug_781804.pdf", u"Verita-\r\nserum\r\nUser\u2010\r\ngenerated"},
    };
    for (const Case& c : cases) {
        Document doc(fixture(c.file));
        ASSERT_NE(doc.handle(), nullptr) << c.file;
        EXPECT_EQ(doc.pageText(0), c.text) << c.file;
    }
}

// Each character's box, origin and size in PDF user space (points, y upwards), as the page draws it: the first
// line's text at 10 points with its baseline at (72, 666); the text page's own line breaks are generated.
TEST(PdfiumText, GivesEachCharactersPlaceOnThePage)
{
    Document doc(fixture("../made/columns-across.pdf"));
    FPDF_PAGE page = api().loadPage(doc.handle(), 0);
    ASSERT_NE(page, nullptr);
    FPDF_TEXTPAGE text = api().textLoadPage(page);
    ASSERT_NE(text, nullptr);
    const int count = api().countChars(text);
    EXPECT_EQ(api().getUnicode(text, 0), unsigned('l'));
    EXPECT_EQ(api().isGenerated(text, 0), 0);
    EXPECT_DOUBLE_EQ(api().fontSize(text, 0), 10);
    double left = 0, right = 0, bottom = 0, top = 0, x = 0, y = 0;
    ASSERT_TRUE(api().charBox(text, 0, &left, &right, &bottom, &top));
    EXPECT_NEAR(left, 72, 0.5);
    EXPECT_GT(right, left + 1);
    EXPECT_LT(bottom, 666);
    EXPECT_GT(top, 672);
    EXPECT_LT(top - bottom, 15);
    ASSERT_TRUE(api().charOrigin(text, 0, &x, &y));
    EXPECT_NEAR(x, 72, 0.5);
    EXPECT_NEAR(y, 666, 0.5);
    FS_RECTF loose{};
    ASSERT_TRUE(api().looseCharBox(text, 0, &loose));
    EXPECT_LE(loose.bottom, bottom + 0.01);
    EXPECT_GE(loose.top, top - 0.01);
    // The second line is lower on the page, and the line break before it the text page's own.
    int lineBreak = 0;
    while (lineBreak < count && api().getUnicode(text, lineBreak) != '\r')
        ++lineBreak;
    ASSERT_LT(lineBreak + 2, count);
    EXPECT_EQ(api().isGenerated(text, lineBreak), 1);
    EXPECT_EQ(api().isGenerated(text, lineBreak + 1), 1);
    ASSERT_TRUE(api().charOrigin(text, lineBreak + 2, &x, &y));
    EXPECT_NEAR(y, 652, 0.5);
    // Outside the page's characters nothing is given.
    EXPECT_FALSE(api().charBox(text, count, &left, &right, &bottom, &top));
    EXPECT_FALSE(api().charBox(text, -1, &left, &right, &bottom, &top));
    EXPECT_EQ(api().getUnicode(text, count), 0u);
    EXPECT_EQ(api().isGenerated(text, count), -1);
    EXPECT_EQ(api().isGenerated(nullptr, 0), -1);
    api().textClosePage(text);
    api().closePage(page);
}

TEST(PdfiumText, KeepsTextOutsideTheCropBox)
{
    Document doc(fixture("pdfium/cropped_text.pdf"));
    ASSERT_EQ(api().getPageCount(doc.handle()), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(doc.pageText(i), u"Hello, world!\r\nGoodbye, world!") << "page " << i;
}

TEST(PdfiumText, JoinsTextOnOneBaselineAcrossWideGaps)
{
    Document doc(fixture("pdfminer/simple1.pdf"));
    const std::u16string text = doc.pageText(0);
    EXPECT_EQ(text.substr(0, text.find(u'\r')), u"Hello World");
}

TEST(PdfiumText, CountsCharactersOutsideTheBmpAsSurrogatePairs)
{
    Document doc(fixture("sample-files/google-doc-document.pdf"));
    const std::u16string text = doc.pageText(0);
    size_t pairs = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (unit >= 0xD800 && unit < 0xDC00) {
            ASSERT_TRUE(i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) << "lone high surrogate";
            ++pairs;
            ++i;
        } else {
            ASSERT_FALSE(unit >= 0xDC00 && unit < 0xE000) << "lone low surrogate";
        }
    }
    EXPECT_GT(pairs, 0u);
}

TEST(PdfiumText, GivesArabicInReadingOrderWithBaseLetters)
{
    Document doc(fixture("pdfjs/ArabicCIDTrueType.pdf"));
    const std::u16string text = doc.pageText(0);
    // MuPDF alone gives this line backwards, in presentation forms and without its spaces.
    EXPECT_EQ(text.substr(0, text.find(u'\r')), utf16("انواع الخطوط العربية"));
    for (char16_t unit : text)
        EXPECT_FALSE((unit >= 0xFB50 && unit <= 0xFDFF) || (unit >= 0xFE70 && unit <= 0xFEFF))
            << "presentation form U+" << std::hex << static_cast<int>(unit);
}

TEST(PdfiumText, GivesRightToLeftTextDrawnInVisualOrderInReadingOrder)
{
    // Each line is drawn from left to right, the way shaping typesetters write Arabic and Persian.
    Document doc(fixture("../made/arabic-visual-order.pdf"));
    const char* const lines[] = {
        // The kasra drawn before the nun belongs to the nun.
        "يونِكود",
        // A space glyph of no advance after a letter in its plain form is a zero width non-joiner ...
        "می\u200cتوانید",
        // ... and after an initial form a joiner, which leaves one word.
        "هه",
        // Words a twentieth of the font size apart on a squeezed line, with their letters abutting.
        "ولد بيت كتب",
        // A joined letter raised off the baseline stays on its line.
        "كتاب",
        // Kashida leaders, a narrow glyph repeated along a join, are the one tatweel of a stretched join ...
        "راهـی",
        // ... and a gap between a letter that joins onward and one that joins back is a join stretched by a
        // rule, while a gap after a letter that does not join parts words.
        "ولد به",
        // A gap left by a glyph that gives no character is no join.
        "ب ه",
        // An alef drawn before the ligature of the rest of the name of God is the word's first letter.
        "الله",
        // On a page whose final yehs are Arabic, a medial yeh that the font maps to the Farsi yeh, which
        // shares its glyph, is the Arabic yeh.
        "بين في",
        // A glyph that stands for a whole word gives its later characters no width; its mark stays in the word.
        "حَبيبي",
        // A word turned upside down is read along its own baseline.
        "كتاب",
    };
    std::u16string expected;
    for (const char* line : lines)
        expected += (expected.empty() ? u"" : u"\r\n") + utf16(line);
    EXPECT_EQ(doc.pageText(0), expected);
    // The tatweel's box spans its eight leaders, a hundredth of the font size (0.2 points) wide each.
    const CharBox tatweel = boxOfFirst(doc, 0, 0x0640);
    EXPECT_GT(tatweel.right - tatweel.left, 1.2);
}

TEST(PdfiumText, PutsSpacingAccentsOnTheLettersTheyCover)
{
    // Each accented letter is drawn as the letter and a spacing accent centred over or under it.
    Document doc(fixture("../made/spacing-accents.pdf"));
    const char* const lines[] = {
        // The accent drawn before its letter ...
        "Füllwörtern",
        // ... or after it, and raised over a capital, which keeps it on the line.
        "Olšák École",
        // A cedilla drawn before its letter and an ogonek after it, both under the letter.
        "garçon się",
        // A letter with no precomposed form keeps the accent as its combining mark.
        "x\u0304",
        // A grave set before a word as an opening quote and an accent standing alone cover no letter.
        "`quoted' and \u00B4 alone",
        // Accents of no width over their letter's middle, as TeX's Cyrillic and Greek fonts draw them, leave the
        // word whole: on letters without a precomposed form, in a word and at its start after a narrow word gap,
        // which stays ...
        "жи-ття\u0301 і\u0301нший ёлка",
        // ... drawn after their letter as well as before it ...
        "Māori réseau dŵr",
        // ... in Greek too.
        "καλά ένα",
    };
    std::u16string expected;
    for (const char* line : lines)
        expected += (expected.empty() ? u"" : u"\r\n") + utf16(line);
    EXPECT_EQ(doc.pageText(0), expected);
    // The accented letter's box holds its accent: the acute raised over the capital by a fifth of the font
    // size (4 points) reaches above the letters beside it.
    const CharBox accented = boxOfFirst(doc, 0, u'\u00C9'), plain = boxOfFirst(doc, 0, u'c');
    EXPECT_GT(accented.top, plain.top + 3);
}

TEST(PdfiumText, ReadsALetterDrawnInsideACircleAsItsSign)
{
    Document doc(fixture("../made/enclosed-letters.pdf"));
    const char* const lines[] = {
        // TeX's copyright sign: a "c" and the enclosing circle drawn around it, after it ...
        "Copyright ©2000",
        // ... or before it, with no space left between the sign and the word it is set against.
        "©2024 Name",
        // A circle symbol around a capital R.
        "Brand®",
        // A circle standing alone and one set beside a letter enclose nothing.
        "x \u20DD c\u25EF",
    };
    std::u16string expected;
    for (const char* line : lines)
        expected += (expected.empty() ? u"" : u"\r\n") + utf16(line);
    EXPECT_EQ(doc.pageText(0), expected);
    // The sign's box is the circle's, the font size (20 points) wide, where the letter's is 8.8 points.
    const CharBox sign = boxOfFirst(doc, 0, u'\u00A9');
    EXPECT_GT(sign.right - sign.left, 19);
}

TEST(PdfiumText, ReadsCidsAsUnicodeForAnIdentityFontWithoutDescriptor)
{
    // Type0 font, Identity-H, no ToUnicode, no font descriptor: the CIDs are Cyrillic code points.
    Document doc(fixture("pdfium/bug_921.pdf"));
    const std::u16string text = doc.pageText(0);
    EXPECT_EQ(text.substr(0, text.find(u'\r')), utf16("И разве не выражает глубокого челове"));
    std::string expected = fixture("pdfium/bug_921.expected-contains.txt");
    while (!expected.empty() && (expected.back() == '\n' || expected.back() == '\r'))
        expected.pop_back();
    EXPECT_NE(text.find(utf16(expected)), std::u16string::npos);
}

TEST(PdfiumText, TakesUnicodeFromTheEmbeddedCmapOfAnIdentityFont)
{
    // The CJK words and the full-width colons come from an embedded Identity-H font without
    // ToUnicode; its glyphs are found in the font's own Unicode cmap.
    Document doc(fixture("pdfminer/issue_566_test_1.pdf"));
    std::string expected = fixture("pdfminer/issue_566_test_1.expected.txt");
    while (!expected.empty() && (expected.back() == '\n' || expected.back() == '\r'))
        expected.pop_back();
    EXPECT_EQ(doc.pageText(0), utf16(expected));
}

TEST(PdfiumText, GivesZapfDingbatsTheirSymbols)
{
    // Page 14 sets codes 0x21 to 0x2F in the non-embedded ZapfDingbats font.
    Document doc(fixture("pdfjs/standard_fonts.pdf"));
    const std::u16string text = doc.pageText(13);
    EXPECT_NE(text.find(utf16("✁ ✂ ✃ ✄ ☎ ✆ ✇ ✈ ✉ ☛ ☞ ✌ ✍ ✎ ✏")), std::u16string::npos);
    EXPECT_NE(text.find(utf16("➠ ➡ ➢ ➣ ➤ ➥ ➦ ➧ ➨ ➩ ➪ ➫ ➬ ➭ ➮ ➯")), std::u16string::npos);
}

TEST(PdfiumText, IgnoresGlyphsSqueezedToNothing)
{
    // A space drawn with the text matrix [0 0 0 1] sits between "BUTTO" and "N".
    Document doc(fixture("pdfminer/AcroForm_TEST.pdf"));
    const std::u16string text = doc.pageText(0);
    EXPECT_EQ(text.substr(0, text.find(u'\r')), u"BUTTON");
}

TEST(PdfiumText, KeepsOneCopyOfAStringDrawnTwice)
{
    // Fake bold: whole strings are drawn a second time over the first.
    Document doc(fixture("pdfplumber/issue-71-duplicate-chars.pdf"));
    const std::u16string text = doc.pageText(0);
    const std::u16string word = utf16("北京师范大学珠海分校");
    const size_t first = text.find(word);
    ASSERT_NE(first, std::u16string::npos);
    EXPECT_EQ(text.find(word, first + 1), std::u16string::npos);
    EXPECT_NE(doc.pageText(1).find(utf16("微软公司的 2019年11月\r\n")), std::u16string::npos);
}

// Files made to cost far more than their size: each must finish, which the test's ctest TIMEOUT guards, and
// give its text. The files are written here from their objects, numbered from 1, the catalog first.
std::string pdfOf(const std::vector<std::string>& objects)
{
    std::string out = "%PDF-1.4\n";
    std::vector<size_t> offsets;
    for (size_t i = 0; i < objects.size(); ++i) {
        offsets.push_back(out.size());
        out += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const size_t xref = out.size();
    out += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (size_t offset : offsets) {
        char entry[24];
        std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
        out += entry;
    }
    out += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n"
        + std::to_string(xref) + "\n%%EOF\n";
    return out;
}

std::string streamOf(const std::string& dictionary, const std::string& content)
{
    return "<< " + dictionary + " /Length " + std::to_string(content.size()) + " >>\nstream\n" + content
        + "\nendstream";
}

// A one-page file: objects 1 to 3 are the catalog, the page tree and the page with the given resources and
// content; the extra objects follow from number 4.
std::string onePage(const std::string& resources, const std::string& content, std::vector<std::string> extra = {})
{
    std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources " + resources + " /Contents "
            + std::to_string(4 + extra.size()) + " 0 R >>",
    };
    objects.insert(objects.end(), extra.begin(), extra.end());
    objects.push_back(streamOf("", content));
    return pdfOf(objects);
}

const char* const kHelvetica = "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>";

// Forms nested kLevels deep, each level's resources listing the next form under many names: a walk along
// every path would take 16^8 steps. The innermost form draws with a composite font that has no Unicode
// table, so its text shows whether the font was prepared that deep.
TEST(PdfiumCost, PreparesFormResourcesSharedManyWaysOncePerPage)
{
    constexpr int kLevels = 8;
    constexpr int kNames = 16;
    // Object 4 is the font; level i has its resources at 5 + 2i and its form at 6 + 2i.
    std::vector<std::string> extra = {
        "<< /Type /Font /Subtype /Type0 /BaseFont /Unknown /Encoding /Identity-H /DescendantFonts [<< /Type /Font "
        "/Subtype /CIDFontType2 /BaseFont /Unknown /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) "
        "/Supplement 0 >> >>] >>",
    };
    for (int level = 0; level < kLevels; ++level) {
        const int form = 6 + 2 * level;
        std::string names;
        for (int name = 0; name < kNames; ++name)
            names += "/X" + std::to_string(name) + " " + std::to_string(form) + " 0 R ";
        extra.push_back("<< /Font << /F1 4 0 R >> /XObject << " + names + ">> >>");
        const bool innermost = level == kLevels - 1;
        const std::string resources = std::to_string(innermost ? 5 + 2 * level : 7 + 2 * level) + " 0 R";
        extra.push_back(streamOf("/Type /XObject /Subtype /Form /BBox [0 0 612 792] /Resources " + resources,
                                 innermost ? "BT /F1 12 Tf 72 700 Td <004800690021> Tj ET" : "/X0 Do"));
    }
    Document doc(onePage("5 0 R", "/X0 Do", extra));
    ASSERT_NE(doc.handle(), nullptr);
    EXPECT_EQ(doc.pageText(0), u"Hi!");
}

// How many of the document's first `pages` pages fail to load.
int pagesThatDoNotLoad(const Document& doc, int pages)
{
    int missing = 0;
    for (int i = 0; i < pages; ++i) {
        FPDF_PAGE page = api().loadPage(doc.handle(), i);
        missing += page == nullptr;
        api().closePage(page);
    }
    return missing;
}

// A page tree that lists one page 300,000 times: each listing is a page. Finding page n by walking past the
// n pages before it would make reading them all cost the square of their number.
TEST(PdfiumCost, FindsEveryPageOfATreeThatListsOnePageManyTimes)
{
    constexpr int kPages = 300000;
    std::string kids;
    for (int i = 0; i < kPages; ++i)
        kids += "3 0 R ";
    const std::string content = "BT /F1 10 Tf 72 700 Td (Hello again) Tj ET";
    Document doc(pdfOf({
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(kPages) + " >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 5 0 R >> >> /Contents 4 0 R "
        ">>",
        streamOf("", content),
        kHelvetica,
    }));
    ASSERT_EQ(api().getPageCount(doc.handle()), kPages);
    EXPECT_EQ(pagesThatDoNotLoad(doc, kPages), 0);
    for (int i : {0, 1, kPages / 2, kPages - 1})
        EXPECT_EQ(doc.pageText(i), u"Hello again") << i;
}

// A page tree 1,000 levels deep, each level holding 30 pages and the next level: finding a page by walking down
// to it past the pages before it on each level would make reading them all cost a billion steps.
TEST(PdfiumCost, FindsEveryPageOfADeepTreeDirectly)
{
    constexpr int kLevels = 1000;
    constexpr int kPagesPerLevel = 30;
    constexpr int kPage = 2 + kLevels;
    std::string pages;
    for (int i = 0; i < kPagesPerLevel; ++i)
        pages += std::to_string(kPage) + " 0 R ";
    std::vector<std::string> objects = {"<< /Type /Catalog /Pages 2 0 R >>"};
    for (int level = 0; level < kLevels; ++level) {
        const std::string next = level + 1 < kLevels ? std::to_string(3 + level) + " 0 R" : std::string();
        objects.push_back("<< /Type /Pages /Kids [" + pages + next + "] /Count "
                          + std::to_string(kPagesPerLevel * (kLevels - level)) + " >>");
    }
    objects.push_back("<< /Type /Page /MediaBox [0 0 612 792] /Resources << /Font << /F1 " + std::to_string(kPage + 2)
                      + " 0 R >> >> /Contents " + std::to_string(kPage + 1) + " 0 R >>");
    objects.push_back(streamOf("", "BT /F1 10 Tf 72 700 Td (Deep down) Tj ET"));
    objects.push_back(kHelvetica);
    Document doc(pdfOf(objects));
    constexpr int kPages = kLevels * kPagesPerLevel;
    ASSERT_EQ(api().getPageCount(doc.handle()), kPages);
    EXPECT_EQ(pagesThatDoNotLoad(doc, kPages), 0);
    EXPECT_EQ(doc.pageText(kPages - 1), u"Deep down");
}

// A node of the page tree that declares a page for each of its kids, one of which the file does not have: only
// the pages the file has are counted, so the work stays in proportion to the file.
TEST(PdfiumLoad, CountsOnlyThePagesThereAreWhereANodeDeclaresMore)
{
    Document doc(pdfOf({
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R 9 0 R 3 0 R] /Count 3 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 5 0 R >> >> /Contents 4 0 R "
        ">>",
        streamOf("", "BT /F1 10 Tf 72 700 Td (Still here) Tj ET"),
        kHelvetica,
    }));
    ASSERT_EQ(api().getPageCount(doc.handle()), 2);
    EXPECT_EQ(doc.pageText(0), u"Still here");
}

// An annotation's appearance is drawn when drawing with annotations is asked for, and only then; it is no part of
// the page's text, which comes from the page's content alone.
TEST(PdfiumRender, DrawsAnnotationsOnlyWhenAskedFor)
{
    Document doc(pdfOf({
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Resources << /Font << /F1 5 0 R >> >> /Contents 4 0 R "
        "/Annots [6 0 R] >>",
        streamOf("", "BT /F1 10 Tf 120 50 Td (Body) Tj ET"),
        kHelvetica,
        "<< /Type /Annot /Subtype /Square /Rect [0 0 100 100] /AP << /N 7 0 R >> >>",
        streamOf("/Type /XObject /Subtype /Form /BBox [0 0 100 100] /Resources << /Font << /F1 5 0 R >> >>",
                 "0 g 0 0 100 100 re f BT /F1 10 Tf 10 10 Td (Note) Tj ET"),
    }));
    FPDF_PAGE page = api().loadPage(doc.handle(), 0);
    ASSERT_NE(page, nullptr);
    const Bytes white{255, 255, 255, 255}, black{0, 0, 0, 255};
    for (const int flags : {0, FPDF_ANNOT}) {
        FPDF_BITMAP bitmap = api().bitmapCreateEx(200, 100, FPDFBitmap_BGRx, nullptr, 0);
        ASSERT_NE(bitmap, nullptr);
        api().bitmapFillRect(bitmap, 0, 0, 200, 100, 0xFFFFFFFF);
        api().renderPageBitmap(bitmap, page, 0, 0, 200, 100, 0, flags);
        EXPECT_EQ(pixelAt(bitmap, 50, 50, 4), flags ? black : white) << flags;
        api().bitmapDestroy(bitmap);
    }
    api().closePage(page);
    EXPECT_EQ(doc.pageText(0), u"Body");
}

// The characters of one glyph row, as the page text gives them, with spaces dropped.
std::u16string withoutSpaces(std::u16string text)
{
    text.erase(std::remove(text.begin(), text.end(), u' '), text.end());
    return text;
}

// The content of one row of glyphs, each a little left of the one before: sweeps of 500 glyphs leftwards,
// each sweep a little higher than the last, which still counts as the same row. Helvetica's a is 5.56 wide
// at 10 points; the spacing sets each glyph 0.8 left of the last.
constexpr int kGlyphsPerSweep = 500;

std::string rowThatStepsBack(int sweeps)
{
    std::string content = "BT /F1 10 Tf -6.36 Tc 500 60 Td\n";
    const std::string sweep = "0 0.8 Td (" + std::string(kGlyphsPerSweep, 'a') + ") Tj\n";
    for (int i = 0; i < sweeps; ++i)
        content += sweep;
    return content + "ET";
}

// A row of 400,000 glyphs: looking for an earlier copy of each glyph along the whole row would cost the
// square of its length.
TEST(PdfiumCost, KeepsEveryGlyphOfALongRowThatStepsBack)
{
    constexpr int kSweeps = 800;
    Document doc(onePage("<< /Font << /F1 4 0 R >> >>", rowThatStepsBack(kSweeps), {kHelvetica}));
    ASSERT_NE(doc.handle(), nullptr);
    const std::u16string text = doc.pageText(0);
    EXPECT_EQ(text.find(u'\r'), std::u16string::npos) << "one row";
    EXPECT_EQ(withoutSpaces(text), std::u16string(kSweeps * kGlyphsPerSweep, u'a'));
}

// A page tree that lists a page with 100,000 glyphs 5,000 times: every listing is a page with that text.
TEST(PdfiumCost, RunsAPageListedManyTimesOnce)
{
    constexpr int kPages = 5000;
    constexpr int kSweeps = 200;
    std::string kids;
    for (int i = 0; i < kPages; ++i)
        kids += "3 0 R ";
    Document doc(pdfOf({
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(kPages) + " >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 5 0 R >> >> /Contents 4 0 R "
        ">>",
        streamOf("", rowThatStepsBack(kSweeps)),
        kHelvetica,
    }));
    ASSERT_EQ(api().getPageCount(doc.handle()), kPages);
    const std::u16string first = doc.pageText(0);
    ASSERT_EQ(withoutSpaces(first), std::u16string(kSweeps * kGlyphsPerSweep, u'a'));
    int different = 0;
    for (int i = 1; i < kPages; ++i) {
        FPDF_PAGE page = api().loadPage(doc.handle(), i);
        FPDF_TEXTPAGE textPage = page ? api().textLoadPage(page) : nullptr;
        different += !textPage || api().countChars(textPage) != static_cast<int>(first.size());
        if (textPage)
            api().textClosePage(textPage);
        api().closePage(page);
    }
    EXPECT_EQ(different, 0);
    EXPECT_EQ(doc.pageText(kPages - 1), first);
}

// A string drawn again a hair away, as fake bold does, is found however far back the copy starts and
// wherever the two copies fall on the grid the search files glyphs by; one drawn further away stays.
TEST(PdfiumText, KeepsOneCopyOfALongStringDrawnAgainNearby)
{
    const std::string words = "Quillory draws this sentence twice";
    struct Case
    {
        double x, y;   // where the first copy starts
        double dx, dy; // where the second starts, from the first
        int copies;
    } cases[] = {
        {100, 700, 0.3, 0, 1},
        {100, 700, -0.3, 0, 1},
        {100, 700, 0, 0.3, 1},
        {100, 700, 0.4, -0.4, 1},
        // Across the lines of a two-unit grid, on either side.
        {101.9, 699.9, 0.2, 0.2, 1},
        {102.1, 700.1, -0.2, -0.2, 1},
        {101.95, 700, 0.6, 0, 1},
        // Further apart than a repeated glyph may lie.
        {100, 700, 0.8, 0, 2},
        {100, 700, 0, -0.8, 2},
    };
    for (const Case& c : cases) {
        char content[256];
        std::snprintf(content, sizeof content, "BT /F1 10 Tf %g %g Td (%s) Tj ET BT /F1 10 Tf %g %g Td (%s) Tj ET", c.x,
                      c.y, words.c_str(), c.x + c.dx, c.y + c.dy, words.c_str());
        Document doc(onePage("<< /Font << /F1 4 0 R >> >>", content, {kHelvetica}));
        const std::u16string text = doc.pageText(0);
        const std::u16string once = utf16(words);
        int copies = 0;
        for (size_t at = text.find(once); at != std::u16string::npos; at = text.find(once, at + 1))
            ++copies;
        EXPECT_EQ(copies, c.copies) << c.x << "," << c.y << " +" << c.dx << "," << c.dy << ": "
                                    << std::string(text.begin(), text.end());
    }
}

// Every file of the shared corpus loads or fails with a PDFium error code, and its text keeps the
// conventions above. Skipped where the corpus is not present.
TEST(PdfiumCorpus, EveryFileKeepsTheTextConventions)
{
    const fs::path corpus = QUILLORY_SHARED_CORPUS_DIR;
    if (!fs::is_directory(corpus))
        GTEST_SKIP() << corpus << " is absent";
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(corpus)) {
        if (entry.path().extension() != ".pdf")
            continue;
        ++files;
        const std::string name = entry.path().string();
        Document doc(readFile(entry.path()));
        if (!doc.handle()) {
            EXPECT_GE(doc.error(), 1u) << name;
            EXPECT_LE(doc.error(), 6u) << name;
            continue;
        }
        const int pages = api().getPageCount(doc.handle());
        for (int i = 0; i < pages; ++i) {
            const std::u16string text = doc.pageText(i);
            EXPECT_EQ(text.find(u"\r\n\r\n"), std::u16string::npos) << name << " page " << i;
            EXPECT_FALSE(text.size() >= 2 && text.compare(text.size() - 2, 2, u"\r\n") == 0) << name << " page " << i;
            for (char16_t unit : text)
                ASSERT_TRUE(unit >= 0x20 || unit == u'\r' || unit == u'\n') << name << " page " << i;
            EXPECT_EQ(text.find_first_of(u"\uFFFE\uFFFF"), std::u16string::npos) << name << " page " << i;
        }
    }
    EXPECT_GT(files, 100);
}

} // namespace
