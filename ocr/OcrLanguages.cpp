/*
 * Maps Tesseract language codes to the facts the OCR code needs: where the data lives, which
 * languages are installed, display names, the language list to read with, a language's scripts and
 * its common words. The shipped table answers first for its nine codes. Any other code is looked
 * up in QLocale as ISO 639-2 by the part before '_'. The folder is searched again on every call,
 * so installedOcrLanguages and missingOcrLanguage reflect the disk at call time.
 */
#include "ocr/OcrLanguages.h"

#include <QDir>
#include <QLocale>

namespace {

// The fallback and companion language: ocrLanguageOfInterface returns it when no entry matches,
// and ocrLanguagesFor joins it to any other choice.
const QString kEnglish = QStringLiteral("eng");

// The OCR languages shipped beside the interface languages: Tesseract's code, the language's own name (Qt's names of
// some name a country too: "American English", "español de España"), the interface language, by the name of its
// language file, whose readers get it by default, the script Tesseract's script detection names for it, and its
// commonest words, by which a first reading tells the languages of one script apart. The words are given without
// accents, as a reading in another language of the script often gives them, and are matched so.
struct ShippedLanguage
{
    const char* code;
    const char* name;
    const char* interfaceLanguage;
    // Compared by plain equality with the name the module's script detection writes, when
    // ScriptLanguages picks the candidates of a script.
    const char* script;
    // Single spaces apart; ocrLanguageWords splits them, and the words are passed through
    // plainWord before matching.
    const char* words;
};
// shippedLanguage and ocrLanguageOfInterface both return the first match, so a repeated code or
// interface name would hide the later entry.
const ShippedLanguage kShipped[] = {
    {"ara", "العربية", "Arabic", "Arabic",
     "في من على الى ان التي الذي عن ما هذا هذه كان لا مع او كما قد ثم بين ذلك كل لم حيث عند هو هي الذين وقد "
     "ولا وهو وفي الا اذا يكون"},
    {"deu", "Deutsch", "German", "Latin",
     "der die und das den des dem ist nicht ein eine einer eines einem mit von sich auf fur zu im auch sind wird "
     "werden oder als wenn bei nach aus wie aber noch nur dass kann diese dieser wir man hat zum zur uber durch "
     "gilt sei"},
    {"eng", "English", "English", "Latin",
     "the and of to is that for it with as was on are be by this which or from an not have at can if you we they "
     "has will when there their its all but been these into other more also such only than then each must may "
     "would should"},
    {"fas", "فارسی", "Persian", "Arabic",
     "و در به از که این را با است برای ان یک تا می هم بر شده های شود کند اما یا بود نیز خود هر دارد باید کرد ما "
     "ها نه او"},
    {"fra", "Français", "French", "Latin",
     "le la les de des du et est un une en que qui dans pour pas au aux sur par ce cette il elle ne se sont avec "
     "plus ou mais son sa ses nous vous leur on comme tout peut etre"},
    {"ita", "Italiano", "Italian", "Latin",
     "il lo la gli le di del della dei delle che un una per non con sono si da al alla nel nella come anche piu "
     "questo questa ma ha essere tra sul degli dal ad ed puo"},
    {"por", "Português", "PortugueseBrazil", "Latin",
     "os as de do da dos das que em um uma no na nos para com nao por se ao mais como mas foi ser pelo pela sao "
     "esta este tambem ou seu sua quando entre sobre tem ja"},
    {"spa", "Español", "Spanish", "Latin",
     "el la los las de del que en un una es por con para se no lo al como mas su sus pero este esta son ha muy ya "
     "tambien entre cuando sin sobre hay puede donde hasta"},
    {"tur", "Türkçe", "Turkish", "Latin",
     "ve bir bu da de ile icin olarak olan gibi daha cok en ne her veya ya ki kadar sonra ancak ise oldugu degil "
     "var yok sekilde sadece ayni tum butun icinde uzere"},
};

// Exact match only: a suffixed code such as "deu_latf" is not found, and callers fall back to
// QLocale.
const ShippedLanguage* shippedLanguage(const QString& code)
{
    for (const ShippedLanguage& shipped : kShipped)
        if (code == QLatin1String(shipped.code))
            return &shipped;
    return nullptr;
}

// Tesseract's names of the scripts of languages Qt knows by one script of its own.
QString scriptName(QLocale::Script script)
{
    switch (script) {
    case QLocale::SimplifiedHanScript:
    case QLocale::TraditionalHanScript:
    case QLocale::HanScript:
        return QStringLiteral("Han");
    case QLocale::KoreanScript:
    case QLocale::HangulScript:
        return QStringLiteral("Hangul");
    // QLocale has no script for the language; the empty name makes ocrLanguageScripts return an
    // empty list.
    case QLocale::AnyScript:
        return {};
    default:
        return QLocale::scriptToString(script);
    }
}

// A folder that does not exist lists no files. So an empty or wrong TESSDATA_PREFIX falls through
// to the next candidate.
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
    // The first folder with data wins. Languages that exist only in a later folder are not seen.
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
        // Strips the 12-character suffix: "chi_sim.traineddata" gives "chi_sim".
        const QString code = file.chopped(int(qstrlen(".traineddata")));
        // The empty check drops a file named just ".traineddata".
        if (code != QLatin1String("osd") && code != QLatin1String("equ") && !code.isEmpty())
            codes.append(code);
    }
    return codes;
}

