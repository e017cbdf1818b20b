#include "extract/batch/FileTextAssembly.h"

#include <gtest/gtest.h>

namespace {

// Ranges join as the pages of a whole file do: a page break (CR CR) between pages, none before the first page
// with text; split words are joined once the text is whole.
TEST(FileTextAssemblyTest, RangesJoinAsTheWholeFileAndSplitWordsJoinOnce)
{
    const struct
    {
        std::vector<PageRange> ranges;
        bool join;
        QString text;
    } cases[] = {
        {{{QStringLiteral("one"), 0}, {QStringLiteral("two"), 0}}, false, QStringLiteral("one\r\rtwo")},
        {{{QString(), 2}, {QStringLiteral("three"), 1}}, false, QStringLiteral("three")},
        {{{QStringLiteral("one"), 0}, {QString(), 2}, {QStringLiteral("four"), 1}},
         false,
         QStringLiteral("one\r\r\r\r\r\r\r\rfour")},
        {{{QStringLiteral("environ-"), 0}, {QStringLiteral("ment here"), 0}},
         false,
         QStringLiteral("environ-\r\rment here")},
        {{{QStringLiteral("an environ-\r\nment"), 0}, {QStringLiteral("and more"), 0}},
         true,
         QStringLiteral("an environment\r\rand more")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileTextAssembly::fromPageRanges(c.ranges, {c.join}), c.text) << c.text.toStdString();
    EXPECT_EQ(FileTextAssembly::fromWholeFile(QStringLiteral("an environ-\r\nment"), {true}),
              QStringLiteral("an environment"));
    EXPECT_EQ(FileTextAssembly::fromWholeFile(QStringLiteral("an environ-\r\nment"), {false}),
              QStringLiteral("an environ-\r\nment"));
}

// The Xpdf engine's text is the PDF library's when pdftotext could not be run: its pages part at CR CR, and
// their running heads go all the same.
TEST(FileTextAssemblyTest, HeadsGoFromTheTextAnXpdfBatchGotFromThePdfLibrary)
{
    const QString text = QStringLiteral("Handbook\r\nbody one\r\r"
                                        "Handbook\r\nbody two\r\r"
                                        "Handbook\r\nbody three");
    const FileTextAssembly::Rules rules{false, true, RunningHeads::PageBreak::FormFeed};
    EXPECT_EQ(FileTextAssembly::fromWholeFile(text, rules), QStringLiteral("body one\r\rbody two\r\rbody three"));
}

} // namespace
