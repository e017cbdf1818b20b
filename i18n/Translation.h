#pragma once

#include "platform/ProgramFolder.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>

// The process-wide language state. `loadLanguageFile` writes it once, on the main thread, while the main window is
// being created; afterwards it is only read, so lookups need no lock.

// The program folder followed by "Languages", without a trailing separator.
const QString& languageFolder();
// The names (without path) of the language files in `languageFolder`, in the order the folder lists them.
const QStringList& languageFileList();
// The loaded file's name up to its first ".lang.txt"; empty when none is loaded or the name lacks ".lang.txt".
const QString& languageName();
// The full path of the loaded language file; empty when no language is loaded.
const QString& languageFile();
// The lines of the loaded language file in file order.
const QStringList& languageLines();

// Settles the language: `fileName` names a file in the program's "Languages" folder; when it is blank, the file
// that "LanguageCodes.csv" assigns to the user's interface language is taken. Never reports an error: whatever
// is missing leaves the program in English.
void loadLanguageFile(const QString& fileName, const ProgramFolder& programFolder = ProgramFolder::ofRunningProgram());

// Appends the name of every file in `folder` that matches "*lang.txt" to `languageFileList`.
void findLanguageFiles(const QString& folder);

// The current language's wording of an English text, or the text itself when the language has none.
QString translate(const QString& text);

// A translated text with its placeholders (such as "%s" or "%d") filled with the values, in order, each where
// the translation placed it. What a value holds is never taken for a placeholder; placeholders beyond the values
// stay as they are.
QString fillPlaceholders(QString text, QLatin1String placeholder, const QStringList& values);

// The wording of `key` in lines the caller loaded itself; an empty wording stays empty.
QString translateFromLines(const QString& key, const QStringList& lines);

// The part of a language file's name before its first ".lang.txt"; empty when there is none.
QString languageNameOf(const QString& fileName);

// The language file that a "LanguageCodes.csv" table (its bytes) assigns to a language, spelled as `fileList`
// lists it; empty when no line names the language or no listed file has the named name.
QString languageFileInTable(QByteArrayView table, quint16 languageId, const QStringList& fileList);

// Reads a language file as UTF-8 lines the way `loadLanguageFile` does. False when the file cannot be read.
bool readLanguageLines(const QString& path, QStringList& lines);
