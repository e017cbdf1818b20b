/*
 * Checks joinHyphenatedWords against a table of texts and expected results. A word split by a
 * hyphen at a line end is joined and moved up whole. A capital or digit around the hyphen, a
 * blank, indented or page-broken next line, or a space after the hyphen keeps the split as it is.
 * A compound seen elsewhere with its hyphen keeps the hyphen when that spelling is the more
 * frequent one, and a tie goes to the joined word.
 */
#include "core/HyphenJoining.h"

#include <gtest/gtest.h>

namespace {

TEST(HyphenJoiningTest, JoinsWordsSplitAtLineEnds)
{
    // Each row carries its own description, so a failing EXPECT_EQ says which rule broke.
    const struct
    {
        // Printed after a failure to name the row.
        const char* what;
        // The input as UTF-8 bytes; line ends mix CRLF, LF, a lone CR and U+2028, and each one
        // counts as a break.
        const char* text;
        // The expected output. When the next line is used up entirely its break goes with it, so
        // "the environ-\r\nment.\r\nNext" becomes "the environment.\r\nNext".
        const char* joined;
    } cases[] = {
        {"a split word moves up whole; the rest of the next line stays on its line",
         "the environ-\r\nment of R\r\nand more", "the environment\r\nof R\r\nand more"},
        {"LF as pdftotext gives it", "the environ-\nment of R\n", "the environment\nof R\n"},
        {"a lone CR and U+2028", "environ-\rment is\u2028hyper-\u2028text here",
         "environment\ris\u2028hypertext\u2028here"},
        {"a next line used up goes with its line break", "the environ-\r\nment.\r\nNext", "the environment.\r\nNext"},
        {"the last line used up: no line break remains", "the environ-\r\nment", "the environment"},
        {"a chain of split words", "a hyper-\r\ntext-\r\nual word", "a hypertextual\r\nword"},
        {"an upper-case next line keeps the hyphen and the break", "Rhein-\r\nMain", "Rhein-\r\nMain"},
        {"a digit before the hyphen", "area 51-\r\nb", "area 51-\r\nb"},
        {"a lone hyphen", "a -\r\nb", "a -\r\nb"},
        {"a hyphen at the end of the text", "the end-", "the end-"},
        {"a hyphen at the end of the text with a break", "the end-\r\n", "the end-\r\n"},
        {"a blank line between pages", "environ-\r\rment", "environ-\r\rment"},
        {"pdftotext's page break", "environ-\n\fment", "environ-\n\fment"},
        {"an indented next line", "environ-\n  ment", "environ-\n  ment"},
        {"a space after the hyphen", "environ- \nment", "environ- \nment"},
        {"the compound known with its hyphen keeps it", "a user-level tool\r\nand a user-\r\nlevel choice",
         "a user-level tool\r\nand a user-level\r\nchoice"},
        {"known in another letter case, with punctuation around", "(User-Level) tools\r\na user-\r\nlevel, too",
         "(User-Level) tools\r\na user-level,\r\ntoo"},
        {"known both ways: the joined word wins", "built-in and builtin\r\nbuilt-\r\nin",
         "built-in and builtin\r\nbuiltin"},
        {"used more often with its hyphen", "user-level, user-level and userlevel\nuser-\nlevel",
         "user-level, user-level and userlevel\nuser-level"},
        {"halves that are words of the text, the compound unknown",
         "the network is mounted\r\nas a network-\r\nmounted disk",
         "the network is mounted\r\nas a network-mounted\r\ndisk"},
        {"halves of split words are no evidence", "environ-\nment and environ-\nment", "environment\nand environment"},
        {"a compound with a hyphen already", "on-the-\nfly and --with-\nblas", "on-the-fly\nand --with-blas"},
        {"an abbreviation before the hyphen", "an OS-\ndependent path", "an OS-dependent\npath"},
        {"a soft hyphen always goes", "user-level\r\nuser\u00AD\r\nlevel", "user-level\r\nuserlevel"},
        {"U+2010 is a hyphen", "environ\u2010\nment", "environment"},
        {"letters beyond the Basic Latin block", "Größen-\nänderung", "Größenänderung"},
        {"no split words: the text stays", "plain\r\ntext - here", "plain\r\ntext - here"},
    };
    // Both sides go through QString::fromUtf8, so rows with ß, ä, U+00AD and U+2010 compare as
    // decoded text rather than bytes.
    for (const auto& c : cases)
        EXPECT_EQ(joinHyphenatedWords(QString::fromUtf8(c.text)), QString::fromUtf8(c.joined)) << c.what;
}

} // namespace
