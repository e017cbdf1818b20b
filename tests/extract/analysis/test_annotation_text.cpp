/*
 * Tests for turning a page's annotations into text. AnnotationText::formatted renders one
 * annotation as a bracketed marked line, or a plain value for a form field. insertsFor anchors
 * each annotation to a line of a made page, and withInserts and withPageAdditions place the
 * resulting lines into the page's text. LinkAddresses::withAddresses writes link targets after the
 * words that carry them. The local `made` helper builds annotations, and madePage gives characters
 * with known boxes.
 */
#include "extract/analysis/AnnotationText.h"
#include "extract/analysis/LinkAddresses.h"
#include "extract/analysis/PageAdditions.h"
#include "support/MadePage.h"

#include <gtest/gtest.h>

namespace {

// Author and passage default to empty strings, so a case names only what it needs. The box and
// isButton stay at their defaults, which the geometry tests below overwrite.
PageAnnotation made(PageAnnotation::Kind kind, const char* text, const char* author = "", const char* passage = "")
{
    PageAnnotation annotation;
    annotation.kind = kind;
    annotation.text = QString::fromUtf8(text);
    annotation.author = QString::fromUtf8(author);
    annotation.passage = QString::fromUtf8(passage);
    return annotation;
}

TEST(AnnotationTextTest, EachKindReadsAsItsOwnMarkedLine)
{
    using Kind = PageAnnotation::Kind;
    // Setting isButton turns a FieldValue into a check mark: "Yes" reads as "[x] Yes". A plain
    // FieldValue is its text alone, with only its line breaks made into \n.
    PageAnnotation checked = made(Kind::FieldValue, "Yes");
    checked.isButton = true;
    const struct
    {
        const char* name;
        PageAnnotation annotation;
        const char* expected;
    } cases[] = {
        {"a note with its author", made(Kind::Comment, "Check this.", "A. Author"),
         "[Comment, A. Author: Check this.]"},
        {"a note without one", made(Kind::Comment, "Check this."), "[Comment: Check this.]"},
        {"a note without text", made(Kind::Comment, "  \r\n", "A. Author"), ""},
        {"a note of several lines", made(Kind::Comment, "One\r\n\r\nTwo\rThree\n"), "[Comment: One\n\nTwo\nThree]"},
        {"control characters and tabs", made(Kind::Comment, "a\x07\x1b b\tc"), "[Comment: a b c]"},
        {"a highlight", made(Kind::Highlight, "", "", "the  passage\n"), "[Highlight: the passage]"},
        {"a highlight with its note", made(Kind::Highlight, "Why?", "B", "the passage"),
         "[Highlight: the passage] [Comment, B: Why?]"},
        {"a note that repeats the passage", made(Kind::Highlight, "the passage", "B", "the passage"),
         "[Highlight: the passage]"},
        {"a note on nothing the page shows", made(Kind::Underline, "Why?"), "[Underline] [Comment: Why?]"},
        {"a strike-out", made(Kind::StrikeOut, "", "", "gone"), "[Strike-out: gone]"},
        {"a typed value as it is", made(Kind::FieldValue, "Ada\r\nLovelace"), "Ada\nLovelace"},
        {"a checked box", checked, "[x] Yes"},
        {"an empty value", made(Kind::FieldValue, ""), ""},
    };
    // Passing {} as the words gives the English labels. The cases pin the cleanup: blank text
    // gives an empty string, and "\r\n" and a lone "\r" both become "\n". Inner blank lines are
    // kept and trailing breaks dropped, control characters vanish, and a tab reads as a space. A
    // passage's runs of blanks collapse to one. A note equal to its passage is left out, and a
    // markup with no passage keeps its bare label.
    for (const auto& c : cases)
        EXPECT_EQ(AnnotationText::formatted(c.annotation, {}), QString::fromUtf8(c.expected)) << c.name;

    // Only two labels are set here, which is enough to show that each label comes from the words
    // passed in and not from a fixed table.
    AnnotationWords german;
    german.comment = QStringLiteral("Kommentar");
    german.highlight = QStringLiteral("Hervorhebung");
    EXPECT_EQ(AnnotationText::formatted(made(Kind::Highlight, "Warum?", "B", "Stelle"), german),
              QStringLiteral("[Hervorhebung: Stelle] [Kommentar, B: Warum?]"));
}

TEST(AnnotationTextTest, TextOfAnyLengthIsCut)
{
    // 1 << 20 is 1,048,576 characters, far past any limit.
    const QString megabyte(1 << 20, QLatin1Char('w'));
    PageAnnotation note;
    note.text = megabyte;
    const QString read = AnnotationText::formatted(note, {});
    // 11 characters of "[Comment: ]", plus kLongestText kept characters, plus one for the ellipsis
    // U+2026, which stands just before the closing bracket.
    EXPECT_EQ(read.size(), QStringLiteral("[Comment: ]").size() + AnnotationText::kLongestText + 1);
    EXPECT_TRUE(read.endsWith(QString(QChar(0x2026)) + QLatin1Char(']')));
    note.author = megabyte;
    // A megabyte author still keeps the whole under kLongestText + 300, so the author is cut as
    // well as the text.
    EXPECT_LT(AnnotationText::formatted(note, {}).size(), AnnotationText::kLongestText + 300);
}

TEST(AnnotationTextTest, AnnotationsGoAfterTheLineTheyStandBeside)
{
    // Characters are 5 points wide and stand from 2 below their baseline to 8 above it.
    const PageCharacters page = madePage({{"Name:", 50, 700},
                                          {"Remarks:", 50, 650},
                                          {"Left one", 50, 600},
                                          {"Right one", 320, 600},
                                          {"Left two", 50, 580},
                                          {"Name:", 50, 400}});
    const struct
    {
        const char* name;
        PageBox box;
        const char* lineAbove;
        int occurrence;
    } cases[] = {
        {"a field right of its label", {90, 695, 300, 712}, "Name:", 0},
        {"a tall field beside its label at its top", {100, 610, 300, 660}, "Remarks:", 0},
        {"a note in the margin beside a line of the left column", {290, 575, 300, 590}, "Left two", 0},
        {"a highlight over two lines marks up to its last", {50, 578, 90, 612}, "Left two", 0},
        {"a box between lines goes after the line above, over its width", {330, 500, 380, 560}, "Right one", 0},
        {"a field under a repeated label", {90, 395, 300, 412}, "Name:", 1},
        {"above every line", {50, 750, 300, 770}, "", 0},
    };
    // "Name:" at baseline 700 spans 698 to 708, inside the field box 695 to 712, so the field
    // anchors there. The highlight from 578 to 612 covers "Left one" (598 to 608) and "Left two"
    // (578 to 588) and takes the lower one. The box at x 330 to 380 anchors to "Right one" (x 320
    // to 365), not the lower "Left two" at x 50 to 90. A second "Name:" gives occurrence 1, and a
    // box above all text anchors to "".
    for (const auto& c : cases) {
        PageAnnotation note = made(PageAnnotation::Kind::Comment, "x");
        note.box = c.box;
        // One note at a time, so each case yields exactly one insert.
        const std::vector<AnnotationText::Insert> inserts = AnnotationText::insertsFor({note}, page, {});
        ASSERT_EQ(inserts.size(), 1u) << c.name;
        EXPECT_EQ(inserts[0].anchor.lineAbove, QLatin1String(c.lineAbove)) << c.name;
        EXPECT_EQ(inserts[0].anchor.occurrence, c.occurrence) << c.name;
    }
}

TEST(AnnotationTextTest, AnnotationsBesideOneLineKeepTheOrderTheyAreRead)
{
    const PageCharacters page = madePage({{"Name: Date:", 50, 700}, {"End", 50, 600}});
    PageAnnotation date = made(PageAnnotation::Kind::FieldValue, "1843");
    date.box = {200, 695, 260, 712};
    PageAnnotation name = made(PageAnnotation::Kind::FieldValue, "Ada");
    name.box = {90, 695, 150, 712};
    PageAnnotation end = made(PageAnnotation::Kind::Comment, "Last");
    end.box = {50, 590, 60, 610};
    PageAdditions additions;
    // The notes are given out of order, yet "Ada" (x 90) comes before "1843" (x 200): inserts
    // beside one line follow their left-to-right place. "Last" anchors to "End" and lands after
    // the text's last line. Absent means no insert is matched against text already on the page.
    additions.inserts = AnnotationText::insertsFor({end, date, name}, page, {});
    EXPECT_EQ(withPageAdditions(QStringLiteral("Name: Date:\r\nEnd"), additions, QStringLiteral("\r\n"),
                                AnnotationText::DrawnText::Absent),
              QStringLiteral("Name: Date:\r\nAda\r\n1843\r\nEnd\r\n[Comment: Last]"));
}

TEST(AnnotationTextTest, AValueTheTextShowsAlreadyIsGivenOnce)
{
    // The anchor is the label "Name:" at occurrence 0, and the value "Ada" is given both as the
    // text to insert and as the text the page may already draw.
    const AnnotationText::Insert value{{QStringLiteral("Name:"), 0}, QStringLiteral("Ada"), QStringLiteral("Ada")};
    const struct
    {
        const char* name;
        const char* page;
        AnnotationText::DrawnText drawn;
        const char* expected;
    } cases[] = {
        {"drawn as a line of its own, after the labels", "Name:\nCity:\nAda\n", AnnotationText::DrawnText::MayBePresent,
         "Name:\nAda\nCity:\n"},
        {"drawn within a line", "Name: Ada\nCity:\n", AnnotationText::DrawnText::MayBePresent, "Name: Ada\nCity:\n"},
        {"not drawn", "Name:\nCity:\n", AnnotationText::DrawnText::MayBePresent, "Name:\nAda\nCity:\n"},
        {"a text without annotations holds another Ada", "Name:\nAda\n", AnnotationText::DrawnText::Absent,
         "Name:\nAda\nAda\n"},
        {"an empty page", "", AnnotationText::DrawnText::Absent, "Ada"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AnnotationText::withInserts(QLatin1String(c.page), {value}, QStringLiteral("\n"), c.drawn),
                  QLatin1String(c.expected))
            << c.name;
}

TEST(AnnotationTextTest, AnInsertFindsALabelThatAnotherEngineSetsApart)
{
    // pdftotext parts a row at its gaps: the stored line "Section: North South" is "Section:" and "North South".
    const AnnotationText::Insert chosen{{QStringLiteral("Section: North South"), 0}, QStringLiteral("[x] North"), {}};
    // The anchor line "Section: North South" is not in the text as a whole. It is found split over
    // "Section:" and "North South", and the insert goes after the first piece.
    EXPECT_EQ(AnnotationText::withInserts(QStringLiteral("Section:\nNorth South\nEnd\n"), {chosen},
                                          QStringLiteral("\n"), AnnotationText::DrawnText::MayBePresent),
              QStringLiteral("Section:\n[x] North\nNorth South\nEnd\n"));
}

// Each link gives its words and its address. The address goes in angle brackets after the words,
// unless the words already read as the address, even without the scheme or with "mailto:" dropped.
// Words broken over a line are found, and the address follows their last part. Missing words leave
// the text unchanged, and repeated words take their links in turn.
TEST(LinkAddressesTest, AnAddressFollowsTheWordsThatAreNotIt)
{
    const struct
    {
        const char* name;
        std::vector<LinkAddresses::Link> links;
        const char* page;
        const char* expected;
    } cases[] = {
        {"words of their own",
         {{"the website", "the website", "https://example.org/"}},
         "See the website now.",
         "See the website <https://example.org/> now."},
        {"the address itself",
         {{"https://example.org", "https://example.org", "https://example.org/"}},
         "At https://example.org now.",
         "At https://example.org now."},
        {"the address without its scheme",
         {{"example.org/a", "example.org/a", "https://example.org/a"}},
         "At example.org/a now.",
         "At example.org/a now."},
        {"a mail address",
         {{"master@example.org", "master@example.org", "mailto:master@example.org"}},
         "To master@example.org.",
         "To master@example.org."},
        {"words over a line break",
         {{"our project website", "website", "https://example.org/p"}},
         "See our project\r\nwebsite today.",
         "See our project\r\nwebsite <https://example.org/p> today."},
        {"words the text does not hold",
         {{"elsewhere", "elsewhere", "https://example.org/"}},
         "Nothing here.",
         "Nothing here."},
        {"two links of the same words, each after its own",
         {{"here", "here", "https://a.example/"}, {"here", "here", "https://b.example/"}},
         "Click here or here.",
         "Click here <https://a.example/> or here <https://b.example/>."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LinkAddresses::withAddresses(QLatin1String(c.page), c.links), QLatin1String(c.expected)) << c.name;
}

} // namespace
