#pragma once

#include "platform/ProgramFolder.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>

// The process-wide language state. `loadLanguage` writes it once, on the main thread, while the main window is
// being created; afterwards it is only read, so lookups need no lock.

// The program folder followed by "Languages", without a trailing separator.
const QString& LanguageFolder();
// The names (without path) of the language files in `LanguageFolder`, in the order the folder lists them.
const QStringList& LanguageFileList();
// The loaded file's name up to its first ".lang.txt"; empty when none is loaded or the name lacks ".lang.txt".
const QString& LanguageName();
// The full path of the loaded language file; empty when no language is loaded.
const QString& LanguageFile();
// The lines of the loaded language file in file order.
const QStringList& LanguageLines();

// Settles the language: `FileName` names a file in the program's "Languages" folder; when it is blank, the file
// that "LanguageCodes.csv" assigns to the user's interface language is taken. Never reports an error: whatever
// is missing leaves the program in English.
void loadLanguage(const QString& FileName, const ProgramFolder& programFolder = ProgramFolder::ofRunningProgram());

// Appends the name of every file in `Folder` that matches "*lang.txt" to `LanguageFileList`.
void FindLanguageFiles(const QString& Folder);

// The current language's wording of an English text, or the text itself when the language has none.
QString translate(const QString& text);

// The wording of `Key` in lines the caller loaded itself; an empty wording stays empty.
QString TranslateFromList(const QString& Key, const QStringList& Lines);

// The text without spaces and control characters (everything up to U+0020) at either end; other blanks stay.
QString trimmedOfControls(QStringView text);

// The part of a language file's name before its first ".lang.txt"; empty when there is none.
QString languageNameOf(const QString& fileName);

// The lines of a language file's bytes: UTF-8, with or without a byte-order mark.
QStringList languageLinesOf(QByteArrayView bytes);

// The language file that a "LanguageCodes.csv" table (its bytes) assigns to a language, spelled as `fileList`
// lists it; empty when no line names the language or no listed file has the named name.
QString languageFileInTable(QByteArrayView table, quint16 languageId, const QStringList& fileList);

// Reads a language file as UTF-8 lines the way `loadLanguage` does. False when the file cannot be read.
bool readLanguageLines(const QString& path, QStringList& lines);
