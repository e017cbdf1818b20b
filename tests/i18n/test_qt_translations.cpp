#include "i18n/QtTranslations.h"
#include "i18n/Translation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A text of Qt's own, as its dialogs and standard buttons show it.
QString qtCancel()
{
    return QCoreApplication::translate("QPlatformTheme", "Cancel");
}

// Every shipped language has Qt's catalogue in Qt's translations folder (Debian qt6-translations-l10n), so that
// Qt's dialogs speak it; a new language file without one fails here.
TEST(QtTranslationsTest, EveryShippedLanguageHasQtsCatalogue)
{
    const QStringList files =
        QDir(QStringLiteral(LANGUAGES_DIR)).entryList({QStringLiteral("*.lang.txt")}, QDir::Files, QDir::Name);
    ASSERT_FALSE(files.isEmpty());
    for (const QString& file : files) {
        const QString language = languageNameOf(file);
        QtTranslations translations;
        EXPECT_FALSE(QtTranslations::qtLanguageOf(language).isEmpty()) << qPrintable(language);
        EXPECT_TRUE(translations.install(language)) << qPrintable(language);
        EXPECT_NE(qtCancel(), QStringLiteral("Cancel")) << qPrintable(language);
    }
    EXPECT_EQ(qtCancel(), QStringLiteral("Cancel"));
}

// Which catalogue a language gets from a folder; none leaves Qt in English, and the object's end takes its
// catalogue away.
TEST(QtTranslationsTest, TakesTheLanguagesOwnCatalogueOnly)
{
    const QString qtFolder = QtTranslations::qtTranslationsFolder();
    QTemporaryDir folder;
    ASSERT_TRUE(
        QFile::copy(qtFolder + QStringLiteral("/qtbase_de.qm"), folder.filePath(QStringLiteral("qtbase_de.qm"))));
    // A catalogue of Portuguese without a country, which neither Portugal's nor Brazil's Portuguese may take.
    ASSERT_TRUE(
        QFile::copy(qtFolder + QStringLiteral("/qtbase_pt_BR.qm"), folder.filePath(QStringLiteral("qtbase_pt.qm"))));
    const struct
    {
        const char* language;
        bool installed;
        const char* cancel;
    } cases[] = {
        // qtbase's catalogue alone, where the folder has no "qt_de".
        {"German", true, "Abbrechen"}, {"PortugueseBrazil", false, "Cancel"}, {"PortuguesePortugal", false, "Cancel"},
        {"English", false, "Cancel"},  {"Klingon", false, "Cancel"},          {"", false, "Cancel"},
    };
    for (const auto& c : cases) {
        {
            QtTranslations translations;
            EXPECT_EQ(translations.install(QString::fromUtf8(c.language), folder.path()), c.installed) << c.language;
            EXPECT_EQ(qtCancel(), QString::fromUtf8(c.cancel)) << c.language;
            // Another install replaces the first.
            translations.install(QStringLiteral("English"), folder.path());
            EXPECT_EQ(qtCancel(), QStringLiteral("Cancel")) << c.language;
            translations.install(QString::fromUtf8(c.language), folder.path());
        }
        EXPECT_EQ(qtCancel(), QStringLiteral("Cancel")) << c.language;
    }
}

} // namespace
