/*
 * Installs Qt's own translation catalogue for the program's language. A language name, as the
 * language files are named, maps to Qt's language code through a fixed table. Each install first
 * removes what the previous one installed, then looks in the given folder for the "qt_" and then
 * the "qtbase_" catalogue of that code, and installs the first one that loads. The translators are
 * owned here and are taken out of the application on the next install and at destruction.
 */
#include "i18n/QtTranslations.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <QLibraryInfo>
#include <QTranslator>

namespace {

// The languages a language file may be in, by the file's name, and Qt's names of them.
const QHash<QString, QString>& qtLanguages()
{
    // Built once, on the first call; names outside the table, such as "English", have no entry.
    static const QHash<QString, QString> languages{
        {QStringLiteral("Albanian"), QStringLiteral("sq")},
        {QStringLiteral("Arabic"), QStringLiteral("ar")},
        {QStringLiteral("Bulgarian"), QStringLiteral("bg")},
        {QStringLiteral("ChineseSimplified"), QStringLiteral("zh_CN")},
        {QStringLiteral("ChineseTraditional"), QStringLiteral("zh_TW")},
        {QStringLiteral("Czech"), QStringLiteral("cs")},
        {QStringLiteral("Dutch"), QStringLiteral("nl")},
        {QStringLiteral("Finnish"), QStringLiteral("fi")},
        {QStringLiteral("French"), QStringLiteral("fr")},
        {QStringLiteral("German"), QStringLiteral("de")},
        {QStringLiteral("Greek"), QStringLiteral("el")},
        {QStringLiteral("Hebrew"), QStringLiteral("he")},
        {QStringLiteral("Hungarian"), QStringLiteral("hu")},
        {QStringLiteral("Italian"), QStringLiteral("it")},
        {QStringLiteral("Japanese"), QStringLiteral("ja")},
        {QStringLiteral("Korean"), QStringLiteral("ko")},
        {QStringLiteral("Persian"), QStringLiteral("fa")},
        {QStringLiteral("Polish"), QStringLiteral("pl")},
        {QStringLiteral("PortugueseBrazil"), QStringLiteral("pt_BR")},
        {QStringLiteral("PortuguesePortugal"), QStringLiteral("pt_PT")},
        {QStringLiteral("Russian"), QStringLiteral("ru")},
        {QStringLiteral("Slovenian"), QStringLiteral("sl")},
        {QStringLiteral("Spanish"), QStringLiteral("es")},
        {QStringLiteral("Swedish"), QStringLiteral("sv")},
        {QStringLiteral("Turkish"), QStringLiteral("tr")},
        {QStringLiteral("Ukrainian"), QStringLiteral("uk")},
        {QStringLiteral("Vietnamese"), QStringLiteral("vi")},
    };
    return languages;
}

} // namespace

QtTranslations::QtTranslations() = default;

QtTranslations::~QtTranslations()
{
    // Takes the translators out of the application before the vector that owns them destroys them.
    removeInstalled();
}

QString QtTranslations::qtLanguageOf(const QString& languageName)
{
    // value() gives an empty string for a name not in the table, which install reads as "no Qt
    // catalogue".
    return qtLanguages().value(languageName);
}

QString QtTranslations::qtTranslationsFolder()
{
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

bool QtTranslations::install(const QString& languageName, const QString& folder)
{
    // Done first, so a language without a catalogue also leaves none of the earlier language
    // installed.
    removeInstalled();
    const QString language = qtLanguageOf(languageName);
    if (language.isEmpty())
        return false;
    // "qt_LANG" gathers the catalogues of Qt's modules; a language that has none of its own has qtbase's alone.
    // Only a file of the language's exact name counts: QTranslator would otherwise fall back on the catalogue of a
    // neighbouring language ("qt_pt" for "qt_pt_BR").
    for (const QString& catalogue : {QStringLiteral("qt_"), QStringLiteral("qtbase_")}) {
        // For example, folder "/t" and "pt_BR" give "/t/qt_pt_BR.qm", then "/t/qtbase_pt_BR.qm".
        const QString file = folder + QLatin1Char('/') + catalogue + language + QStringLiteral(".qm");
        if (!QFileInfo(file).isFile())
            continue;
        auto translator = std::make_unique<QTranslator>();
        // A translator that fails to load or install is destroyed at the end of this pass, and the
        // next catalogue is tried.
        if (translator->load(file) && QCoreApplication::installTranslator(translator.get())) {
            m_installed.push_back(std::move(translator));
            // At most one catalogue is installed: "qt_" wins over "qtbase_" when both load.
            return true;
        }
    }
    return false;
}

void QtTranslations::removeInstalled()
{
    for (const std::unique_ptr<QTranslator>& translator : m_installed)
        QCoreApplication::removeTranslator(translator.get());
    // Destroys the translators now that the application no longer uses them.
    m_installed.clear();
}
