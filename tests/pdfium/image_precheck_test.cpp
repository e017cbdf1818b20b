// The library's own call QuilloryPage_MayDrawImage, which tells from a page's resources and content bytes whether it
// may draw an image, without running the content. Its one promise: where it says a page cannot, running the page
// finds no image.

#include "pdfium/fpdf_api.h"

#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Entry points looked up by name at run time, each typed from its public declaration; any that the
// library lacks stays null.
struct Api
{
    decltype(&FPDF_InitLibrary) initLibrary = nullptr;
    decltype(&FPDF_LoadMemDocument64) loadMemDocument64 = nullptr;
    decltype(&FPDF_CloseDocument) closeDocument = nullptr;
    decltype(&FPDF_GetPageCount) getPageCount = nullptr;
    decltype(&FPDF_LoadPage) loadPage = nullptr;
    decltype(&FPDF_ClosePage) closePage = nullptr;
    decltype(&FPDFPage_CountObjects) countObjects = nullptr;
    decltype(&FPDFPage_GetObject) getObject = nullptr;
    decltype(&FPDFPageObj_GetType) objectType = nullptr;
    decltype(&QuilloryPage_MayDrawImage) mayDrawImage = nullptr;
};

const Api& api()
{
    // Built once, on the first call, and shared by every test in the process.
    static const Api instance = [] {
        Api a;
        void* library = dlopen(PDFIUM_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
        // Without the library every pointer stays null, and apiLoaded then makes each test skip.
        if (!library)
            return a;
        // Casts the looked-up address to the exact pointer type of the member it fills, so one
        // lambda serves every signature.
        const auto resolve = [library](const char* name, auto& function) {
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(library, name));
        };
        resolve("FPDF_InitLibrary", a.initLibrary);
        resolve("FPDF_LoadMemDocument64", a.loadMemDocument64);
        resolve("FPDF_CloseDocument", a.closeDocument);
        resolve("FPDF_GetPageCount", a.getPageCount);
        resolve("FPDF_LoadPage", a.loadPage);
        resolve("FPDF_ClosePage", a.closePage);
        resolve("FPDFPage_CountObjects", a.countObjects);
        resolve("FPDFPage_GetObject", a.getObject);
        resolve("FPDFPageObj_GetType", a.objectType);
        resolve("QuilloryPage_MayDrawImage", a.mayDrawImage);
        // Initialises the library once, before any document is loaded; this call is not among
        // those apiLoaded requires.
        if (a.initLibrary)
            a.initLibrary();
        return a;
    }();
    return instance;
}

// True only when every call the tests use was found.
bool apiLoaded()
{
    const Api& a = api();
    return a.loadMemDocument64 && a.closeDocument && a.getPageCount && a.loadPage && a.closePage && a.countObjects
        && a.getObject && a.objectType && a.mayDrawImage;
}

std::string stream(const std::string& dictionary, const std::string& data)
{
    // The length key must match the byte count of the data, so it is computed from the data itself
    // rather than written by hand.
    return "<< " + dictionary + " /Length " + std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream";
}

// A gray image of width by height pixels, eight bits each.
std::string grayImage(int width, int height)
{
    // One byte per pixel, so 40 by 30 gives 1200 bytes of mid-gray data.
    return stream("/Type /XObject /Subtype /Image /Width " + std::to_string(width) + " /Height "
                      + std::to_string(height) + " /ColorSpace /DeviceGray /BitsPerComponent 8",
                  std::string(size_t(width * height), '\x80'));
}

std::string form(const std::string& resources, const std::string& content)
{
    // A form XObject with its own resources; its bounding box matches the page's 200 by 200 media
    // box.
    return stream("/Type /XObject /Subtype /Form /BBox [0 0 200 200] /Resources << " + resources + " >>", content);
}

std::string inlineImage(const char* sizes, int bytes)
{
    // The byte count must match the sizes named, such as 1200 for "/W 40 /H 30" at eight bits; the
    // image is scaled to 100 points and kept inside q/Q.
    return std::string("q 100 0 0 100 0 0 cm BI ") + sizes + " /CS /G /BPC 8 ID " + std::string(size_t(bytes), 'x')
        + " EI Q\n";
}

