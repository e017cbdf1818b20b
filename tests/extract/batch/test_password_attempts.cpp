#include "extract/batch/PasswordAttempts.h"

#include <gtest/gtest.h>

namespace {

// A file opens without a password first; found protected, it waits for the user, whose wrong answer is not tried
// twice.
TEST(PasswordAttemptsTest, AFileAsksTheUserOnceItsPasswordsAreWrong)
{
    PasswordAttempts attempts;
    EXPECT_EQ(attempts.passwordFor(0), QString());
    attempts.attemptFailed(0);
    EXPECT_FALSE(attempts.tryGivenPassword(0));
    EXPECT_FALSE(attempts.wasAsked(0));

    EXPECT_TRUE(attempts.takeAnswer(0, QStringLiteral("wrong")));
    EXPECT_EQ(attempts.passwordFor(0), QStringLiteral("wrong"));
    EXPECT_TRUE(attempts.wasAsked(0));
    attempts.attemptFailed(0);
    // The only password given is the one it found wrong: the user is asked again, and the same answer as well.
    EXPECT_FALSE(attempts.tryGivenPassword(0));
    EXPECT_FALSE(attempts.takeAnswer(0, QStringLiteral("wrong")));
    EXPECT_FALSE(attempts.takeAnswer(0, QString()));
    EXPECT_TRUE(attempts.takeAnswer(0, QStringLiteral("right")));
    EXPECT_EQ(attempts.passwordFor(0), QStringLiteral("right"));
}

// The passwords given in a batch are tried on its later files, newest first, never one a file found wrong; a
// password given again becomes the newest.
TEST(PasswordAttemptsTest, GivenPasswordsAreTriedNewestFirst)
{
    PasswordAttempts attempts;
    for (const char* given : {"a", "b", "c"}) {
        attempts.attemptFailed(0);
        ASSERT_TRUE(attempts.takeAnswer(0, QLatin1String(given)));
    }
    ASSERT_TRUE(attempts.takeAnswer(1, QStringLiteral("a")));

    const struct
    {
        int file;
        QStringList tried;
    } cases[] = {{2, {"a", "c", "b"}}, {3, {"a", "c", "b"}}};
    for (const auto& c : cases) {
        QStringList tried;
        attempts.attemptFailed(c.file);
        while (attempts.tryGivenPassword(c.file)) {
            tried << attempts.passwordFor(c.file);
            attempts.attemptFailed(c.file);
        }
        EXPECT_EQ(tried, c.tried) << c.file;
        EXPECT_FALSE(attempts.wasAsked(c.file));
    }

    attempts.clear();
    attempts.attemptFailed(4);
    EXPECT_FALSE(attempts.tryGivenPassword(4));
    EXPECT_EQ(attempts.passwordFor(0), QString());
}

} // namespace
