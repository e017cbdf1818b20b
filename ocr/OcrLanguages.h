#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// Tesseract's language data: a file "<code>.traineddata" per language, the code being ISO 639-2 ("deu"), with a
// suffix for a script or variant ("chi_sim").

// The choice that reads each page in the language it is written in: "auto".
inline const QString kAutomaticOcrLanguage = QStringLiteral("auto");

// The folder with the language data: the one TESSDATA_PREFIX names (or its "tessdata" folder) when it holds
// any, otherwise the first of the usual places that does; empty when none does.
QString ocrDataFolder();

// The codes of the languages in the data folder, sorted; Tesseract's helper data (orientation, equations) is
// no language and is left out.
QStringList installedOcrLanguages();

// The language's own name for itself ("Deutsch"), as the OCR language menu shows it; the code when the name is
// not known.
QString ocrLanguageName(const QString& code);

// The OCR language shipped for an interface language, by the name of its language file ("German" gives "deu");
// English for an interface language without one of its own.
QString ocrLanguageOfInterface(const QString& interfaceLanguage);

// The languages OCR reads for the chosen one: it, then English, which most documents contain somewhere
// ("deu+eng"); English alone for English; "auto" for the automatic choice.
QString ocrLanguagesFor(const QString& code);

// The first language of a "+"-joined list whose data is not installed (an empty name included); nothing when
// all are, and for "auto".
std::optional<QString> missingOcrLanguage(const QString& languages);

// The language's name in English ("German"), as the log names the language a page was read in; the code when the
// name is not known.
QString ocrLanguageEnglishName(const QString& code);

// The names Tesseract's script detection gives the script the language is written in ("Latin", "Arabic"); empty
// when it is not known.
QStringList ocrLanguageScripts(const QString& code);

// The language's commonest words, without accents; empty for a language without a list.
QStringList ocrLanguageWords(const QString& code);
