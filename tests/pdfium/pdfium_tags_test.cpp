// Tests of the outline, the structure tree and the marked content of the stand-in libpdfium.so through PDFium's C
// API, loaded with dlopen as the program loads it, on a page WeasyPrint tagged and on a page whose tags and outline
// lead back to themselves. The expectations are those of the real PDFium.

#include "pdfium/fpdf_api.h"

#include <cstring>
#include <dlfcn.h>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// These tests bind PDFium's C functions once, through dlopen, into a table of function pointers,
// and then read PDFs through that table. They read the outline of a document and the structure
// tree of its first page, and for each character they find the marked content its page object is
// drawn in. Page owns a file's bytes and its PDFium handles. outline and treeOf walk their graphs
// with a seen set, so items that lead back to themselves end the walk instead of repeating it.
// textByType joins each character, through the innermost MCID of its text object, to the element
// that listed that MCID, and groups the page's text by element type so the tests can compare it
// with known strings.
struct Api
{
    decltype(&FPDF_InitLibrary) initLibrary;
    decltype(&FPDF_LoadMemDocument64) loadMemDocument64;
    decltype(&FPDF_CloseDocument) closeDocument;
    decltype(&FPDF_LoadPage) loadPage;
    decltype(&FPDF_ClosePage) closePage;
    decltype(&FPDFText_LoadPage) textLoadPage;
    decltype(&FPDFText_ClosePage) textClosePage;
    decltype(&FPDFText_CountChars) countChars;
    decltype(&FPDFText_GetUnicode) getUnicode;
    decltype(&FPDFText_IsGenerated) isGenerated;
    decltype(&FPDFPage_CountObjects) countObjects;
    decltype(&FPDFPage_GetObject) getObject;
    decltype(&FPDFBookmark_GetFirstChild) firstChild;
    decltype(&FPDFBookmark_GetNextSibling) nextSibling;
    decltype(&FPDFBookmark_GetTitle) title;
    decltype(&FPDFBookmark_GetDest) dest;
    decltype(&FPDFDest_GetDestPageIndex) destPage;
    decltype(&FPDFDest_GetLocationInPage) destLocation;
    decltype(&FPDF_StructTree_GetForPage) treeForPage;
    decltype(&FPDF_StructTree_Close) treeClose;
    decltype(&FPDF_StructTree_CountChildren) treeCount;
    decltype(&FPDF_StructTree_GetChildAtIndex) treeChild;
    decltype(&FPDF_StructElement_GetType) type;
    decltype(&FPDF_StructElement_GetAltText) altText;
    decltype(&FPDF_StructElement_GetActualText) actualText;
    decltype(&FPDF_StructElement_CountChildren) count;
    decltype(&FPDF_StructElement_GetChildAtIndex) child;
    decltype(&FPDF_StructElement_GetChildMarkedContentID) childMcid;
    decltype(&FPDF_StructElement_GetParent) parent;
    decltype(&FPDF_StructElement_GetMarkedContentID) mcid;
    decltype(&FPDF_StructElement_GetMarkedContentIdCount) mcidCount;
    decltype(&FPDF_StructElement_GetMarkedContentIdAtIndex) mcidAt;
    decltype(&FPDFText_GetTextObject) textObject;
    decltype(&FPDFPageObj_GetMarkedContentID) objectMcid;
    decltype(&FPDFPageObj_CountMarks) countMarks;
    decltype(&FPDFPageObj_GetMark) mark;
    decltype(&FPDFPageObjMark_GetName) markName;
    decltype(&FPDFPageObjMark_GetParamIntValue) markInt;
};

// ASSERT_NE inside a void function only returns from this call, so the remaining symbols are still
// looked up; a missing one stays null and the test is marked failed.
template <typename F> void resolve(void* library, const char* name, F& function)
{
    function = reinterpret_cast<F>(dlsym(library, name));
    ASSERT_NE(function, nullptr) << name;
}

