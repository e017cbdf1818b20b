#pragma once

#include "core/AppIdentity.h"
#include "core/Settings.h"
#include "i18n/QtTranslations.h"

#include <QString>

#include <memory>
#include <optional>

struct AppContext;

// What the program reads before its window exists, in this order: its identity from the executable's version
// table, its data folder and the settings in it, and the language of its texts, Qt's own texts included. The
// window is then built complete and in that language.
struct ProgramStart
{
    AppIdentity identity;
    // Ends in a separator.
    QString dataFolder;
    std::unique_ptr<Settings> settings;
    // Installed while the program runs: Qt's dialogs and buttons speak the interface language.
    std::unique_ptr<QtTranslations> qtTranslations;

    // Each error is shown in the error box as it comes. Without its identity the program cannot name its data
    // folder or its window, and there is nothing; a settings file that cannot be read leaves the defaults in
    // memory, and the program goes on.
    static std::optional<ProgramStart> read(const AppContext& context);
};
