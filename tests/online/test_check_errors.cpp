/*
 * Checks that CheckErrors ignores messages made only of whitespace, counts any other message as a
 * failure, and joins messages with two carriage returns, keeping their own spaces, until clear
 * empties it.
 */
#include "online/CheckErrors.h"

#include <gtest/gtest.h>

namespace {

TEST(CheckErrors, BlankMessagesAreNotRecorded)
{
    CheckErrors errors;
    errors.add(QStringLiteral(" \t\r\n "));
    EXPECT_FALSE(errors.failed());
    EXPECT_EQ(errors.text(), "");
}

TEST(CheckErrors, MessagesAreJoinedByTwoCarriageReturnsUntilCleared)
{
    CheckErrors errors;
    errors.add(QStringLiteral("a"));
    errors.add(QStringLiteral(" b "));
    EXPECT_TRUE(errors.failed());
    EXPECT_EQ(errors.text(), "a\r\r b ");
    errors.clear();
    EXPECT_FALSE(errors.failed());
    EXPECT_EQ(errors.text(), "");
}

} // namespace
