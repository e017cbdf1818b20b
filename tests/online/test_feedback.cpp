/*
 * Checks isValidEmail against a table of addresses, with one parameterized test per row, named
 * after its name field. The rows describe the accepted shape: a nonempty local part of ASCII
 * letters, digits, dot, plus, underscore and hyphen, and exactly one at sign. The domain must have
 * a nonempty first part, at least one dot and a last character that is a letter or digit.
 */
#include "online/Feedback.h"

#include <gtest/gtest.h>

namespace {

struct EmailCase
{
    const char* name;
    const char* address; // UTF-8
    bool valid;
};

// Quotes the address, so empty addresses and addresses with blanks stay visible in failure output.
void PrintTo(const EmailCase& c, std::ostream* out)
{
    *out << '"' << c.address << '"';
}

class FeedbackEmail : public testing::TestWithParam<EmailCase>
{
};

TEST_P(FeedbackEmail, IsValidEmailFollowsTheServersPattern)
{
    const EmailCase& c = GetParam();
    EXPECT_EQ(isValidEmail(QString::fromUtf8(c.address)), c.valid) << c.address;
}

const EmailCase cases[] = {
    {"single_letters", "a@b.c", true},
    {"every_allowed_character", "First.Last+tag_1-x@mail-host.example.co.uk", true},
    {"hyphen_and_digit_in_the_ending", "a@b.c-d.e9", true},
    {"dots_after_the_first_one", "a@b..c", true},
    {"no_dot_after_the_at", "a@bc", false},
    {"ending_in_a_dot", "a@b.c.", false},
    {"underscore_after_the_at", "a@b_c.d", false},
    {"ending_in_a_hyphen", "a@b.c-", false},
    {"non_ascii_local_part", "\xc3\xbc@b.c", false},
    {"non_ascii_domain", "a@b\xc3\xbc.c", false},
    {"empty_local_part", "@b.c", false},
    {"empty_first_domain_part", "a@.c", false},
    {"blank_inside", "a b@c.d", false},
    {"two_ats", "a@b@c.d", false},
    {"empty", "", false},
};

INSTANTIATE_TEST_SUITE_P(Addresses, FeedbackEmail, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<EmailCase>& info) { return std::string(info.param.name); });

} // namespace
