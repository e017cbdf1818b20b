/*
 * Table tests for two helpers that read the server's answer. extractTag returns the value between
 * an opening and a closing tag only when the line consists of exactly those tags. downloadLink
 * returns the given address only when it is an http or https address with a host; otherwise it
 * returns the home page of the host it is given.
 */
#include "online/ServerAnswer.h"

#include <gtest/gtest.h>

namespace {

struct TagCase
{
    const char* name;
    QString line;
    QString tag;
    QString value;
};

// Names the case in test listings.
[[maybe_unused]] void PrintTo(const TagCase& c, std::ostream* os)
{
    *os << c.name;
}

class ExtractTagTable : public ::testing::TestWithParam<TagCase>
{
};

// An upper-case tag argument still finds lowercase tags, but capitalised tags in the line do not
// match, and any text before or after the tags, even one space, makes the result empty.
TEST_P(ExtractTagTable, ReadsTheValueBetweenExactLowerCaseTags)
{
    EXPECT_EQ(extractTag(GetParam().line, GetParam().tag), GetParam().value);
}

// An empty value, a missing tag and a missing closing tag all give an empty text. Spaces inside
// the value are kept as they are.
INSTANTIATE_TEST_SUITE_P(
    Lines, ExtractTagTable,
    ::testing::Values(TagCase{"LowerCaseTag", "<version>1.5</version>", "version", "1.5"},
                      TagCase{"UpperCaseTagArgument", "<version>1.5</version>", "VERSION", "1.5"},
                      TagCase{"CapitalisedTagsInLine", "<Version>1.5</Version>", "version", ""},
                      TagCase{"LeadingSpace", " <version>1.5</version>", "version", ""},
                      TagCase{"TrailingSpace", "<version>1.5</version> ", "version", ""},
                      TagCase{"OnlyTheTags", "<version></version>", "version", ""},
                      TagCase{"OtherTag", "<url>1.5</url>", "version", ""},
                      TagCase{"MissingClosingTag", "<version>1.5", "version", ""},
                      TagCase{"EmptyLine", "", "version", ""}, TagCase{"EmptyTag", "<>1.5</>", "", ""},
                      TagCase{"InnerSpacesKept", "<important> Read me </important>", "important", " Read me "}),
    [](const auto& info) { return std::string(info.param.name); });

struct LinkCase
{
    const char* name;
    QString downloadUrl;
    QString opened;
};

// Names the case in test listings.
[[maybe_unused]] void PrintTo(const LinkCase& c, std::ostream* os)
{
    *os << c.name;
}

class DownloadLinkTable : public ::testing::TestWithParam<LinkCase>
{
};

TEST_P(DownloadLinkTable, OpensOnlyWebAddressesElseTheHomePage)
{
    EXPECT_EQ(downloadLink(GetParam().downloadUrl, "vendor.test").toString(), GetParam().opened);
}

// A capitalised scheme comes back in lowercase. File, script, ftp, hostless and free-text inputs
// all fall back to the home page.
INSTANTIATE_TEST_SUITE_P(Addresses, DownloadLinkTable,
                         ::testing::Values(LinkCase{"Https", "https://dl.test/q.zip", "https://dl.test/q.zip"},
                                           LinkCase{"Http", "http://dl.test/q.zip", "http://dl.test/q.zip"},
                                           LinkCase{"SchemeInCapitals", "HTTPS://dl.test/q.zip",
                                                    "https://dl.test/q.zip"},
                                           LinkCase{"Empty", "", "https://vendor.test/"},
                                           LinkCase{"File", "file:///etc/passwd", "https://vendor.test/"},
                                           LinkCase{"Script", "javascript:alert(1)", "https://vendor.test/"},
                                           LinkCase{"Ftp", "ftp://dl.test/q.zip", "https://vendor.test/"},
                                           LinkCase{"NoHost", "http:///q.zip", "https://vendor.test/"},
                                           LinkCase{"NotAnAddress", "download here", "https://vendor.test/"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
