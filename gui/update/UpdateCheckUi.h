#pragma once

#include "online/UpdateCheckThread.h"

#include <QString>

#include <functional>

class QAction;
class QTimer;

// The main window's side of the update check.

// The handler of TimerChecker (every 1000 ms): the first tick starts the worker through startChecker;
// the first tick after the worker is done stops the timer for good, enables the menu item (unchecked when
// notifications are off) when the check went through, and calls createPopup when another version is to be
// announced.
void TimerCheckerTimer(UpdateCheckState& state, QTimer* TimerChecker, QAction* UpdateNotifications1,
                       const std::function<void()>& startChecker, const std::function<void()>& createPopup);

// The handler of the checkable menu item "Update Notifications", connected to QAction::triggered: Qt has
// already moved the check mark, so the mark now shows the new choice, which is stored for the next run.
void UpdateNotifications1Click(UpdateCheckState& state, QAction* UpdateNotifications1);

// Shows the server's important message in a warning box titled translate("IMPORTANT"), modal to the
// active window. Called from the worker, the box is raised on the main thread and the worker waits until
// the user has closed it.
void ShowImportantMessage(const QString& message);
