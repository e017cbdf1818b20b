#include "ocr/OcrLanguages.h"

#include <QDir>
#include <QLocale>

namespace {

const QString kEnglish = QStringLiteral("eng");

// The OCR languages shipped beside the interface languages: Tesseract's code, the language's own name (Qt's names of
// some name a country too: "American English", "español de España"), and the interface language, by the name of its
// language file, whose readers get it by default.
struct ShippedLanguage
{
    const char* code;
    const char* name;
    const char* interfaceLanguage;
};
const ShippedLanguage kShipped[] = {
    {"ara", "العربية", "Arabic"},
    {"deu", "Deutsch", "German"},
    {"eng", "English", "English"},
    {"fas", "فارسی", "Persian"},
    {"fra", "Français", "French"},
    {"ita", "Italiano", "Italian"},
    {"por", "Português", "PortugueseBrazil"},
    {"spa", "Español", "Spanish"},
    {"tur", "Türkçe", "Turkish"},
};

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
    for (const ShippedLanguage& shipped : kShipped)
        if (code == QLatin1String(shipped.code))
            return QString::fromUtf8(shipped.name);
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

QString ocrLanguageOfInterface(const QString& interfaceLanguage)
{
    for (const ShippedLanguage& shipped : kShipped)
        if (interfaceLanguage == QLatin1String(shipped.interfaceLanguage))
            return QLatin1String(shipped.code);
    return kEnglish;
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
