#pragma once

#include "online/PostForm.h"
#include "online/UpdateStore.h"

#include <QString>

#include <functional>
#include <memory>

// Everything the update check takes from outside. The program uses forProgram(); tests replace parts.
struct UpdateCheckEnvironment
{
    QString appTitle;
    QString appVersion;
    // host[:port] of the vendor's server, asked over https only.
    QString httpsHost;
    PostOptions postOptions;
    int timeoutMs = 10000;
    // Today's date in the user's short date format.
    std::function<QString()> todayText;
    // Opens the per-user store; raises when it cannot.
    std::function<std::unique_ptr<UpdateStore>()> openStore;
    std::function<QString()> machineGuid;
    std::function<QString()> localeCode;
    std::function<QString()> osVersionText;

    // The real clock, date format, store and identity, and the vendor's host.
    static UpdateCheckEnvironment forProgram(const QString& vendorHost, const QString& appTitle,
                                             const QString& appVersion);
};
