/*
 * Turns the user's interface language into a Windows language identifier, which the language-code
 * table is searched by when a language file has to be chosen. `languageIdForLocaleName` reduces a
 * locale name to a lowercase tag joined by dashes, tries ever shorter forms of it against a fixed
 * table and falls back to 1033. `userInterfaceLanguageId` asks the system for its preferred
 * interface languages, unless a source set through `setUserInterfaceLanguageSource` is present,
 * which then decides alone.
 */
#include "i18n/UserLanguage.h"

#include <QLocale>
#include <QStringList>

#include <optional>
#include <utility>

namespace {

// One table row: `name` is a lowercase tag with dashes, compared exactly, and `id` the identifier
// it stands for.
struct LanguageIdEntry
{
    const char* name;
    quint16 id;
};

// Windows language identifiers of every language that ships and of the common ones. A name without a region
// stands for the language's default, the identifier Windows gives the neutral language.
const LanguageIdEntry kLanguageIds[] = {
    {"af", 1078},          {"af-za", 1078},      {"am", 1118},         {"am-et", 1118},      {"ar", 1025},
    {"ar-sa", 1025},       {"ar-iq", 2049},      {"ar-eg", 3073},      {"ar-ly", 4097},      {"ar-dz", 5121},
    {"ar-ma", 6145},       {"ar-tn", 7169},      {"ar-om", 8193},      {"ar-ye", 9217},      {"ar-sy", 10241},
    {"ar-jo", 11265},      {"ar-lb", 12289},     {"ar-kw", 13313},     {"ar-ae", 14337},     {"ar-bh", 15361},
    {"ar-qa", 16385},      {"az", 1068},         {"az-latn-az", 1068}, {"az-cyrl-az", 2092}, {"be", 1059},
    {"be-by", 1059},       {"bg", 1026},         {"bg-bg", 1026},      {"bn", 1093},         {"bn-in", 1093},
    {"bn-bd", 2117},       {"bs", 5146},         {"bs-latn-ba", 5146}, {"bs-ba", 5146},      {"ca", 1027},
    {"ca-es", 1027},       {"cs", 1029},         {"cs-cz", 1029},      {"cy", 1106},         {"cy-gb", 1106},
    {"da", 1030},          {"da-dk", 1030},      {"de", 1031},         {"de-de", 1031},      {"de-ch", 2055},
    {"de-at", 3079},       {"de-lu", 4103},      {"de-li", 5127},      {"el", 1032},         {"el-gr", 1032},
    {"en", 1033},          {"en-us", 1033},      {"en-gb", 2057},      {"en-au", 3081},      {"en-ca", 4105},
    {"en-nz", 5129},       {"en-ie", 6153},      {"en-za", 7177},      {"en-jm", 8201},      {"en-bz", 10249},
    {"en-tt", 11273},      {"en-zw", 12297},     {"en-ph", 13321},     {"en-in", 16393},     {"en-my", 17417},
    {"en-sg", 18441},      {"es", 3082},         {"es-es", 3082},      {"es-mx", 2058},      {"es-gt", 4106},
    {"es-cr", 5130},       {"es-pa", 6154},      {"es-do", 7178},      {"es-ve", 8202},      {"es-co", 9226},
    {"es-pe", 10250},      {"es-ar", 11274},     {"es-ec", 12298},     {"es-cl", 13322},     {"es-uy", 14346},
    {"es-py", 15370},      {"es-bo", 16394},     {"es-sv", 17418},     {"es-hn", 18442},     {"es-ni", 19466},
    {"es-pr", 20490},      {"es-us", 21514},     {"es-419", 22538},    {"et", 1061},         {"et-ee", 1061},
    {"eu", 1069},          {"eu-es", 1069},      {"fa", 1065},         {"fa-ir", 1065},      {"fi", 1035},
    {"fi-fi", 1035},       {"fil", 1124},        {"fil-ph", 1124},     {"fo", 1080},         {"fo-fo", 1080},
    {"fr", 1036},          {"fr-fr", 1036},      {"fr-be", 2060},      {"fr-ca", 3084},      {"fr-ch", 4108},
    {"fr-lu", 5132},       {"fr-mc", 6156},      {"ga", 2108},         {"ga-ie", 2108},      {"gl", 1110},
    {"gl-es", 1110},       {"gu", 1095},         {"gu-in", 1095},      {"he", 1037},         {"he-il", 1037},
    {"hi", 1081},          {"hi-in", 1081},      {"hr", 1050},         {"hr-hr", 1050},      {"hr-ba", 4122},
    {"hu", 1038},          {"hu-hu", 1038},      {"hy", 1067},         {"hy-am", 1067},      {"id", 1057},
    {"id-id", 1057},       {"is", 1039},         {"is-is", 1039},      {"it", 1040},         {"it-it", 1040},
    {"it-ch", 2064},       {"ja", 1041},         {"ja-jp", 1041},      {"ka", 1079},         {"ka-ge", 1079},
    {"kk", 1087},          {"kk-kz", 1087},      {"km", 1107},         {"km-kh", 1107},      {"kn", 1099},
    {"kn-in", 1099},       {"ko", 1042},         {"ko-kr", 1042},      {"ky", 1088},         {"ky-kg", 1088},
    {"lo", 1108},          {"lo-la", 1108},      {"lt", 1063},         {"lt-lt", 1063},      {"lv", 1062},
    {"lv-lv", 1062},       {"mk", 1071},         {"mk-mk", 1071},      {"ml", 1100},         {"ml-in", 1100},
    {"mn", 1104},          {"mn-mn", 1104},      {"mr", 1102},         {"mr-in", 1102},      {"ms", 1086},
    {"ms-my", 1086},       {"ms-bn", 2110},      {"mt", 1082},         {"mt-mt", 1082},      {"nb", 1044},
    {"nb-no", 1044},       {"no", 1044},         {"nn", 2068},         {"nn-no", 2068},      {"ne", 1121},
    {"ne-np", 1121},       {"nl", 1043},         {"nl-nl", 1043},      {"nl-be", 2067},      {"pa", 1094},
    {"pa-in", 1094},       {"pl", 1045},         {"pl-pl", 1045},      {"ps", 1123},         {"ps-af", 1123},
    {"pt", 1046},          {"pt-br", 1046},      {"pt-pt", 2070},      {"rm", 1047},         {"rm-ch", 1047},
    {"ro", 1048},          {"ro-ro", 1048},      {"ru", 1049},         {"ru-ru", 1049},      {"si", 1115},
    {"si-lk", 1115},       {"sk", 1051},         {"sk-sk", 1051},      {"sl", 1060},         {"sl-si", 1060},
    {"sq", 1052},          {"sq-al", 1052},      {"sr", 10266},        {"sr-rs", 10266},     {"sr-cyrl", 10266},
    {"sr-cyrl-rs", 10266}, {"sr-latn", 9242},    {"sr-latn-rs", 9242}, {"sr-me", 12314},     {"sr-cyrl-me", 12314},
    {"sr-latn-me", 11290}, {"sv", 1053},         {"sv-se", 1053},      {"sv-fi", 2077},      {"sw", 1089},
    {"sw-ke", 1089},       {"ta", 1097},         {"ta-in", 1097},      {"te", 1098},         {"te-in", 1098},
    {"tg", 1064},          {"tg-tj", 1064},      {"tg-cyrl-tj", 1064}, {"th", 1054},         {"th-th", 1054},
    {"tr", 1055},          {"tr-tr", 1055},      {"tt", 1092},         {"tt-ru", 1092},      {"uk", 1058},
    {"uk-ua", 1058},       {"ur", 1056},         {"ur-pk", 1056},      {"ur-in", 2080},      {"uz", 1091},
    {"uz-uz", 1091},       {"uz-latn-uz", 1091}, {"uz-cyrl-uz", 2115}, {"vi", 1066},         {"vi-vn", 1066},
    {"zh", 2052},          {"zh-cn", 2052},      {"zh-tw", 1028},      {"zh-hk", 3076},      {"zh-sg", 4100},
    {"zh-mo", 5124},       {"zh-hans", 2052},    {"zh-hans-cn", 2052}, {"zh-hans-sg", 4100}, {"zh-hant", 1028},
    {"zh-hant-tw", 1028},  {"zh-hant-hk", 3076}, {"zh-hant-mo", 5124},
};

// The answer whenever nothing matches; it is the id the table gives "en" and "en-us".
constexpr quint16 kEnglishUnitedStates = 1033;

// A linear search in table order where the first exact match wins; names must already be lowercase
// with dashes, so "de-AT" or "de_at" finds nothing.
std::optional<quint16> findLanguageId(const QString& name)
{
    for (const LanguageIdEntry& entry : kLanguageIds) {
        if (name == QLatin1String(entry.name))
            return entry.id;
    }
    return std::nullopt;
}

// A four-character subtag starting with a letter counts as a script, as "latn" in "sr-latn-rs";
// two-letter regions and "419" never do.
bool isScript(const QString& subtag)
{
    return subtag.size() == 4 && subtag.front().isLetter();
}

// A function-local static, so the override exists on first use; it starts empty, which leaves the
// choice to the system locale.
std::function<quint16()>& languageSourceOverride()
{
    static std::function<quint16()> instance;
    return instance;
}

} // namespace

