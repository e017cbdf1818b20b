/*
 * Checks that the shipped language files keep up with the code. Every string literal passed to
 * translate() in the source tree, outside tests and build folders, must have a non-blank wording
 * in every file, with the same %s, %d and %u placeholders in the same order. Each file must also
 * read as UTF-8 and name its translator. The locale table must lead each listed locale to the
 * expected file. PROGRAM_DIR and SOURCE_DIR come from the build.
 */
#include "i18n/Translation.h"
#include "i18n/UserLanguage.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

namespace {

const QString kProgramDir = QStringLiteral(PROGRAM_DIR);
const QString kLanguages = kProgramDir + QStringLiteral("/Languages");

// Every key the program's code passes to translate() as a literal, collected from the source tree so that the
// shipped files follow the code as windows are added. Member and qualified calls such as Qt's own
// QCoreApplication::translate() are other functions and are passed over.
QSet<QString> keysInCode()
{
    // The lookbehind rejects a preceding word character, dot, colon or '>', which skips calls such
    // as a.translate, X::translate and p->translate. Only the first argument is captured, and only
    // when it is a literal, optionally wrapped in QStringLiteral or QLatin1String or prefixed with
    // u. Keys held in variables are not collected.
    static const QRegularExpression call(QStringLiteral(
        R"re((?<![\w.:>])translate\(\s*(?:QStringLiteral\(\s*|QLatin1String\(\s*|u)?"((?:[^"\\]|\\.)*)")re"));
    QSet<QString> keys;
    QDirIterator files(QStringLiteral(SOURCE_DIR), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        const QString relative = QDir(QStringLiteral(SOURCE_DIR)).relativeFilePath(path);
        // Any relative path starting with "build" is skipped, including folders whose names only
        // begin with it.
        if (relative.startsWith(QLatin1String("tests/")) || relative.startsWith(QLatin1String("build")))
            continue;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString code = QString::fromUtf8(file.readAll());
        for (const QRegularExpressionMatch& match : call.globalMatch(code)) {
            QString key = match.captured(1);
            key.replace(QLatin1String("\\\""), QLatin1String("\"")).replace(QLatin1String("\\\\"), QLatin1String("\\"));
            keys.insert(key);
        }
    }
    return keys;
}

QStringList shippedLanguageFiles()
{
    return QDir(kLanguages).entryList({QStringLiteral("*.lang.txt")}, QDir::Files, QDir::Name);
}

// The wording on the first line for the key; null when no line begins with the braced key.
QString wordingOf(const QString& key, const QStringList& lines)
{
    for (const QString& line : lines) {
        // The key must open the line exactly, braces included, and mid drops the key and both
        // braces. The null return lets callers tell a missing line from an empty wording.
        if (line.startsWith(QLatin1Char('{') + key + QLatin1Char('}')))
            return line.mid(key.size() + 2);
    }
    return {};
}

QStringList placeholders(const QString& text)
{
    // Placeholders are compared as lists, so both their count and their order must match the
    // key's.
    static const QRegularExpression placeholder(QStringLiteral("%[sdu]"));
    QStringList found;
    for (const QRegularExpressionMatch& match : placeholder.globalMatch(text))
        found << match.captured();
    return found;
}

TEST(ShippedLanguagesTest, TheScanFindsTheProgramsKeys)
{
    const QSet<QString> keys = keysInCode();
    // Guards against the pattern silently finding nothing, which would make the next test pass
    // vacuously.
    for (const char* key : {"Restart Application?", "Confirmation", "Yes", "No", "Contribute to Translation"})
        EXPECT_TRUE(keys.contains(QString::fromUtf8(key))) << key;
}

TEST(ShippedLanguagesTest, EveryFileTranslatesEveryKeyOfTheCode)
{
    const QStringList files = shippedLanguageFiles();
    for (const char* name : {"German", "French", "Spanish", "Turkish", "Italian", "PortugueseBrazil"})
        EXPECT_TRUE(files.contains(QString::fromUtf8(name) + QStringLiteral(".lang.txt"))) << name;

    const QSet<QString> keys = keysInCode();
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        QStringList lines;
        ASSERT_TRUE(readLanguageLines(kLanguages + QLatin1Char('/') + name, lines));
        // A replacement character in the read lines marks bytes that did not decode as UTF-8.
        EXPECT_FALSE(lines.join(QString()).contains(QChar::ReplacementCharacter)) << "not UTF-8";
        EXPECT_FALSE(wordingOf(QStringLiteral("INFO:Translated By"), lines).trimmed().isEmpty());
        for (const QString& key : keys) {
            const QString wording = wordingOf(key, lines);
            EXPECT_FALSE(wording.trimmed().isEmpty()) << "no translation of " << key.toStdString();
            EXPECT_EQ(placeholders(wording), placeholders(key)) << key.toStdString();
        }
    }
}

// The table sends each user language to its file, and the files load under the names the dialog shows.
TEST(ShippedLanguagesTest, TheTableLeadsEachLanguageToItsFile)
{
    const struct
    {
        const char* locale;
        const char* language;
    } cases[] = {
        {"de-DE", "German"},  {"de-CH", "German"},           {"fr-FR", "French"},   {"fr-CA", "French"},
        {"es-ES", "Spanish"}, {"es-MX", "Spanish"},          {"es-419", "Spanish"}, {"tr-TR", "Turkish"},
        {"it-IT", "Italian"}, {"pt-BR", "PortugueseBrazil"}, {"en-US", ""},         {"ja-JP", ""},
    };
    for (const auto& c : cases) {
        const quint16 id = languageIdForLocaleName(QString::fromUtf8(c.locale));
        setUserInterfaceLanguageSource([id] { return id; });
        // An empty file name lets the table choose, and en-US and ja-JP are expected to load no
        // file.
        loadLanguageFile(QString(), ProgramFolder(kProgramDir + QStringLiteral("/quillory")));
        EXPECT_EQ(languageName(), QString::fromUtf8(c.language)) << c.locale;
    }
    // An empty source restores the default, so later tests see the real user language.
    setUserInterfaceLanguageSource({});
}

} // namespace