// A one-page PDF: its page tree's own keys, the page's keys (its resources), its content, and objects numbered from
// 5 on.
std::string madePdf(const std::string& treeKeys, const std::string& pageKeys, const std::string& content,
                    const std::vector<std::string>& objects)
{
    // Objects 1 to 4 are fixed (catalog, page tree, page, content), so extra objects take the
    // numbers 5, 6 and on, in order.
    std::vector<std::string> bodies = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 " + treeKeys + " >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R " + pageKeys + " >>",
        stream("", content),
    };
    bodies.insert(bodies.end(), objects.begin(), objects.end());
    std::string pdf = "%PDF-1.7\n";
    std::vector<size_t> offsets;
    for (size_t i = 0; i < bodies.size(); ++i) {
        // The byte offset of each object, taken before it is appended, feeds its cross-reference
        // entry.
        offsets.push_back(pdf.size());
        pdf += std::to_string(i + 1) + " 0 obj\n" + bodies[i] + "\nendobj\n";
    }
    const size_t xref = pdf.size();
    // The table counts one more than the bodies, because entry 0 is the required free entry.
    pdf += "xref\n0 " + std::to_string(bodies.size() + 1) + "\n0000000000 65535 f \n";
    for (const size_t offset : offsets) {
        char line[24];
        // Each entry is exactly 20 bytes: a ten-digit offset, space, five-digit generation, space,
        // "n", space, newline; the 24-byte buffer holds that and its NUL.
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
        pdf += line;
    }
    // The trailer's size matches the table's count, and startxref points at the table's first
    // byte.
    pdf += "trailer\n<< /Size " + std::to_string(bodies.size() + 1) + " /Root 1 0 R >>\nstartxref\n"
        + std::to_string(xref) + "\n%%EOF\n";
    return pdf;
}

// Owns the bytes that it loads from memory, so they outlive the document handle; m_data is
// declared before m_handle, so the bytes are in place when the handle is made.
class Document
{
public:
    explicit Document(std::string data)
        : m_data(std::move(data))
        , m_handle(api().loadMemDocument64(m_data.data(), m_data.size(), nullptr))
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

    // The image objects that running the page finds.
    int imagesDrawn(int index) const
    {
        // A page that fails to load counts as drawing no image.
        FPDF_PAGE page = api().loadPage(m_handle, index);
        if (!page)
            return 0;
        int images = 0;
        // Counts the objects on the page's own list whose type is image.
        for (int i = 0, n = api().countObjects(page); i < n; ++i)
            images += api().objectType(api().getObject(page, i)) == FPDF_PAGEOBJ_IMAGE ? 1 : 0;
        api().closePage(page);
        return images;
    }

private:
    std::string m_data;
    FPDF_DOCUMENT m_handle;
};

// Both the width and the height limit; in the cases, 40 by 30 passes, while 8 by 8 and 8 by 200
// fail on at least one side.
constexpr int kMinPixels = 16;

const char* const kText = "BT /F1 12 Tf 10 10 Td (Hello) Tj ET\n";
const char* const kFont = "/Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >>";

struct Case
{
    const char* what;
    std::string treeKeys;
    std::string pageKeys;
    std::string content;
    std::vector<std::string> objects;
    // The answer mayDrawImage is expected to give at kMinPixels.
    bool may;
};

// Each case is one page; images are sought through page and page-tree resources, forms, inline
// images, patterns and soft masks.
std::vector<Case> cases()
{
    // Draws whatever /Im names, scaled to 100 points.
    const std::string drawIm = "q 100 0 0 100 0 0 cm /Im Do Q\n";
    // Maps /Im to object 5, the first extra object.
    const std::string imResources = "/Resources << /XObject << /Im 5 0 R >> >>";
    // In form cases the form is object 5 and its image object 6; the self-naming form must end
    // without an image; the mask has 150 bytes, one bit per pixel of 40 by 30; the second inline
    // image names its height before its width.
    return {
        {"text alone", "", "/Resources << " + std::string(kFont) + " >>", kText, {}, false},
        {"a large image", "", imResources, drawIm, {grayImage(40, 30)}, true},
        {"a small image", "", imResources, drawIm, {grayImage(8, 8)}, false},
        {"an image narrower than the smallest", "", imResources, drawIm, {grayImage(8, 200)}, false},
        {"a large image mask",
         "",
         imResources,
         drawIm,
         {stream("/Type /XObject /Subtype /Image /Width 40 /Height 30 /ImageMask true /BitsPerComponent 1",
                 std::string(150, '\x55'))},
         true},
        {"a large image in the page tree's resources", imResources, "", drawIm, {grayImage(40, 30)}, true},
        {"a form holding a large image",
         "",
         "/Resources << /XObject << /Fm 5 0 R >> >>",
         "/Fm Do\n",
         {form("/XObject << /Im 6 0 R >>", drawIm), grayImage(40, 30)},
         true},
        {"a form holding a small image",
         "",
         "/Resources << /XObject << /Fm 5 0 R >> >>",
         "/Fm Do\n",
         {form("/XObject << /Im 6 0 R >>", drawIm), grayImage(8, 8)},
         false},
        {"a form that names itself",
         "",
         "/Resources << /XObject << /Fm 5 0 R >> >>",
         "/Fm Do\n",
         {form("/XObject << /Fm 5 0 R >> " + std::string(kFont), kText)},
         false},
        {"a large inline image", "", "", inlineImage("/W 40 /H 30", 1200), {}, true},
        {"a small inline image before text",
         "",
         "/Resources << " + std::string(kFont) + " >>",
         inlineImage("/Width 4 /Height 4", 16) + kText,
         {},
         false},
        {"a small inline image, then a large one",
         "",
         "",
         inlineImage("/W 4 /H 4", 16) + inlineImage("/H 30 /W 40", 1200),
         {},
         true},
        {"a large inline image in a form",
         "",
         "/Resources << /XObject << /Fm 5 0 R >> >>",
         "/Fm Do\n",
         {form("", inlineImage("/W 40 /H 30", 1200))},
         true},
        {"a tiling pattern of a large image",
         "",
         "/Resources << /Pattern << /P1 5 0 R >> >>",
         "/Pattern cs /P1 scn 0 0 200 200 re f\n",
         {stream("/Type /Pattern /PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 100 100] /XStep 100 /YStep "
                 "100 /Resources << /XObject << /Im 6 0 R >> >>",
                 drawIm),
          grayImage(40, 30)},
         true},
        {"a soft mask of a large image",
         "",
         "/Resources << /ExtGState << /GS1 << /SMask << /S /Luminosity /G 5 0 R >> >> >> >>",
         "/GS1 gs 0 0 200 200 re f\n",
         {stream("/Type /XObject /Subtype /Form /BBox [0 0 200 200] /Group << /S /Transparency /CS /DeviceGray >> "
                 "/Resources << /XObject << /Im 6 0 R >> >>",
                 drawIm),
          grayImage(40, 30)},
         true},
    };
}

