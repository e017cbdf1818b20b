// The readers of outlines and tags on the made tagged files, a file without either, a file whose tags and outline
// lead back to themselves, and R's manuals, whose outlines MuPDF's own tool lists beside.

#include "extract/pdf/PdfDocument.h"
#include "support/Fixtures.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

// Every PdfDocument here loads the PDFium library whose path the build gives through
// PDFIUM_LIBRARY.
const QString kLibrary = QStringLiteral(PDFIUM_LIBRARY);

// The element of the first character of `word` on the current page, or null.
const TagElement* elementOfWord(PdfDocument& document, const PageTags& tags, const QString& word)
{
    // Takes the word's first occurrence in the page text, so a word that also appears earlier
    // would find the earlier one; a miss is recorded but the helper still goes on.
    const int at = document.currentPageText().indexOf(word);
    EXPECT_GE(at, 0) << word.toStdString();
    // elementAt maps an index into the page text to the element its character belongs to, and
    // gives null where it belongs to none, as the untagged file and the word "Loose" show.
    return tags.elementAt(at);
}

int indexOf(const PageTags& tags, const TagElement* element)
{
    // Pointer arithmetic on the vector's storage gives the element's position; null gives -1, so
    // two missing elements compare equal.
    return element ? static_cast<int>(element - tags.elements.data()) : -1;
}

TEST(PdfTags, OutlineGivesEachBookmarkWithItsDepthPageAndHeight)
{
    PdfDocument document(kLibrary);
    document.openFile(fixturePath("made/tagged-weasyprint.pdf"));
    const DocumentOutline outline = document.outline();
    // The file's three headings come out in reading order at depths 1, 2 and 3: depth counts from
    // 1 at the top level.
    ASSERT_EQ(outline.size(), 3u);
    const char* titles[] = {"Growing Herbs", "Choosing a Pot", "Soil Mix"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(outline[i].title, QString::fromUtf8(titles[i]));
        EXPECT_EQ(outline[i].depth, i + 1);
        EXPECT_EQ(outline[i].pageIndex, 0);
        ASSERT_TRUE(outline[i].hasY);
    }
    // A bookmark's height is its heading's, which the heading's characters show.
    const PageCharacters& characters = document.currentPageCharacters();
    const int heading = document.currentPageText().indexOf(QStringLiteral("Soil Mix"));
    ASSERT_GE(heading, 0);
    // The bookmark's y must fall between the heading's first character's bottom and one font size
    // past its top.
    EXPECT_GE(outline[2].y, characters[size_t(heading)].bottom);
    EXPECT_LE(outline[2].y, characters[size_t(heading)].top + characters[size_t(heading)].fontSize);
}

