#pragma once

#include "core/IniFile.h"

// The language chosen in the language dialog survives the restart as the entry "Language" of the section
// "Settings" in "settings.ini": the name of the language file, which start-up hands to `loadLanguage`.

// The stored language file's name; empty when none is stored, so that the user's interface language decides.
QString readLanguageChoice(const IniFile& file);

// Stores the name in memory; the caller writes the file.
void writeLanguageChoice(IniFile& file, const QString& Filename);
