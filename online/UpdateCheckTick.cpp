/*
 * Turns the shared check state into one timer tick's orders: start the worker once, wait, then
 * stop the timer and report.
 */
#include "online/UpdateCheckTick.h"

#include "online/UpdateCheckState.h"

UpdateCheckTick decideUpdateCheckTick(UpdateCheckState& state)
{
    UpdateCheckTick tick;
    if (!state.workerStarted) {
        state.workerStarted = true;
        tick.startWorker = true;
        return tick;
    }
    // The acquire load pairs with the worker's release store, so the fields read below are
    // complete.
    if (!state.checkFinished.load(std::memory_order_acquire))
        return tick;
    tick.stopTimer = true;
    tick.showImportant = !state.importantMessage.isEmpty();
    tick.showPopup = state.updateFound;
    return tick;
}
