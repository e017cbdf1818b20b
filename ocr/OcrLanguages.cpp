#include "ocr/OcrLanguages.h"

#include <QDir>
#include <QHash>
#include <QLocale>

namespace {

const QString kEnglish = QStringLiteral("eng");

bool holdsLanguageData(const QString& folder)
{
    return !folder.isEmpty() && !QDir(folder).entryList({QStringLiteral("*.traineddata")}, QDir::Files).isEmpty();
}

} // namespace

QString ocrDataFolder()
{
    QStringList candidates;
    const QString prefix = qEnvironmentVariable("TESSDATA_PREFIX");
    if (!prefix.isEmpty())
        candidates << prefix << QDir(prefix).filePath(QStringLiteral("tessdata"));
    candidates << QStringLiteral("/usr/share/tesseract-ocr/5/tessdata")
               << QStringLiteral("/usr/share/tesseract-ocr/4.00/tessdata") << QStringLiteral("/usr/share/tessdata")
               << QStringLiteral("/usr/local/share/tessdata");
    for (const QString& folder : candidates)
        if (holdsLanguageData(folder))
            return QDir(folder).absolutePath();
    return {};
}

QStringList installedOcrLanguages()
{
    const QString folder = ocrDataFolder();
    if (folder.isEmpty())
        return {};
    QStringList codes;
    for (const QString& file : QDir(folder).entryList({QStringLiteral("*.traineddata")}, QDir::Files, QDir::Name)) {
        const QString code = file.chopped(int(qstrlen(".traineddata")));
        if (code != QLatin1String("osd") && code != QLatin1String("equ") && !code.isEmpty())
            codes.append(code);
    }
    return codes;
}

QString ocrLanguageName(const QString& code)
{
    // Qt's own names of some languages name a country too ("American English", "español de España"); the
    // languages of the program's menus have theirs here.
    static const QHash<QString, QString> names{
        {QStringLiteral("ara"), QStringLiteral("العربية")},   {QStringLiteral("deu"), QStringLiteral("Deutsch")},
        {QStringLiteral("eng"), QStringLiteral("English")},   {QStringLiteral("fas"), QStringLiteral("فارسی")},
        {QStringLiteral("fra"), QStringLiteral("Français")},  {QStringLiteral("ita"), QStringLiteral("Italiano")},
        {QStringLiteral("por"), QStringLiteral("Português")}, {QStringLiteral("spa"), QStringLiteral("Español")},
        {QStringLiteral("tur"), QStringLiteral("Türkçe")},
    };
    if (const auto known = names.constFind(code); known != names.constEnd())
        return *known;
    const QString base = code.section(QLatin1Char('_'), 0, 0);
    const QLocale::Language language = QLocale::codeToLanguage(base, QLocale::ISO639Part2);
    if (language == QLocale::AnyLanguage || language == QLocale::C)
        return code;
    const QString name = QLocale(language).nativeLanguageName();
    if (name.isEmpty())
        return code;
    // Native names of some languages start in lower case ("français"); a menu item starts in upper case.
    return name.left(1).toUpper() + name.mid(1);
}

QString ocrLanguagesFor(const QString& code)
{
    if (code.isEmpty() || code == kEnglish)
        return kEnglish;
    return code + QLatin1Char('+') + kEnglish;
}

std::optional<QString> missingOcrLanguage(const QString& languages)
{
    const QStringList installed = installedOcrLanguages();
    const QStringList wanted = languages.split(QLatin1Char('+'));
    for (const QString& code : wanted)
        if (!installed.contains(code))
            return code;
    return std::nullopt;
}
