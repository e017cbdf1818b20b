#include "extract/analysis/RunningHeads.h"

#include <QStringList>

#include <gtest/gtest.h>

// Shows a text in a failure as its characters.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << text.toUtf8().toStdString();
}
QT_END_NAMESPACE

namespace {

using RunningHeads::PageBreak;

QString pagesOf(const QList<QStringList>& pages, PageBreak pageBreak)
{
    QStringList texts;
    for (const QStringList& lines : pages)
        texts << lines.join(QStringLiteral("\r\n"))
                + (pageBreak == PageBreak::FormFeed ? QStringLiteral("\r\n") : QString());
    return texts.join(pageBreak == PageBreak::FormFeed ? QStringLiteral("\f") : QStringLiteral("\r\r"));
}

// Heads that repeat with their page numbers, odd and even pages with heads of their own, a chapter's title on
// the pages of its chapter (with its own number before the page's), lone page numbers: all left out, with either
// engine's page breaks. Lines that stand on one page stay, and so does every line below a page's first line of text.
TEST(RunningHeadsTest, RepeatedHeadsFootersAndPageNumbersAreLeftOut)
{
    const QList<QStringList> pages = {
        {"Quillory Handbook", "Introduction", "body one", "- 1 -"},
        {"2 Chapter One", "body two", "Quillory Handbook", "- 2 -"},
        {"Quillory Handbook", "body three", "body three more", "- 3 -"},
        {"4 Chapter One", "body four", "- 4 -"},
        {"Quillory Handbook", "Closing words", "body five", "v"},
        {"Chapter 7: Appendix 6", "body six", "vi"},
        {"Chapter 7: Appendix 7", "body seven", "vii"},
    };
    const QList<QStringList> kept = {
        {"Introduction", "body one"},
        {"body two", "Quillory Handbook"},
        {"body three", "body three more"},
        {"body four"},
        {"Closing words", "body five"},
        {"body six"},
        {"body seven"},
    };
    for (const PageBreak pageBreak : {PageBreak::DoubleCarriageReturn, PageBreak::FormFeed})
        EXPECT_EQ(RunningHeads::leaveOut(pagesOf(pages, pageBreak), pageBreak), pagesOf(kept, pageBreak))
            << int(pageBreak);
}

TEST(RunningHeadsTest, LinesOnOnePageOrFarApartStay)
{
    // The same first line on two pages far apart, headings numbered apart from the pages, and a file of one page
    // keep everything.
    QList<QStringList> pages;
    for (int i = 1; i <= 9; ++i)
        pages.append({i == 1 || i == 9 ? QStringLiteral("Summary") : QStringLiteral("Section %1 begins").arg(i * 11),
                      QStringLiteral("the words of page %1").arg(QChar(u'a' + i)), QStringLiteral("more words"),
                      QStringLiteral("and the end of page %1").arg(QChar(u'a' + i))});
    const QString text = pagesOf(pages, PageBreak::DoubleCarriageReturn);
    EXPECT_EQ(RunningHeads::leaveOut(text, PageBreak::DoubleCarriageReturn), text);
    const QString one = QStringLiteral("Heading\r\nbody\r\n12");
    EXPECT_EQ(RunningHeads::leaveOut(one, PageBreak::DoubleCarriageReturn), one);
}

// A chapter of one page has a head that stands once; it has the shape of the other chapters' heads (their first
// words, a page number that counts with the pages in the same place), with the number after the title or, as
// pdftotext gives it, on a line of its own. Lines that begin as the heads do but carry no page number, or another
// number, stay.
TEST(RunningHeadsTest, HeadsOfShortChaptersAreLeftOutByTheirShape)
{
    const auto document = [](bool numberOnItsOwnLine) {
        const QStringList titles = {"Chapter 1: Objects", "Chapter 1: Objects", "Chapter 1: Objects",
                                    "Chapter 2: Short",   "Chapter 3: Memory",  "Chapter 3: Memory",
                                    "Chapter 3: Memory",  "Chapter 4: Brief",   "Chapter 5: Tools"};
        QList<QStringList> pages, kept;
        for (int i = 0; i < int(titles.size()); ++i) {
            const QString number = QString::number(i + 11);
            const QChar letter(u'a' + i);
            QStringList body = {QStringLiteral("the text of page %1").arg(letter),
                                QStringLiteral("more of page %1").arg(letter),
                                QStringLiteral("the end of page %1").arg(letter)};
            // The short chapter's number stands after the page's first line, as pdftotext may set it.
            const QStringList head = !numberOnItsOwnLine ? QStringList{titles[i] + QLatin1Char(' ') + number}
                : i == 3                                 ? QStringList{titles[i], QString(), body.takeFirst(), number}
                                                         : QStringList{titles[i], QString(), number};
            // A line that begins as a head but carries no page number, and one whose number is not the page's.
            if (i == 5)
                body.prepend(QStringLiteral("Chapter 5: see the next one"));
            if (i == 7)
                body.prepend(QStringLiteral("Chapter 9: Figures 44"));
            pages.append(head + body);
            // The head goes; its number, set among the page's text, stays with that text.
            kept.append(numberOnItsOwnLine && i == 3 ? QStringList{head[2], number} + body : body);
        }
        return std::make_pair(pages, kept);
    };
    for (const bool numberOnItsOwnLine : {false, true}) {
        const auto [pages, kept] = document(numberOnItsOwnLine);
        for (const PageBreak pageBreak : {PageBreak::DoubleCarriageReturn, PageBreak::FormFeed})
            EXPECT_EQ(RunningHeads::leaveOut(pagesOf(pages, pageBreak), pageBreak), pagesOf(kept, pageBreak))
                << numberOnItsOwnLine << int(pageBreak);
    }
}

TEST(RunningHeadsTest, PageNumbersCompareAsAnyNumber)
{
    const struct
    {
        const char* line;
        const char* comparable;
    } cases[] = {{"Page 12 of 300", "Page # of #"},
                 {"  - 7 -  ", "- # -"},
                 {"xiv", "#"},
                 {"Chapter iv  Methods", "Chapter # Methods"},
                 {"Civil rights", "Civil rights"}};
    for (const auto& c : cases)
        EXPECT_EQ(RunningHeads::comparableLine(QLatin1String(c.line)), QLatin1String(c.comparable)) << c.line;
}

} // namespace
