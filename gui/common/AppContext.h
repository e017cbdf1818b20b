#pragma once

#include "platform/ProgramFolder.h"

#include <QString>

#include <functional>

class UrlOpener;

// Everything the main window takes from outside: where the program lives, the user's data folder, the
// vendor's server, the desktop's handler for addresses and the way the program starts itself again. The
// program passes the real ones; tests pass their own.
struct AppContext
{
    ProgramFolder programFolder;
    // The per-user folder for application data; the data folder lies below it when the program folder is
    // not writable.
    QString userDataRoot;
    QString vendorHost;
    UrlOpener* urlOpener = nullptr;
    std::function<void(const QString& executable)> startProgram;
};