TEST(PdfTags, CharactersBelongToTheirElementsAndCellsToTheirRows)
{
    PdfDocument document(kLibrary);
    document.openFile(fixturePath("made/tagged-weasyprint.pdf"));
    const PageTags tags = document.currentPageTags();
    ASSERT_FALSE(tags.isEmpty());
    // One entry per UTF-16 unit of the page text, so an index found with indexOf can look up its
    // element directly.
    ASSERT_EQ(tags.elementOfCharacter.size(), size_t(document.currentPageText().size()));

    struct Case
    {
        const char* word;
        const char* type;
        const char* ancestors;
    };
    // Each word's innermost element type and the types of its ancestors from the root, joined by
    // slashes; the list item's words belong to LBody, not to LI, and an element's own type is
    // never in its chain.
    const Case cases[] = {
        {"Growing", "H1", "Document/NonStruct/NonStruct"},
        {"little water", "P", "Document/NonStruct/NonStruct"},
        {"Choosing", "H2", "Document/NonStruct/NonStruct"},
        {"Basil", "LBody", "Document/NonStruct/NonStruct/L/LI"},
        {"Soil", "H3", "Document/NonStruct/NonStruct"},
        {"Share", "TH", "Document/NonStruct/NonStruct/Table/TBody/TR"},
        {"Compost", "TD", "Document/NonStruct/NonStruct/Table/TBody/TR"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        const TagElement* element = elementOfWord(document, tags, QString::fromUtf8(c.word));
        ASSERT_NE(element, nullptr);
        EXPECT_EQ(element->type, QString::fromUtf8(c.type));
        EXPECT_EQ(element->ancestorTypes.join(QLatin1Char('/')), QString::fromUtf8(c.ancestors));
    }

    // The space the text sets between two words of a heading is the heading's.
    const int space = document.currentPageText().indexOf(QStringLiteral("Growing Herbs")) + 7;
    // "Growing" is 7 units long, so the offset lands on the space between the two words.
    EXPECT_EQ(tags.elementAt(space), elementOfWord(document, tags, QStringLiteral("Growing")));

    // Cells of one row share their parent; the next row is another.
    const TagElement* compost = elementOfWord(document, tags, QStringLiteral("Compost"));
    const TagElement* half = elementOfWord(document, tags, QStringLiteral("Half"));
    const TagElement* sand = elementOfWord(document, tags, QStringLiteral("Sand"));
    ASSERT_TRUE(compost && half && sand);
    // Two cells of one row are different elements yet share their parent, which is an index into
    // tags.elements rather than a pointer.
    EXPECT_NE(indexOf(tags, compost), indexOf(tags, half));
    EXPECT_EQ(compost->parent, half->parent);
    EXPECT_NE(compost->parent, sand->parent);
    EXPECT_EQ(tags.elements[size_t(compost->parent)].type, QStringLiteral("TR"));
    // Both rows' TR elements have the same parent, so the rows sit side by side under one table
    // body.
    EXPECT_EQ(tags.elements[size_t(compost->parent)].parent, tags.elements[size_t(sand->parent)].parent);
}

TEST(PdfTags, FileWithoutTagsOrOutlineGivesNeither)
{
    PdfDocument document(kLibrary);
    document.openFile(fixturePath("corpus/pdfium/hello_world.pdf"));
    EXPECT_TRUE(document.outline().empty());
    const PageTags tags = document.currentPageTags();
    EXPECT_TRUE(tags.isEmpty());
    EXPECT_EQ(tags.elementAt(0), nullptr);
    // The page has text, so the empty tags come from the file having none and not from an empty
    // page.
    EXPECT_FALSE(document.currentPageText().isEmpty());
}

TEST(PdfTags, TagsAndOutlineThatLeadBackAreReadOnce)
{
    PdfDocument document(kLibrary);
    // The fixture's outline and structure tree point back to nodes already visited; reading keeps
    // each node once, in order, and still ends.
    document.openFile(fixturePath("made/tags-looping.pdf"));
    const DocumentOutline outline = document.outline();
    ASSERT_EQ(outline.size(), 3u);
    EXPECT_EQ(outline[0].title, QStringLiteral("First"));
    EXPECT_EQ(outline[1].title, QStringLiteral("Second"));
    // A bookmark without a y keeps its place, and its child after it keeps depth 2 and y 640.
    EXPECT_FALSE(outline[1].hasY);
    EXPECT_EQ(outline[2].title, QStringLiteral("Child line"));
    EXPECT_EQ(outline[2].depth, 2);
    EXPECT_DOUBLE_EQ(outline[2].y, 640);

    const PageTags tags = document.currentPageTags();
    ASSERT_FALSE(tags.isEmpty());
    const TagElement* title = elementOfWord(document, tags, QStringLiteral("Title"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->type, QStringLiteral("H1"));
    const TagElement* body = elementOfWord(document, tags, QStringLiteral("Body"));
    ASSERT_NE(body, nullptr);
    // An unknown type keeps its own name, and its ancestors run from the root, Document then Sect.
    EXPECT_EQ(body->type, QStringLiteral("Custom"));
    EXPECT_EQ(body->ancestorTypes, QStringList({QStringLiteral("Document"), QStringLiteral("Sect")}));
    // Text outside any tagged content has no element.
    EXPECT_EQ(elementOfWord(document, tags, QStringLiteral("Loose")), nullptr);
}

struct ToolBookmark
{
    QString title;
    int depth;
    // Counts from 1, as mutool prints it, unlike PdfDocument's pageIndex.
    int page;
};

// The outline as `mutool show FILE outline` lists it: a line a bookmark, its depth in tabs, its page from 1.
std::vector<ToolBookmark> mutoolOutline(const QString& mutool, const QString& file)
{
    QProcess process;
    process.start(mutool, {QStringLiteral("show"), file, QStringLiteral("outline")});
    // Waits at most 60 seconds; whatever output came by then is still parsed, and an empty result
    // fails the caller's assertion.
    process.waitForFinished(60000);
    std::vector<ToolBookmark> bookmarks;
    // A line starts with |, + or -, then tabs whose count is the depth, the quoted title, a tab
    // and #page=N; lines of any other shape are skipped.
    static const QRegularExpression line(QStringLiteral("^[|+-](\\t+)\"(.*)\"\\t#page=(\\d+)"));
    for (const QString& text : QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        const auto match = line.match(text);
        if (match.hasMatch())
            bookmarks.push_back({match.captured(2), int(match.captured(1).size()), match.captured(3).toInt()});
    }
    return bookmarks;
}

TEST(PdfTags, OutlinesOfRManualsAreTheBookmarksMuPdfLists)
{
    const QString folder = QStringLiteral("/usr/share/R/doc/manual");
    const QString mutool = QStandardPaths::findExecutable(QStringLiteral("mutool"));
    // Runs only where R's PDF manuals sit in this folder and mutool is on the PATH; anywhere else
    // the test is skipped, not failed.
    if (!QFileInfo(folder).isDir() || mutool.isEmpty())
        GTEST_SKIP() << "needs R's manuals (r-doc-pdf) and mutool";
    const QStringList names = QDir(folder).entryList({QStringLiteral("*.pdf")}, QDir::Files);
    ASSERT_FALSE(names.isEmpty());
    for (const QString& name : names) {
        const QString file = folder + QLatin1Char('/') + name;
        SCOPED_TRACE(name.toStdString());
        PdfDocument document(kLibrary);
        document.openFile(file);
        const DocumentOutline outline = document.outline();
        const std::vector<ToolBookmark> expected = mutoolOutline(mutool, file);
        ASSERT_FALSE(expected.empty());
        // Both lists must have the same length before their entries are compared pairwise in
        // order.
        ASSERT_EQ(outline.size(), expected.size());
        for (size_t i = 0; i < outline.size(); ++i) {
            EXPECT_EQ(outline[i].title, expected[i].title) << i;
            EXPECT_EQ(outline[i].depth, expected[i].depth) << i;
            // pageIndex counts from 0 and mutool's page from 1, hence the + 1.
            EXPECT_EQ(outline[i].pageIndex + 1, expected[i].page) << i;
        }
    }
}

} // namespace
