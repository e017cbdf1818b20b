#pragma once

struct UpdateCheckState;

// What one tick of the main window's update check timer asks of the window.
struct UpdateCheckTick
{
    bool startWorker = false;
    bool stopTimer = false;
    bool showImportant = false;
    bool showPopup = false;
};

// Decides a tick of the update check timer: the first starts the worker (and marks it started), later ones
// wait for checkFinished, and the first after it stops the timer and tells what to do with the server's
// important message and the popup. Called on the main thread only.
UpdateCheckTick decideUpdateCheckTick(UpdateCheckState& state);
