#pragma once

#include "core/VersionInfo.h"

#include <QString>

// The program's identity as read from its version table once at start and kept for the whole run.
struct AppIdentity
{
    QString companyName;
    QString productName;
    QString title;   // "COMPANY - PRODUCT": the main window's caption and the name the program gives the vendor.
    QString version; // "major.minor" of the file version.

    static AppIdentity from(const VersionStrings& strings, quint32 fileVersion);
    // Reads the version table of the executable file; throws when it has none or cannot be read.
    static AppIdentity ofExecutable(const QString& path);
};
