#pragma once

#include "online/CheckErrors.h"
#include "online/UpdateStore.h"

#include <QString>

#include <atomic>
#include <memory>

// What one update check leaves for the main thread. The worker writes everything and sets checkFinished last
// with release ordering; the main thread reads the rest only after it has seen checkFinished with acquire
// ordering. There is no lock.
//
// Whoever runs the check owns the state. When the check runs on a worker thread, the owner and the worker
// share it (std::shared_ptr), so that a worker its owner had to give up still writes into a live state; the
// state goes with the last of them.
struct UpdateCheckState
{
    bool workerStarted = false; // Main thread only.
    std::atomic<bool> checkFinished{false};
    // The check came to a usable end (an answer taken, or no contact needed).
    bool checkSucceeded = false;
    // Another numbered version is to be announced with the popup.
    bool updateFound = false;
    // The stored choice "ShowUpdate" as this run read it. "0" turns the notifications off: no contact, and
    // the menu item loses its check mark. "1", a missing value or one that is not a number allows
    // announcements. Any other number still contacts the server and keeps the check mark, but announces
    // nothing.
    bool notificationsOff = false;
    bool announceUpdates = true;
    QString serverVersion;
    QString downloadUrl;
    // The server's important message for the window to show before anything else of the check; empty when
    // the answer has none or only blanks. The worker never waits for the user.
    QString importantMessage;
    // The failures of this check. A check that ends unfinished never publishes them with checkFinished, so they
    // are read then only once the worker has ended.
    CheckErrors errors;
    // Opened by the worker and kept for the run; the menu item writes through it once the worker is done.
    std::unique_ptr<UpdateStore> store;
};
