#include "extract/FileTextAssembly.h"

#include <gtest/gtest.h>

namespace {

// Ranges join as the pages of a whole file do: a page break (CR CR) between pages, none before the first page
// with text; split words are joined once the text is whole.
TEST(FileTextAssemblyTest, RangesJoinAsTheWholeFileAndSplitWordsJoinOnce)
{
    const struct
    {
        std::vector<PdfiumEngine::PageRange> ranges;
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

} // namespace
