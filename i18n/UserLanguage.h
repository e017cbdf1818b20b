#pragma once

#include <QString>

#include <functional>

// The user's interface language as a Windows language identifier (LANGID), the key of "LanguageCodes.csv":
// the first of the system's interface languages, mapped by `languageIdForLocaleName`.
quint16 userInterfaceLanguageId();

// The LANGID of a locale name such as "de-DE", "de_AT" or "zh-Hant-TW": the whole name first, then the
// language with its script, then with its region, then the language alone; 1033 (English, United States) when
// the language is not known.
quint16 languageIdForLocaleName(const QString& name);

// Tests choose the interface language; an empty function restores the system's.
void setUserInterfaceLanguageSource(std::function<quint16()> source);
