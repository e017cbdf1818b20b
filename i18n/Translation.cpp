#include "i18n/Translation.h"

#include "core/TextDecoding.h"
#include "i18n/UserLanguage.h"
#include "platform/OsError.h"
#include "platform/RegularFile.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString kLanguageSuffix = QStringLiteral(".lang.txt");

struct LanguageState
{
    QString folder;
    QStringList fileList;
    QString name;
    QString file;
    QStringList lines;
};

LanguageState& state()
{
    static LanguageState instance;
    return instance;
}

// Only the letters A to Z are folded, as the file names of the table are compared.
QString foldAsciiLetters(const QString& text)
{
    QString folded = text;
    for (QChar& c : folded) {
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + ('a' - 'A'));
    }
    return folded;
}

// The language file that "LanguageCodes.csv" assigns to the user's interface language, spelled as the folder
// lists it; empty when no line names the language or no listed file has the named name. A table that cannot
// be read names none.
QString languageFileForUser(const QString& folder, const QStringList& fileList)
{
    const QString table = folder + QStringLiteral("/LanguageCodes.csv");
    if (!QFileInfo::exists(table))
        return {};
    const quint16 languageId = userInterfaceLanguageId();
    QByteArray bytes;
    try {
        bytes = readRegularFile(table);
    } catch (const OsError&) {
        return {};
    }
    return languageFileInTable(bytes, languageId, fileList);
}

// The line rule shared by both lookups: the first line that begins with the braced key decides, and its wording
// is everything after the line's first closing brace, untrimmed.
bool findWording(const QString& key, const QStringList& lines, QString& wording)
{
    const QString prefix = QLatin1Char('{') + key + QLatin1Char('}');
    for (const QString& line : lines) {
        if (line.startsWith(prefix)) {
            wording = line.mid(line.indexOf(QLatin1Char('}')) + 1);
            return true;
        }
    }
    return false;
}

} // namespace

const QString& languageFolder()
{
    return state().folder;
}

const QStringList& languageFileList()
{
    return state().fileList;
}

const QString& languageName()
{
    return state().name;
}

const QString& languageFile()
{
    return state().file;
}

const QStringList& languageLines()
{
    return state().lines;
}

QString languageNameOf(const QString& fileName)
{
    const qsizetype at = fileName.indexOf(kLanguageSuffix);
    return at < 0 ? QString() : fileName.left(at);
}

QString languageFileInTable(QByteArrayView table, quint16 languageId, const QStringList& fileList)
{
    const QString id = QString::number(languageId);
    QString wanted;
    bool found = false;
    // The table is decoded by its byte-order mark, else as Windows-1252, where every byte is a character.
    const QStringList lines = TextDecoding::splitLines(
        TextDecoding::decodeByMark(table, TextDecoding::Encoding::Windows1252, TextDecoding::InvalidUtf8::Replace));
    for (const QString& line : lines) {
        const qsizetype comma = line.indexOf(QLatin1Char(','));
        if (comma < 0)
            continue;
        if (TextDecoding::trimmedOfControls(QStringView(line).left(comma)) == id) {
            wanted = TextDecoding::trimmedOfControls(QStringView(line).mid(comma + 1)).toString();
            found = true;
            break;
        }
    }
    if (!found)
        return {};
    const QString foldedWanted = foldAsciiLetters(wanted);
    for (const QString& name : fileList) {
        if (foldAsciiLetters(name) == foldedWanted)
            return name;
    }
    return {};
}

bool readLanguageLines(const QString& path, QStringList& lines)
{
    lines.clear();
    try {
        const QByteArray bytes = readRegularFile(path);
        lines = TextDecoding::splitLines(TextDecoding::decode(
            TextDecoding::withoutUtf8Mark(bytes), TextDecoding::Encoding::Utf8, TextDecoding::InvalidUtf8::Replace));
    } catch (const OsError&) {
        return false;
    }
    return true;
}

void findLanguageFiles(const QString& folder)
{
    // Hidden and system entries count too; the folder's own order is kept.
    const QDir dir(folder);
    state().fileList.append(
        dir.entryList({QStringLiteral("*lang.txt")}, QDir::Files | QDir::Hidden | QDir::System, QDir::Unsorted));
}

void loadLanguageFile(const QString& fileName, const ProgramFolder& programFolder)
{
    LanguageState& current = state();
    current = LanguageState();
    current.folder = programFolder.languagesFolder();
    if (!QFileInfo(current.folder).isDir())
        return;
    findLanguageFiles(current.folder);

    // A name given by the caller is used as it is; only a blank one lets the user's language decide.
    QString chosenFile = fileName;
    if (TextDecoding::trimmedOfControls(chosenFile).isEmpty())
        chosenFile = languageFileForUser(current.folder, current.fileList);

    const QString path = current.folder + QLatin1Char('/') + chosenFile;
    if (!QFileInfo(path).isFile())
        return;
    current.name = languageNameOf(chosenFile);
    current.file = path;
    // A file that cannot be read leaves the lines empty, and every lookup returns its key.
    readLanguageLines(path, current.lines);
}

QString translate(const QString& text)
{
    if (state().file.isEmpty())
        return text;
    QString wording;
    if (!findWording(text, state().lines, wording) || wording.isEmpty())
        return text;
    return wording;
}

QString fillPlaceholders(QString text, QLatin1String placeholder, const QStringList& values)
{
    qsizetype from = 0;
    for (const QString& value : values) {
        const qsizetype at = text.indexOf(placeholder, from);
        if (at < 0)
            break;
        text.replace(at, placeholder.size(), value);
        from = at + value.size();
    }
    return text;
}

QString translateFromLines(const QString& key, const QStringList& lines)
{
    if (lines.isEmpty())
        return key;
    QString wording;
    if (!findWording(key, lines, wording))
        return key;
    return wording;
}