TEST(ImagePrecheck, TellsFromThePagesResourcesAndContentBytes)
{
    // Skips rather than fails when the library or the call is missing.
    if (!apiLoaded())
        GTEST_SKIP() << "the library lacks the call";
    for (const Case& c : cases()) {
        Document document(madePdf(c.treeKeys, c.pageKeys, c.content, c.objects));
        ASSERT_NE(document.handle(), nullptr) << c.what;
        // The call returns 1 for "may" and 0 for "cannot", checked against each case's
        // expectation.
        EXPECT_EQ(api().mayDrawImage(document.handle(), 0, kMinPixels, kMinPixels), c.may ? 1 : 0) << c.what;
        // Where the page draws an image at all, running it finds one, which the smallest size then admits.
        if (document.imagesDrawn(0) > 0) {
            // A size of 1 by 1 admits every image, so any page that really draws one must be
            // called "may".
            EXPECT_EQ(api().mayDrawImage(document.handle(), 0, 1, 1), 1) << c.what;
        }
    }
}

TEST(ImagePrecheck, APageBeyondTheDocumentMay)
{
    if (!apiLoaded())
        GTEST_SKIP() << "the library lacks the call";
    Document document(madePdf("", "", kText, {}));
    ASSERT_NE(document.handle(), nullptr);
    // Beyond the last page, at a negative index or with no document, the call answers "may" rather
    // than claiming no image.
    EXPECT_EQ(api().mayDrawImage(document.handle(), 1, kMinPixels, kMinPixels), 1);
    EXPECT_EQ(api().mayDrawImage(document.handle(), -1, kMinPixels, kMinPixels), 1);
    EXPECT_EQ(api().mayDrawImage(nullptr, 0, kMinPixels, kMinPixels), 1);
}

// Over real files: a page said to draw no image of any size has none when it runs.
TEST(ImagePrecheck, APageSaidToDrawNoImageHasNone)
{
    if (!apiLoaded())
        GTEST_SKIP() << "the library lacks the call";
    // Guards against the test passing with no fixtures found or every page answered "may".
    int pagesChecked = 0;
    for (const char* folder : {QUILLORY_FIXTURE_DIR, QUILLORY_MADE_FIXTURE_DIR}) {
        for (const auto& entry : fs::recursive_directory_iterator(folder)) {
            // Only files with the .pdf extension are read.
            if (entry.path().extension() != ".pdf")
                continue;
            std::ifstream in(entry.path(), std::ios::binary);
            Document document(std::string(std::istreambuf_iterator<char>(in), {}));
            // Files the library cannot open are passed over, not failed.
            if (!document.handle())
                continue;
            for (int i = 0, n = api().getPageCount(document.handle()); i < n; ++i) {
                // Only pages said to draw no image of any size are run, since only that answer is
                // a promise.
                if (api().mayDrawImage(document.handle(), i, 1, 1) != 0)
                    continue;
                // The report gives the page as one-based.
                EXPECT_EQ(document.imagesDrawn(i), 0) << entry.path() << " page " << i + 1;
                ++pagesChecked;
            }
        }
    }
    // At least one page across both folders must have been checked.
    EXPECT_GT(pagesChecked, 0);
}

} // namespace