// The function-local static is built once, on the first call, and every later call returns the
// same table. The handle is kept nowhere and never passed to dlclose, so the pointers stay valid
// for the whole process.
const Api& api()
{
    static Api instance = [] {
        Api a{};
        // RTLD_NOW binds all of the library's undefined symbols at load time, so a bad build fails
        // here with dlerror's message. RTLD_LOCAL keeps its symbols out of the global namespace.
        void* library = dlopen(PDFIUM_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
        EXPECT_NE(library, nullptr) << dlerror();
        // If the load fails, the table is returned with every pointer null after the failure is
        // recorded.
        if (!library)
            return a;
        resolve(library, "FPDF_InitLibrary", a.initLibrary);
        resolve(library, "FPDF_LoadMemDocument64", a.loadMemDocument64);
        resolve(library, "FPDF_CloseDocument", a.closeDocument);
        resolve(library, "FPDF_LoadPage", a.loadPage);
        resolve(library, "FPDF_ClosePage", a.closePage);
        resolve(library, "FPDFText_LoadPage", a.textLoadPage);
        resolve(library, "FPDFText_ClosePage", a.textClosePage);
        resolve(library, "FPDFText_CountChars", a.countChars);
        resolve(library, "FPDFText_GetUnicode", a.getUnicode);
        resolve(library, "FPDFText_IsGenerated", a.isGenerated);
        resolve(library, "FPDFPage_CountObjects", a.countObjects);
        resolve(library, "FPDFPage_GetObject", a.getObject);
        resolve(library, "FPDFBookmark_GetFirstChild", a.firstChild);
        resolve(library, "FPDFBookmark_GetNextSibling", a.nextSibling);
        resolve(library, "FPDFBookmark_GetTitle", a.title);
        resolve(library, "FPDFBookmark_GetDest", a.dest);
        resolve(library, "FPDFDest_GetDestPageIndex", a.destPage);
        resolve(library, "FPDFDest_GetLocationInPage", a.destLocation);
        resolve(library, "FPDF_StructTree_GetForPage", a.treeForPage);
        resolve(library, "FPDF_StructTree_Close", a.treeClose);
        resolve(library, "FPDF_StructTree_CountChildren", a.treeCount);
        resolve(library, "FPDF_StructTree_GetChildAtIndex", a.treeChild);
        resolve(library, "FPDF_StructElement_GetType", a.type);
        resolve(library, "FPDF_StructElement_GetAltText", a.altText);
        resolve(library, "FPDF_StructElement_GetActualText", a.actualText);
        resolve(library, "FPDF_StructElement_CountChildren", a.count);
        resolve(library, "FPDF_StructElement_GetChildAtIndex", a.child);
        resolve(library, "FPDF_StructElement_GetChildMarkedContentID", a.childMcid);
        resolve(library, "FPDF_StructElement_GetParent", a.parent);
        resolve(library, "FPDF_StructElement_GetMarkedContentID", a.mcid);
        resolve(library, "FPDF_StructElement_GetMarkedContentIdCount", a.mcidCount);
        resolve(library, "FPDF_StructElement_GetMarkedContentIdAtIndex", a.mcidAt);
        resolve(library, "FPDFText_GetTextObject", a.textObject);
        resolve(library, "FPDFPageObj_GetMarkedContentID", a.objectMcid);
        resolve(library, "FPDFPageObj_CountMarks", a.countMarks);
        resolve(library, "FPDFPageObj_GetMark", a.mark);
        resolve(library, "FPDFPageObjMark_GetName", a.markName);
        resolve(library, "FPDFPageObjMark_GetParamIntValue", a.markInt);
        // The library is initialised once, after all symbols are bound and before any document can
        // be loaded, since every caller reaches PDFium through this table.
        if (a.initLibrary)
            a.initLibrary();
        return a;
    }();
    return instance;
}

// A document of the fixtures, its first page and that page's text page, closed in the order PDFium needs.
class Page
{
public:
    // The bytes are held in m_data because PDFium reads a memory document from the caller's buffer
    // for as long as the document is open. The destructor body runs before members are destroyed,
    // so the buffer still exists when closeDocument is called.
    explicit Page(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        m_data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        document = api().loadMemDocument64(m_data.data(), m_data.size(), nullptr);
        EXPECT_NE(document, nullptr) << path;
        // Without a document no page is requested, and the page stays null.
        page = document ? api().loadPage(document, 0) : nullptr;
        EXPECT_NE(page, nullptr) << path;
    }
    // Handles are released in reverse order of creation: the text page, then the page it was built
    // from, then the document. Each one is skipped if it was never opened.
    ~Page()
    {
        if (text)
            api().textClosePage(text);
        if (page)
            api().closePage(page);
        if (document)
            api().closeDocument(document);
    }
    // The text page is built on the first call and cached, so repeated calls share one handle, and
    // the destructor closes it.
    FPDF_TEXTPAGE textPage()
    {
        if (!text)
            text = api().textLoadPage(page);
        return text;
    }
    FPDF_DOCUMENT document = nullptr;
    FPDF_PAGE page = nullptr;
    FPDF_TEXTPAGE text = nullptr;

private:
    std::string m_data;
};

// QUILLORY_MADE_DIR comes from the build and names the directory of the generated PDFs.
std::string made(const char* name)
{
    return std::string(QUILLORY_MADE_DIR) + "/" + name;
}

// A UTF-16LE string of the API, as UTF-8 for the ASCII it holds in these files.
template <typename Getter> std::string stringOf(Getter get)
{
    const unsigned long length = get(nullptr, 0);
    std::vector<unsigned char> bytes(length);
    if (length == 0 || get(bytes.data(), length) != length)
        return "<none>";
    std::string text;
    for (size_t i = 0; i + 3 < length; i += 2)
        text += static_cast<char>(bytes[i]);
    return text;
}

std::string typeOf(FPDF_STRUCTELEMENT element)
{
    return stringOf([&](void* b, unsigned long n) { return api().type(element, b, n); });
}

// page stays -1 and every flag stays false when an item has no destination. y is meaningful only
// when hasY is set.
struct Bookmark
{
    std::string title;
    int depth;
    int page;
    bool hasLocation;
    bool hasX, hasY, hasZoom;
    float y;
};

// The outline in reading order; an item met before is not followed again, as the API leaves loops to its caller.
std::vector<Bookmark> outline(FPDF_DOCUMENT document)
{
    std::vector<Bookmark> items;
    std::set<FPDF_BOOKMARK> seen;
    std::vector<std::pair<FPDF_BOOKMARK, int>> pending;
    // Siblings are gathered until the chain ends or reaches an item already in seen. An item is
    // marked when it is found, so one listed under two parents is read only under the first. The
    // siblings are pushed in reverse so that pending.back() yields the first one, which gives a
    // depth-first walk in reading order.
    auto pushChildren = [&](FPDF_BOOKMARK parent, int depth) {
        std::vector<std::pair<FPDF_BOOKMARK, int>> children;
        for (FPDF_BOOKMARK b = api().firstChild(document, parent); b && seen.insert(b).second;
             b = api().nextSibling(document, b))
            children.emplace_back(b, depth);
        pending.insert(pending.end(), children.rbegin(), children.rend());
    };
    // A null parent asks for the top-level items, which have depth 1.
    pushChildren(nullptr, 1);
    while (!pending.empty()) {
        auto [b, depth] = pending.back();
        pending.pop_back();
        Bookmark item{stringOf([&](void* buf, unsigned long n) { return api().title(b, buf, n); }),
                      depth,
                      -1,
                      false,
                      false,
                      false,
                      false,
                      0};
        // destLocation returns whether a location could be read at all; the three flags tell which
        // of x, y and zoom it holds.
        if (FPDF_DEST dest = api().dest(document, b)) {
            item.page = api().destPage(document, dest);
            FPDF_BOOL hasX = 0, hasY = 0, hasZoom = 0;
            FS_FLOAT x = 0, y = 0, zoom = 0;
            item.hasLocation = api().destLocation(dest, &hasX, &hasY, &hasZoom, &x, &y, &zoom);
            item.hasX = hasX;
            item.hasY = hasY;
            item.hasZoom = hasZoom;
            item.y = y;
        }
        items.push_back(item);
        pushChildren(b, depth + 1);
    }
    return items;
}

// Each heading sits one level below the last, so the depths run 1, 2, 3. PDF page space has y
// growing upward, so a heading lower on the page has a smaller y.
TEST(PdfiumOutline, GivesTitlesDepthsPagesAndPlaces)
{
    Page tagged(made("tagged-weasyprint.pdf"));
    const auto items = outline(tagged.document);
    ASSERT_EQ(items.size(), 3u);
    const char* titles[] = {"Growing Herbs", "Choosing a Pot", "Soil Mix"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(items[i].title, titles[i]);
        EXPECT_EQ(items[i].depth, i + 1);
        EXPECT_EQ(items[i].page, 0);
        EXPECT_TRUE(items[i].hasY);
        // The headings stand in reading order down the page.
        if (i > 0) {
            EXPECT_LT(items[i].y, items[i - 1].y);
        }
    }
}

TEST(PdfiumOutline, ItemsThatLeadBackEndAtTheCallersGuard)
{
    Page looping(made("tags-looping.pdf"));
    const auto items = outline(looping.document);
    ASSERT_EQ(items.size(), 3u);
    struct Expected
    {
        const char* title;
        int depth;
        bool hasLocation, hasX, hasY, hasZoom;
        float y;
    };
    // An XYZ destination with a zoom of 0, a FitH one, and an XYZ one of a GoTo action with nulls; a line break of
    // a title reads as a space.
    const Expected expected[] = {{"First", 1, true, true, true, false, 700},
                                 {"Second", 1, false, false, false, false, 0},
                                 {"Child line", 2, true, false, true, false, 640}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(expected[i].title);
        EXPECT_EQ(items[i].title, expected[i].title);
        EXPECT_EQ(items[i].depth, expected[i].depth);
        EXPECT_EQ(items[i].page, 0);
        EXPECT_EQ(items[i].hasLocation, expected[i].hasLocation);
        EXPECT_EQ(items[i].hasX, expected[i].hasX);
        EXPECT_EQ(items[i].hasY, expected[i].hasY);
        EXPECT_EQ(items[i].hasZoom, expected[i].hasZoom);
        // y is compared only where the destination gives one; otherwise its value is not part of
        // what the API promises.
        if (expected[i].hasY) {
            EXPECT_FLOAT_EQ(items[i].y, expected[i].y);
        }
    }
}

// A file with no tags has no top outline item and no tree for the page, and no text object carries
// an MCID or a mark.
TEST(PdfiumTags, UntaggedFileHasNoTreeNoOutlineAndNoMarks)
{
    Page plain(std::string(QUILLORY_FIXTURE_DIR) + "/pdfium/hello_world.pdf");
    EXPECT_EQ(api().firstChild(plain.document, nullptr), nullptr);
    EXPECT_EQ(api().treeForPage(plain.page), nullptr);
    FPDF_TEXTPAGE text = plain.textPage();
    ASSERT_GT(api().countChars(text), 0);
    for (int i = 0; i < api().countChars(text); ++i) {
        FPDF_PAGEOBJECT object = api().textObject(text, i);
        // A character the text page adds itself has no text object, and every drawn character has
        // one; the equality holds in both directions.
        EXPECT_EQ(object == nullptr, api().isGenerated(text, i) == 1) << i;
        if (object) {
            EXPECT_EQ(api().objectMcid(object), -1);
            EXPECT_EQ(api().countMarks(object), 0);
        }
    }
    // An index outside [0, count) gives no object at either end.
    EXPECT_EQ(api().textObject(text, -1), nullptr);
    EXPECT_EQ(api().textObject(text, api().countChars(text)), nullptr);
}

// The elements of a page's tree, and the element each marked-content number of the page belongs to.
struct Tree
{
    // emplace keeps the first element that lists an MCID, so a number listed twice stays with the
    // element reached first in the walk.
    std::map<int, FPDF_STRUCTELEMENT> byMcid;
    std::vector<FPDF_STRUCTELEMENT> elements;
};

// The seen set stops the recursion at an element already reached, so a child list that leads back
// to an ancestor ends the walk. Elements are recorded in preorder.
void collect(FPDF_STRUCTELEMENT element, Tree& tree, std::set<FPDF_STRUCTELEMENT>& seen)
{
    if (!seen.insert(element).second)
        return;
    tree.elements.push_back(element);
    for (int i = 0; i < api().count(element); ++i) {
        // An element child must name this element as its parent before it is walked.
        if (FPDF_STRUCTELEMENT kid = api().child(element, i)) {
            EXPECT_EQ(api().parent(kid), element);
            collect(kid, tree, seen);
        } else if (api().mcidAt(element, i) >= 0) {
            EXPECT_EQ(api().mcidAt(element, i), api().childMcid(element, i));
            tree.byMcid.emplace(api().mcidAt(element, i), element);
        }
    }
}

// One seen set is shared by all top elements, so an element reached from two tops is collected
// once. Top elements must have no parent.
Tree treeOf(FPDF_STRUCTTREE structTree)
{
    Tree tree;
    std::set<FPDF_STRUCTELEMENT> seen;
    for (int i = 0; i < api().treeCount(structTree); ++i)
        if (FPDF_STRUCTELEMENT top = api().treeChild(structTree, i)) {
            EXPECT_EQ(api().parent(top), nullptr);
            collect(top, tree, seen);
        }
    return tree;
}

// The number of the innermost marked content the object is drawn in, or -1: WeasyPrint nests the sequences of the
// elements in those of their ancestors, where the outermost number that FPDFPageObj_GetMarkedContentID gives is the
// page's first.
int innermostMcid(FPDF_PAGEOBJECT object)
{
    // Marks run from outermost to innermost, so the scan starts at the last one, and marks without
    // an integer MCID are passed over. For marks carrying MCIDs 2 and 7, in that order, i starts
    // at 1 and returns 7, where FPDFPageObj_GetMarkedContentID gives 2.
    for (int i = api().countMarks(object) - 1; i >= 0; --i) {
        int mcid = -1;
        if (api().markInt(api().mark(object, i), "MCID", &mcid))
            return mcid;
    }
    return -1;
}

// The page's text by the type of the element each character is drawn in ("-" for none), characters the text page
// added left out.
std::map<std::string, std::string> textByType(Page& page, const Tree& tree)
{
    // Characters without an object are skipped, and so are the characters the text page generates.
    // Casting the code unit to char keeps only its low byte, which is enough for the ASCII of
    // these pages.
    std::map<std::string, std::string> texts;
    FPDF_TEXTPAGE text = page.textPage();
    for (int i = 0; i < api().countChars(text); ++i) {
        FPDF_PAGEOBJECT object = api().textObject(text, i);
        if (!object)
            continue;
        const auto found = tree.byMcid.find(innermostMcid(object));
        texts[found == tree.byMcid.end() ? "-" : typeOf(found->second)] += static_cast<char>(api().getUnicode(text, i));
    }
    return texts;
}

// The tagged page has one Document root. The multiset counts repeated types, so the list items and
// table cells can be checked by their number.
TEST(PdfiumTags, CharactersOfTaggedPageBelongToTheirElements)
{
    Page tagged(made("tagged-weasyprint.pdf"));
    FPDF_STRUCTTREE structTree = api().treeForPage(tagged.page);
    ASSERT_NE(structTree, nullptr);
    EXPECT_EQ(api().treeCount(structTree), 1);
    EXPECT_EQ(typeOf(api().treeChild(structTree, 0)), "Document");
    const Tree tree = treeOf(structTree);

    std::multiset<std::string> types;
    for (FPDF_STRUCTELEMENT element : tree.elements)
        types.insert(typeOf(element));
    for (const char* type : {"H1", "H2", "H3", "L", "Table", "TR"})
        EXPECT_GT(types.count(type), 0u) << type;
    EXPECT_EQ(types.count("LI"), 2u);
    EXPECT_EQ(types.count("TH"), 2u);
    EXPECT_EQ(types.count("TD"), 4u);

    const auto texts = textByType(tagged, tree);
    const std::map<std::string, std::string> expected = {{"H1", "GrowingHerbs"},
                                                         {"H2", "ChoosingaPot"},
                                                         {"H3", "SoilMix"},
                                                         {"TH", "PartShare"},
                                                         {"TD", "CompostHalfSandThird"}};
    // Spaces are dropped before comparing, so only the letters and their order matter; "Growing
    // Herbs" is compared as "GrowingHerbs".
    for (const auto& [type, text] : expected) {
        std::string letters;
        for (char c : texts.count(type) ? texts.at(type) : std::string())
            if (c != ' ')
                letters += c;
        EXPECT_EQ(letters, text) << type;
    }
    // Paragraphs and list bodies hold more text than the checked words, so only a substring is
    // sought.
    EXPECT_NE(texts.count("P") ? texts.at("P").find("Herbs want sun") : std::string::npos, std::string::npos);
    EXPECT_NE(texts.count("LBody") ? texts.at("LBody").find("Basil") : std::string::npos, std::string::npos);
    api().treeClose(structTree);
}

TEST(PdfiumTags, TreeThatLeadsBackToItselfIsReadOnce)
{
    Page looping(made("tags-looping.pdf"));
    // The objects are handed out before the page's marks are known; they keep their places and take the marks.
    ASSERT_EQ(api().countObjects(looping.page), 3);
    const char* tags[] = {"Heading1", "Para", "Span"};
    for (int i = 0; i < 3; ++i) {
        FPDF_PAGEOBJECT object = api().getObject(looping.page, i);
        EXPECT_EQ(api().objectMcid(object), i);
        // Each object carries exactly one mark, whose tag matches the MCID given by its index;
        // asking for a second mark yields null.
        ASSERT_EQ(api().countMarks(object), 1);
        unsigned long length = 0;
        char16_t name[16] = {};
        // The buffer size is given in bytes, 32 here. The zeroed array ends the u16string at the
        // name's terminator, and each tag is widened character by character for the comparison.
        ASSERT_TRUE(api().markName(api().mark(object, 0), name, sizeof name, &length));
        EXPECT_EQ(std::u16string(name), std::u16string(tags[i], tags[i] + std::strlen(tags[i])));
        EXPECT_EQ(api().mark(object, 1), nullptr);
    }
    // A character's text object is the very handle the page hands out for that object, not a copy.
    EXPECT_EQ(api().textObject(looping.textPage(), 0), api().getObject(looping.page, 0));

    FPDF_STRUCTTREE structTree = api().treeForPage(looping.page);
    ASSERT_NE(structTree, nullptr);
    ASSERT_EQ(api().treeCount(structTree), 1);
    FPDF_STRUCTELEMENT document = api().treeChild(structTree, 0);
    EXPECT_EQ(typeOf(document), "Document");
    // The document lists no marked content of its own, so its MCID is -1.
    EXPECT_EQ(api().mcid(document), -1);
    // The heading, the section, and the document itself, which is not its own child.
    ASSERT_EQ(api().count(document), 3);
    FPDF_STRUCTELEMENT heading = api().child(document, 0);
    EXPECT_EQ(typeOf(heading), "H1");
    EXPECT_EQ(api().mcid(heading), 0);
    EXPECT_EQ(api().mcidCount(heading), 1);
    FPDF_STRUCTELEMENT sect = api().child(document, 1);
    EXPECT_EQ(typeOf(sect), "Sect");
    EXPECT_EQ(api().child(document, 2), nullptr);

    // The paragraph lists its section as its child, which it is not. The role map is taken one step, as PDFium
    // takes it: Para maps to Custom, which maps on to P.
    ASSERT_EQ(api().count(sect), 1);
    FPDF_STRUCTELEMENT para = api().child(sect, 0);
    EXPECT_EQ(typeOf(para), "Custom");
    EXPECT_EQ(api().parent(para), sect);
    EXPECT_EQ(api().mcid(para), -1);
    // The paragraph's second kid is the section listed back, not a number, so it counts but reads
    // as -1 and gives no element.
    EXPECT_EQ(api().mcidCount(para), 2);
    EXPECT_EQ(api().mcidAt(para, 0), 1);
    EXPECT_EQ(api().mcidAt(para, 1), -1);
    EXPECT_EQ(api().child(para, 1), nullptr);
    EXPECT_EQ(stringOf([&](void* b, unsigned long n) { return api().altText(para, b, n); }), "<none>");

    // The spans that are each other's parent reach no element at the top.
    const Tree tree = treeOf(structTree);
    // The walk reaches the document, the heading, the section and the paragraph.
    EXPECT_EQ(tree.elements.size(), 4u);
    // map::at throws when a type is missing, and gtest reports the exception as a failure of this
    // test. The loose text sits under the spans that cannot be reached, so it falls under "-".
    const auto texts = textByType(looping, tree);
    EXPECT_EQ(texts.at("H1"), "Title line");
    EXPECT_EQ(texts.at("Custom"), "Body words");
    EXPECT_EQ(texts.at("-"), "Loose text");
    api().treeClose(structTree);
}

} // namespace
