#pragma once

#include "platform/ProgramFolder.h"

#include <QString>

class UrlOpener;

// Everything the main window takes from outside: where the program lives, the vendor's server and the
// desktop's handler for addresses. The program passes the real ones; tests pass their own.
struct AppContext
{
    ProgramFolder programFolder;
    QString vendorHost;
    UrlOpener* urlOpener = nullptr;
};