quint16 languageIdForLocaleName(const QString& name)
{
    // "de_AT.UTF-8@euro" and "de-AT" name the same language.
    QString tag = name.section(QLatin1Char('.'), 0, 0).section(QLatin1Char('@'), 0, 0);
    // Underscores become dashes so that "de_AT" and "de-AT" build the same tag.
    tag.replace(QLatin1Char('_'), QLatin1Char('-'));
    tag = tag.toLower();
    // Empty pieces are dropped, so "de--at" gives "de" and "at", and a name that is empty, or only
    // "." or "@euro", gives no parts and the fallback.
    const QStringList parts = tag.split(QLatin1Char('-'), Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return kEnglishUnitedStates;

    // Candidates in order: the whole tag; with three or more parts and a script second,
    // language-script and then language-region; otherwise language and second subtag; last the
    // language alone. Example: "zh_Hans_HK.UTF-8" gives "zh-hans-hk" (absent), then "zh-hans",
    // which yields 2052.
    QStringList candidates{parts.join(QLatin1Char('-'))};
    if (parts.size() >= 3 && isScript(parts[1]))
        candidates << parts[0] + QLatin1Char('-') + parts[1] << parts[0] + QLatin1Char('-') + parts[2];
    else if (parts.size() >= 2)
        candidates << parts[0] + QLatin1Char('-') + parts[1];
    candidates << parts[0];
    // `std::as_const` keeps the range loop from detaching the implicitly shared list.
    for (const QString& candidate : std::as_const(candidates)) {
        if (const std::optional<quint16> id = findLanguageId(candidate))
            return *id;
    }
    return kEnglishUnitedStates;
}

quint16 userInterfaceLanguageId()
{
    // A set source decides alone and the system locale is never consulted; its result is returned
    // unchecked.
    if (languageSourceOverride())
        return languageSourceOverride()();
    // Only the most preferred language is looked at; later ones are ignored even when the first
    // has no table entry, and an empty list gives the fallback.
    const QStringList languages = QLocale::system().uiLanguages();
    return languages.isEmpty() ? kEnglishUnitedStates : languageIdForLocaleName(languages.first());
}

// Passing an empty function hands the choice back to the system locale.
void setUserInterfaceLanguageSource(std::function<quint16()> newSource)
{
    languageSourceOverride() = std::move(newSource);
}
