/*
 * Checks the tick decision on one fresh state: the first tick starts the worker, the next only
 * waits, and once the check has finished the timer stops and nothing is shown.
 */
#include "online/UpdateCheckState.h"
#include "online/UpdateCheckTick.h"

#include <gtest/gtest.h>

namespace {

TEST(DecideUpdateCheckTick, StartsTheWorkerOnceAndWaitsForIt)
{
    UpdateCheckState s;
    EXPECT_TRUE(decideUpdateCheckTick(s).startWorker);
    const UpdateCheckTick waiting = decideUpdateCheckTick(s);
    EXPECT_FALSE(waiting.startWorker);
    EXPECT_FALSE(waiting.stopTimer);
    s.checkFinished = true;
    const UpdateCheckTick done = decideUpdateCheckTick(s);
    EXPECT_TRUE(done.stopTimer);
    EXPECT_FALSE(done.showImportant);
    EXPECT_FALSE(done.showPopup);
}

} // namespace
