#pragma once

#include <QString>

#include <memory>
#include <vector>

class QTranslator;

// Qt's own texts in the interface language: the buttons of the file dialogs and of the standard boxes, a text
// field's context menu and the like. Qt ships its translations as catalogues of its own (Debian
// qt6-translations-l10n) in its translations folder; the catalogue of the language the program's language file is
// in is installed on the application for as long as this object lives.
class QtTranslations
{
public:
    QtTranslations();
    ~QtTranslations();
    QtTranslations(const QtTranslations&) = delete;
    QtTranslations& operator=(const QtTranslations&) = delete;

    // Qt's name of the language a language file is in, by the file's name ("German" gives "de",
    // "PortugueseBrazil" "pt_BR"); empty for English and for a name the table does not know.
    static QString qtLanguageOf(const QString& languageName);
    // Qt's translations folder.
    static QString qtTranslationsFolder();

    // Installs Qt's catalogue for the language, replacing one installed before; false when there is none to
    // install (English, an unknown language, or no catalogue in the folder), and Qt speaks English.
    bool install(const QString& languageName, const QString& folder = qtTranslationsFolder());

private:
    void removeInstalled();

    std::vector<std::unique_ptr<QTranslator>> m_installed;
};