QString ocrLanguageName(const QString& code)
{
    if (const ShippedLanguage* shipped = shippedLanguage(code))
        return QString::fromUtf8(shipped->name);
    // "chi_sim" is looked up as "chi", so variants of one language share a name.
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
    if (code == kAutomaticOcrLanguage)
        return code;
    // An empty choice gives English alone, never "+eng".
    if (code.isEmpty() || code == kEnglish)
        return kEnglish;
    return code + QLatin1Char('+') + kEnglish;
}

std::optional<QString> missingOcrLanguage(const QString& languages)
{
    if (languages == kAutomaticOcrLanguage)
        return std::nullopt;
    const QStringList installed = installedOcrLanguages();
    // "deu+" splits into "deu" and an empty code, which no installed list contains, so the empty
    // code is reported.
    const QStringList wanted = languages.split(QLatin1Char('+'));
    for (const QString& code : wanted)
        if (!installed.contains(code))
            return code;
    return std::nullopt;
}

QString ocrLanguageEnglishName(const QString& code)
{
    // Unlike ocrLanguageName, this skips the shipped table; every code goes through QLocale.
    const QLocale::Language language =
        QLocale::codeToLanguage(code.section(QLatin1Char('_'), 0, 0), QLocale::ISO639Part2);
    if (language == QLocale::AnyLanguage || language == QLocale::C)
        return code;
    return QLocale::languageToString(language);
}

QStringList ocrLanguageScripts(const QString& code)
{
    if (const ShippedLanguage* shipped = shippedLanguage(code))
        return {QLatin1String(shipped->script)};
    // Tesseract's script detection calls a page of kana and kanji Japanese, one of Hangul Korean.
    const QString base = code.section(QLatin1Char('_'), 0, 0);
    if (base == QLatin1String("jpn"))
        return {QStringLiteral("Japanese"), QStringLiteral("Han"), QStringLiteral("Katakana"),
                QStringLiteral("Hiragana")};
    if (base == QLatin1String("kor"))
        return {QStringLiteral("Korean"), QStringLiteral("Hangul")};
    const QLocale::Language language = QLocale::codeToLanguage(base, QLocale::ISO639Part2);
    if (language == QLocale::AnyLanguage || language == QLocale::C)
        return {};
    // Only QLocale's default script for the language is given.
    const QString name = scriptName(QLocale(language).script());
    return name.isEmpty() ? QStringList() : QStringList{name};
}

QStringList ocrLanguageWords(const QString& code)
{
    const ShippedLanguage* shipped = shippedLanguage(code);
    // Codes outside the table give no words, so such a candidate scores 0 and likeliestLanguage
    // never picks it.
    return shipped ? QString::fromUtf8(shipped->words).split(QLatin1Char(' '), Qt::SkipEmptyParts) : QStringList();
}
