// The annotation, form-field and link calls of the stand-in libpdfium.so, through PDFium's C API loaded with
// dlopen, on the files tests/fixtures/made/make_annotations.py makes. The expectations are those of the real PDFium.

#include "pdfium/fpdf_api.h"

#include <dlfcn.h>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

namespace {

void* library()
{
    // Opened once; the library is initialised only when opening succeeds.
    static void* handle = [] {
        void* opened = dlopen(PDFIUM_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
        if (opened)
            reinterpret_cast<decltype(&FPDF_InitLibrary)>(dlsym(opened, "FPDF_InitLibrary"))();
        return opened;
    }();
    return handle;
}

// The library's function of that name, with the type of its public declaration.
#define PDF(name) reinterpret_cast<decltype(&name)>(symbol(#name))

// A missing name fails the current test without stopping it, and null comes back.
void* symbol(const char* name)
{
    // library() returns the same cached handle on each call.
    void* found = library() ? dlsym(library(), name) : nullptr;
    if (!found)
        ADD_FAILURE() << "missing " << name;
    return found;
}

// UTF-16LE with a NUL, as the library hands out strings, as UTF-8.
std::string narrow(const std::vector<FPDF_WCHAR>& units)
{
    // Each code unit is encoded on its own as one to three UTF-8 bytes, so 0xE9 becomes 0xC3 0xA9;
    // conversion stops at the first NUL.
    std::string text;
    for (FPDF_WCHAR unit : units) {
        if (unit == 0)
            break;
        if (unit < 0x80)
            text += char(unit);
        else if (unit < 0x800)
            text += {char(0xC0 | (unit >> 6)), char(0x80 | (unit & 0x3F))};
        else
            text += {char(0xE0 | (unit >> 12)), char(0x80 | ((unit >> 6) & 0x3F)), char(0x80 | (unit & 0x3F))};
    }
    return text;
}

template <typename Read> std::string wide(Read read)
{
    // A first call with no buffer gives the size in bytes, terminator included.
    const unsigned long size = read(nullptr, 0);
    if (size < 2)
        return "<none>";
    // Half the byte size in 16-bit units; the second call must report the same size it did the
    // first time.
    std::vector<FPDF_WCHAR> buffer(size / 2);
    EXPECT_EQ(read(buffer.data(), size), size);
    return narrow(buffer);
}

// An open document of the made files, its first page and its form.
class Made
{
public:
    // Loads the bytes, then the document, its first page and a form environment, and finally tells
    // the form of the loaded page; each step runs only when the one before it succeeded.
    explicit Made(const std::string& name)
    {
        std::ifstream file(std::string(QUILLORY_MADE_DIR) + "/" + name, std::ios::binary);
        m_bytes.assign(std::istreambuf_iterator<char>(file), {});
        document = PDF(FPDF_LoadMemDocument64)(m_bytes.data(), m_bytes.size(), nullptr);
        if (document)
            page = PDF(FPDF_LoadPage)(document, 0);
        // The form environment is given this structure with its version field set and every other
        // field zeroed.
        m_info.version = 1;
        if (document)
            form = PDF(FPDFDOC_InitFormFillEnvironment)(document, &m_info);
        if (form && page)
            PDF(FORM_OnAfterLoadPage)(page, form);
    }
    // Undoes the constructor in reverse order: the form lets go of the page before its environment
    // ends, then the page and the document close.
    ~Made()
    {
        if (form && page)
            PDF(FORM_OnBeforeClosePage)(page, form);
        if (form)
            PDF(FPDFDOC_ExitFormFillEnvironment)(form);
        if (page)
            PDF(FPDF_ClosePage)(page);
        if (document)
            PDF(FPDF_CloseDocument)(document);
    }

    // Each handle stays null when its step failed, so tests can assert on them.
    FPDF_DOCUMENT document = nullptr;
    FPDF_PAGE page = nullptr;
    FPDF_FORMHANDLE form = nullptr;

private:
    // The document reads from these bytes, so they must live as long as it does.
    std::vector<char> m_bytes;
    // A member, so the structure given to the form environment by address stays alive for as long
    // as the environment.
    FPDF_FORMFILLINFO m_info{};
};

// What the field calls say of each widget of a page, in the page's order: "name type value [checked export]".
std::vector<std::string> fieldsOf(const Made& made)
{
    std::vector<std::string> fields;
    for (int i = 0, n = PDF(FPDFPage_GetAnnotCount)(made.page); i < n; ++i) {
        FPDF_ANNOTATION annot = PDF(FPDFPage_GetAnnot)(made.page, i);
        // Every annotation on a form page is expected to be a widget.
        EXPECT_EQ(PDF(FPDFAnnot_GetSubtype)(annot), FPDF_ANNOT_WIDGET);
        // Adapts any call that takes the form, the annotation, a buffer and its size to the
        // two-call pattern of wide.
        const auto field = [&](auto call) {
            return wide([&](FPDF_WCHAR* b, unsigned long s) { return call(made.form, annot, b, s); });
        };
        const int type = PDF(FPDFAnnot_GetFormFieldType)(made.form, annot);
        std::string line = field(PDF(FPDFAnnot_GetFormFieldName)) + " " + std::to_string(type) + " "
            + field(PDF(FPDFAnnot_GetFormFieldValue));
        // Check boxes and radio buttons add their on or off state and the value they export when
        // on.
        if (type == FPDF_FORMFIELD_CHECKBOX || type == FPDF_FORMFIELD_RADIOBUTTON)
            line += std::string(PDF(FPDFAnnot_IsChecked)(made.form, annot) ? " on " : " off ")
                + field(PDF(FPDFAnnot_GetFormFieldExportValue));
        // List and combo fields add the label of each selected option, each marked with "+".
        for (int o = 0, options = PDF(FPDFAnnot_GetOptionCount)(made.form, annot); o < options; ++o) {
            if (PDF(FPDFAnnot_IsOptionSelected)(made.form, annot, o))
                line += " +" + wide([&](FPDF_WCHAR* b, unsigned long s) {
                            return PDF(FPDFAnnot_GetOptionLabel)(made.form, annot, o, b, s);
                        });
        }
        fields.push_back(line);
        // Each annotation handle is closed once its line is built.
        PDF(FPDFPage_CloseAnnot)(annot);
    }
    return fields;
}

TEST(PdfiumAnnotations, FormFieldsGiveTheirValuesWithAndWithoutAppearances)
{
    // The values of a form filled in, by their field names, the same whether the reader is left to draw the values
    // or not; a button gives the value it has when on, on or off.
    const std::vector<std::string> expected = {
        "name 6 Ada Lovelace",
        "street 6 12 Analytical Row",
        "city 6 Marylebone",
        "phone 6 0207 946 0018",
        "email 6 ada@example.org",
        "since 6 1843",
        "remarks 6 Prefers the evening lectures.\nBrings her own notes.",
        "newsletter 2 Yes on Yes",
        "dinner 2 Off off Yes",
        "share 2 Yes on Yes",
        "section 3 Engineering off Mathematics",
        "section 3 Engineering on Engineering",
        "section 3 Engineering off Poetry",
        "interests 5 Engines +Engines +Music",
        "level 4 Fellow +Fellow",
    };
    // Both files must give the same lines.
    for (const char* file : {"filled-form.pdf", "filled-form-bare.pdf"}) {
        SCOPED_TRACE(file);
        Made made(file);
        ASSERT_NE(made.form, nullptr);
        EXPECT_EQ(PDF(FPDF_GetFormType)(made.document), FORMTYPE_ACRO_FORM);
        EXPECT_EQ(fieldsOf(made), expected);
    }
}

std::string boundedText(FPDF_TEXTPAGE textPage, const FS_RECTF& box)
{
    const int units = PDF(FPDFText_GetBoundedText)(textPage, box.left, box.top, box.right, box.bottom, nullptr, 0);
    // One unit more than the count, zero-filled, so narrow finds a NUL after the text.
    std::vector<unsigned short> buffer(size_t(units) + 1, 0);
    EXPECT_EQ(PDF(FPDFText_GetBoundedText)(textPage, box.left, box.top, box.right, box.bottom, buffer.data(), units),
              units);
    // Copies the units into FPDF_WCHAR so narrow can read them.
    return narrow(std::vector<FPDF_WCHAR>(buffer.begin(), buffer.end()));
}

TEST(PdfiumAnnotations, NotesAndMarkupsGiveTheirKindTextAuthorAndMarkedText)
{
    Made made("notes-and-links.pdf");
    ASSERT_NE(made.page, nullptr);
    EXPECT_EQ(PDF(FPDF_GetFormType)(made.document), FORMTYPE_NONE);
    FPDF_TEXTPAGE textPage = PDF(FPDFText_LoadPage)(made.page);
    struct Expected
    {
        int subtype;
        std::string contents;
        std::string author;
        std::string marked;
    };
    const std::vector<Expected> expected = {
        {FPDF_ANNOT_TEXT, "Check the depth again in May.", "R. Diver", ""},
        {FPDF_ANNOT_FREETEXT, "Approved by the board on 4 April.", "", ""},
        {FPDF_ANNOT_HIGHLIGHT, "Both were found near the pier.", "M. Keeper", "drifted from their places"},
        {FPDF_ANNOT_HIGHLIGHT, "northern channel", "", "northern channel"},
        {FPDF_ANNOT_UNDERLINE, "", "", "harbour master"},
        {FPDF_ANNOT_STRIKEOUT, "", "", "for all to see"},
        {FPDF_ANNOT_LINK, "", "", ""},
        {FPDF_ANNOT_LINK, "", "", ""},
        {FPDF_ANNOT_LINK, "", "", ""},
        {FPDF_ANNOT_LINK, "", "", ""},
        {FPDF_ANNOT_TEXT, "Done: 4.2 metres.", "R. Diver", ""},
    };
    // The count must match exactly, and the index one past the end must give no annotation.
    ASSERT_EQ(PDF(FPDFPage_GetAnnotCount)(made.page), int(expected.size()));
    EXPECT_EQ(PDF(FPDFPage_GetAnnot)(made.page, int(expected.size())), nullptr);
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        FPDF_ANNOTATION annot = PDF(FPDFPage_GetAnnot)(made.page, int(i));
        ASSERT_NE(annot, nullptr);
        EXPECT_EQ(PDF(FPDFAnnot_GetSubtype)(annot), expected[i].subtype);
        const auto value = [&](const char* key) {
            const std::string text =
                wide([&](FPDF_WCHAR* b, unsigned long s) { return PDF(FPDFAnnot_GetStringValue)(annot, key, b, s); });
            // A missing key reads as an empty string, so "missing" and "empty" compare the same
            // here.
            return text == "<none>" ? std::string() : text;
        };
        EXPECT_EQ(value("Contents"), expected[i].contents);
        EXPECT_EQ(value("T"), expected[i].author);
        FS_RECTF rect{};
        EXPECT_TRUE(PDF(FPDFAnnot_GetRect)(annot, &rect));
        EXPECT_LT(rect.left, rect.right);
        EXPECT_LT(rect.bottom, rect.top);
        const size_t quads = PDF(FPDFAnnot_CountAttachmentPoints)(annot);
        // Only markups that mark text have a quad, and then exactly one.
        EXPECT_EQ(quads, expected[i].marked.empty() ? 0u : 1u);
        FS_QUADPOINTSF quad{};
        if (quads == 1) {
            ASSERT_TRUE(PDF(FPDFAnnot_GetAttachmentPoints)(annot, 0, &quad));
            // The box takes its left from the third corner, its top from the first, its right from
            // the second and its bottom from the third, as the rectangle the text call expects.
            EXPECT_EQ(boundedText(textPage, {quad.x3, quad.y1, quad.x2, quad.y3}), expected[i].marked);
        }
        // An index equal to the count is refused.
        EXPECT_FALSE(PDF(FPDFAnnot_GetAttachmentPoints)(annot, quads, &quad));
        EXPECT_EQ(PDF(FPDFAnnot_GetLink)(annot) != nullptr, expected[i].subtype == FPDF_ANNOT_LINK);
        // A note is no field.
        EXPECT_EQ(PDF(FPDFAnnot_GetFormFieldType)(made.form, annot), -1);
        PDF(FPDFPage_CloseAnnot)(annot);
    }
    PDF(FPDFText_ClosePage)(textPage);
}

TEST(PdfiumAnnotations, LinksGiveTheirAddressesAndDestinations)
{
    Made made("notes-and-links.pdf");
    struct Expected
    {
        unsigned long action;
        std::string uri;
        int page;
        std::string words;
    };
    const std::vector<Expected> expected = {
        {PDFACTION_URI, "https://example.org/ferries", -1, "project website"},
        {PDFACTION_URI, "https://example.org/harbour", -1, "https://example.org/harbour"},
        {PDFACTION_URI, "mailto:master@example.org", -1, "harbour master"},
        {PDFACTION_UNSUPPORTED, "", 1, "page 2"},
    };
    FPDF_TEXTPAGE textPage = PDF(FPDFText_LoadPage)(made.page);
    // The cursor moves forward with each call, so the links come back in order.
    int position = 0;
    FPDF_LINK link = nullptr;
    for (const Expected& wanted : expected) {
        SCOPED_TRACE(wanted.words);
        ASSERT_TRUE(PDF(FPDFLink_Enumerate)(made.page, &position, &link));
        FS_RECTF rect{};
        ASSERT_TRUE(PDF(FPDFLink_GetAnnotRect)(link, &rect));
        EXPECT_EQ(boundedText(textPage, rect), wanted.words);
        EXPECT_EQ(PDF(FPDFLink_CountQuadPoints)(link), 0);
        FPDF_ACTION action = PDF(FPDFLink_GetAction)(link);
        // A link with no action is compared as unsupported, as a link to a page within the
        // document is expected to be.
        EXPECT_EQ(action ? PDF(FPDFAction_GetType)(action) : PDFACTION_UNSUPPORTED, wanted.action);
        std::string uri;
        if (action) {
            // The size counts the path's terminating NUL, which the resize afterwards drops.
            const unsigned long size = PDF(FPDFAction_GetURIPath)(made.document, action, nullptr, 0);
            uri.resize(size);
            EXPECT_EQ(PDF(FPDFAction_GetURIPath)(made.document, action, uri.data(), size), size);
            uri.resize(size ? size - 1 : 0);
        }
        EXPECT_EQ(uri, wanted.uri);
        // Only links that go to a page have a destination.
        EXPECT_EQ(PDF(FPDFLink_GetDest)(made.document, link) != nullptr, wanted.page >= 0);
    }
    // After the four expected links, enumeration reports no more.
    EXPECT_FALSE(PDF(FPDFLink_Enumerate)(made.page, &position, &link));
    PDF(FPDFText_ClosePage)(textPage);
}

TEST(PdfiumAnnotations, FormTypesAndHostileNotes)
{
    // The temporary document is closed at the end of this statement.
    EXPECT_EQ(PDF(FPDF_GetFormType)(Made("xfa-only.pdf").document), FORMTYPE_XFA_FULL);
    // A megabyte of note is handed out whole, as its length says.
    Made made("long-note.pdf");
    FPDF_ANNOTATION note = PDF(FPDFPage_GetAnnot)(made.page, 0);
    const unsigned long size = PDF(FPDFAnnot_GetStringValue)(note, "Contents", nullptr, 0);
    // More than two million bytes, so the note holds over a million UTF-16 units.
    EXPECT_GT(size, 2000000u);
    std::vector<FPDF_WCHAR> text(size / 2);
    // A buffer too small is left as it is.
    EXPECT_EQ(PDF(FPDFAnnot_GetStringValue)(note, "Contents", text.data(), 4), size);
    EXPECT_EQ(text[0], 0);
    EXPECT_EQ(PDF(FPDFAnnot_GetStringValue)(note, "Contents", text.data(), size), size);
    EXPECT_EQ(narrow(text).substr(0, 5), "Start");
    // The last unit is the terminator.
    EXPECT_EQ(text.back(), 0);
    PDF(FPDFPage_CloseAnnot)(note);
    // Null handles are refused.
    EXPECT_EQ(PDF(FPDFPage_GetAnnotCount)(nullptr), -1);
    EXPECT_EQ(PDF(FPDFAnnot_GetSubtype)(nullptr), FPDF_ANNOT_UNKNOWN);
    EXPECT_EQ(PDF(FPDFAnnot_GetFormFieldValue)(nullptr, nullptr, nullptr, 0), 0u);
    EXPECT_EQ(PDF(FPDFLink_GetAction)(nullptr), nullptr);
}

} // namespace
