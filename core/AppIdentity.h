#pragma once

#include "core/VersionInfo.h"

#include <QString>

// The program's identity as read from its version table once at start and kept for the whole run.
struct AppIdentity
{
    QString CompanyName;
    QString ProductName;
    QString AppTitle;   // CompanyName - ProductName: the main window's caption and the client's name.
    QString AppVersion; // "major.minor" of the file version.

    static AppIdentity from(const TEXEVersionData& strings, quint32 fileVersion);
};
