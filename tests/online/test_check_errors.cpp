#include "online/Check.h"

#include <gtest/gtest.h>

namespace {

TEST(CheckErrors, BlankMessagesAreNotRecorded)
{
    clearCheckErrors();
    addCheckError(QStringLiteral(" \t\r\n "));
    EXPECT_FALSE(checkFailed());
    EXPECT_EQ(checkErrors(), "");
}

TEST(CheckErrors, MessagesAreJoinedByTwoCarriageReturnsUntilCleared)
{
    clearCheckErrors();
    addCheckError(QStringLiteral("a"));
    addCheckError(QStringLiteral(" b "));
    EXPECT_TRUE(checkFailed());
    EXPECT_EQ(checkErrors(), "a\r\r b ");
    clearCheckErrors();
    EXPECT_FALSE(checkFailed());
    EXPECT_EQ(checkErrors(), "");
}

} // namespace
