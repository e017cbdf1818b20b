#include "ocr/LeaderRows.h"

#include <gtest/gtest.h>

namespace {

// Rows as Tesseract reads them from scans of R's manuals: leaders of a table of contents lose the letters read
// from their dots; prose and code with dots of their own keep every word.
TEST(LeaderRowsTest, ReadLeadersLoseTheirLettersAndWordsStay)
{
    const struct
    {
        const char* read;
        const char* kept;
    } cases[] = {
        {"Preface .... 0. eee nee nee teen ened 1", "Preface 1"},
        {"1.1 The R environment........ 0.0.0.0 ccc eee eee enn ees 2", "1.1 The R environment........ 2"},
        {"1.8 R commands, case sensitivity, etc. 2.2.0... 0. cece eee ee eee 5",
         "1.8 R commands, case sensitivity, etc. 5"},
        {"2.4 Logical vectors ....... 0... cece nent e nett eeneees 10", "2.4 Logical vectors 10"},
        {"1.6 An introductory session......... 0... cece eee eee eee e nes 4",
         "1.6 An introductory session......... 4"},
        {"Contents .... cee eects xii", "Contents xii"},
        // Already clean.
        {"1 Introduction and preliminaries................. 2", "1 Introduction and preliminaries................. 2"},
        // Prose and code with dots of their own.
        {"The ... object type is stored as a type of pairlist 2",
         "The ... object type is stored as a type of pairlist 2"},
        {"He paused... and then counted to 10", "He paused... and then counted to 10"},
        {"f <- function(x, ...) sum(...) over 3", "f <- function(x, ...) sum(...) over 3"},
        {"...length(), ...elt(), ...names(), and reserved words ..1, ..2, etc, see also help",
         "...length(), ...elt(), ...names(), and reserved words ..1, ..2, etc, see also help"},
        // No page number at the end: no row of a table of contents.
        {"Preface .... 0. eee nee nee", "Preface .... 0. eee nee nee"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(withoutLeaderNoise(QString::fromUtf8(c.read)), QString::fromUtf8(c.kept)) << c.read;
    // Rows are cleaned one by one, the text's lines and blank lines kept.
    EXPECT_EQ(withoutLeaderNoise(QStringLiteral("Contents\n\nPreface .... 0. eee 1\nIntro.... cece 2")),
              QStringLiteral("Contents\n\nPreface 1\nIntro.... 2"));
}

} // namespace
