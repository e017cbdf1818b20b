/*
 * Reads the start-up state in dependency order and hands it back whole, or nothing when the
 * identity cannot be read.
 */
#include "gui/main/ProgramStart.h"

#include "core/VersionInfo.h"
#include "gui/common/AppContext.h"
#include "gui/common/ErrorBox.h"
#include "i18n/Translation.h"
#include "platform/DataFolder.h"

std::optional<ProgramStart> ProgramStart::read(const AppContext& context)
{
    ProgramStart start;
    const QString executable = context.programFolder.executable();
    // The identity's failure alone ends the start: when runGuarded reports it, no ProgramStart
    // comes back.
    if (!runGuarded(nullptr, [&] {
            VersionStrings version;
            readVersionStrings(executable, version);
            start.identity = AppIdentity::from(version, readFileVersion(executable));
        }))
        return std::nullopt;
    start.dataFolder = chooseDataFolder(context.programFolder.path(), context.userDataRoot, start.identity.companyName,
                                        start.identity.productName);
    start.settings = std::make_unique<Settings>(start.dataFolder);
    // The result of opening the settings is ignored, so the program goes on either way.
    runGuarded(nullptr, [&] { start.settings->open(); });
    loadLanguageFile(start.settings->languageFile(), context.programFolder);
    // Qt's translations follow the language file, for the languageName() in effect once that file
    // has been loaded.
    start.qtTranslations = std::make_unique<QtTranslations>();
    start.qtTranslations->install(languageName());
    return start;
}
