#include "i18n/Translation.h"

#include "i18n/UserLanguage.h"
#include "platform/OsError.h"
#include "platform/RegularFile.h"

#include <QDir>
#include <QFileInfo>
#include <QStringDecoder>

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

// Lines end with CR LF, LF or CR; a break at the very end does not start another line.
QStringList splitLines(QStringView text)
{
    QStringList lines;
    qsizetype start = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text[i];
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            lines.append(text.mid(start, i - start).toString());
            ++i;
            if (c == QLatin1Char('\r') && i < text.size() && text[i] == QLatin1Char('\n'))
                ++i;
            start = i;
        } else {
            ++i;
        }
    }
    if (start < text.size())
        lines.append(text.mid(start).toString());
    return lines;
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

// Windows-1252 maps every byte to a character, so a table without a byte-order mark always decodes. The five
// bytes that code page leaves undefined keep their own value, as Windows converts them.
QString decodeWindows1252(QByteArrayView bytes)
{
    static const char16_t high[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
    };
    QString text(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        text[i] = (byte >= 0x80 && byte < 0xA0) ? QChar(high[byte - 0x80]) : QChar(byte);
    }
    return text;
}

QString decodeBytes(QByteArrayView bytes, QStringConverter::Encoding encoding)
{
    // The caller has removed the byte-order mark; a second one is text.
    QStringDecoder decoder(encoding, QStringConverter::Flag::ConvertInitialBom);
    return decoder(bytes);
}

// The table is decoded by its byte-order mark, else as Windows-1252.
QStringList languageCodeLines(QByteArrayView view)
{
    if (view.startsWith("\xEF\xBB\xBF"))
        return splitLines(decodeBytes(view.sliced(3), QStringConverter::Utf8));
    if (view.startsWith("\xFF\xFE"))
        return splitLines(decodeBytes(view.sliced(2), QStringConverter::Utf16LE));
    if (view.startsWith("\xFE\xFF"))
        return splitLines(decodeBytes(view.sliced(2), QStringConverter::Utf16BE));
    return splitLines(decodeWindows1252(view));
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
    } catch (const EOSError&) {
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

const QString& LanguageFolder()
{
    return state().folder;
}

const QStringList& LanguageFileList()
{
    return state().fileList;
}

const QString& LanguageName()
{
    return state().name;
}

const QString& LanguageFile()
{
    return state().file;
}

const QStringList& LanguageLines()
{
    return state().lines;
}

QString trimmedOfControls(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin].unicode() <= 0x20)
        ++begin;
    while (end > begin && text[end - 1].unicode() <= 0x20)
        --end;
    return text.mid(begin, end - begin).toString();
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
    for (const QString& line : languageCodeLines(table)) {
        const qsizetype comma = line.indexOf(QLatin1Char(','));
        if (comma < 0)
            continue;
        if (trimmedOfControls(QStringView(line).left(comma)) == id) {
            wanted = trimmedOfControls(QStringView(line).mid(comma + 1));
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

QStringList languageLinesOf(QByteArrayView bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);
    return splitLines(decodeBytes(bytes, QStringConverter::Utf8));
}

bool readLanguageLines(const QString& path, QStringList& lines)
{
    lines.clear();
    try {
        lines = languageLinesOf(readRegularFile(path));
    } catch (const EOSError&) {
        return false;
    }
    return true;
}

void FindLanguageFiles(const QString& Folder)
{
    // Hidden and system entries count too; the folder's own order is kept.
    const QDir dir(Folder);
    state().fileList.append(dir.entryList({QStringLiteral("*lang.txt")},
                                          QDir::Files | QDir::Hidden | QDir::System, QDir::Unsorted));
}

void loadLanguage(const QString& FileName, const ProgramFolder& programFolder)
{
    LanguageState& s = state();
    s = LanguageState();
    s.folder = programFolder.languagesFolder();
    if (!QFileInfo(s.folder).isDir())
        return;
    FindLanguageFiles(s.folder);

    // A name given by the caller is used as it is; only a blank one lets the user's language decide.
    QString fileName = FileName;
    if (trimmedOfControls(fileName).isEmpty())
        fileName = languageFileForUser(s.folder, s.fileList);

    const QString path = s.folder + QLatin1Char('/') + fileName;
    if (!QFileInfo(path).isFile())
        return;
    s.name = languageNameOf(fileName);
    s.file = path;
    // A file that cannot be read leaves the lines empty, and every lookup returns its key.
    readLanguageLines(path, s.lines);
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

QString TranslateFromList(const QString& Key, const QStringList& Lines)
{
    if (Lines.isEmpty())
        return Key;
    QString wording;
    if (!findWording(Key, Lines, wording))
        return Key;
    return wording;
}
