/*
 * Reads and writes the chosen language file's name as one entry of an IniFile's "Settings"
 * section; the caller does the saving.
 */
#include "core/LanguageChoice.h"

namespace {
const QString kSection = QStringLiteral("Settings");
const QString kEntry = QStringLiteral("Language");
} // namespace

QString readLanguageChoice(const IniFile& file)
{
    return file.readString(kSection, kEntry);
}

void writeLanguageChoice(IniFile& file, const QString& fileName)
{
    file.writeString(kSection, kEntry, fileName);
}
