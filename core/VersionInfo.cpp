/*
 * Reads a version table that an executable carries as JSON in its .versioninfo ELF section.
 * loadVersionTable fetches and parses the section for both public functions, and lookup finds
 * names without regard to case. readVersionStrings follows the first translation pair to its
 * string table and copies the known fields. readFileVersion packs the fixed version's first two
 * numbers. A failure becomes an OsError in the first and 0xFFFFFFFF in the second.
 */
#include "core/VersionInfo.h"

#include "platform/ElfSection.h"
#include "platform/OsError.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cerrno>

namespace {

const QByteArray kSectionName = QByteArrayLiteral(".versioninfo");

// Loads the version table of a file. Returns 0 or the errno value that describes the failure.
int loadVersionTable(const QString& path, QJsonObject& table)
{
    QByteArray bytes;
    if (const int error = readElfSection(path, kSectionName, bytes))
        return error;
    // NUL padding after the JSON text would otherwise make fromJson report garbage at the end.
    while (bytes.endsWith('\0'))
        bytes.chop(1);
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject())
        return EBADMSG;
    table = document.object();
    return 0;
}

// Looks a name up the way the system's version resources do: without regard to case.
QJsonValue lookup(const QJsonObject& object, const QString& name)
{
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            return it.value();
    }
    // An undefined value turns into an empty object or array under toObject or toArray, so chained
    // lookups need no checks in between.
    return QJsonValue(QJsonValue::Undefined);
}

} // namespace

void readVersionStrings(const QString& path, VersionStrings& record)
{
    QJsonObject table;
    if (const int error = loadVersionTable(path, table))
        throw OsError(error);

    const QJsonArray translations =
        lookup(lookup(table, QStringLiteral("VarFileInfo")).toObject(), QStringLiteral("Translation")).toArray();
    const QJsonArray first = translations.isEmpty() ? QJsonArray() : translations.first().toArray();
    // Both entries must be numbers. A table missing anywhere on the path leaves translations empty
    // and also ends here.
    if (first.size() < 2 || !first[0].isDouble() || !first[1].isDouble())
        throw OsError(ENODATA);

    // The pair's two numbers, each cut to 16 bits, become eight lowercase hex digits: [10, 255]
    // gives "000a00ff". Because lookup ignores case, an uppercase key in the table still matches.
    const QString key = QStringLiteral("%1%2")
                            .arg(first[0].toInt() & 0xFFFF, 4, 16, QLatin1Char('0'))
                            .arg(first[1].toInt() & 0xFFFF, 4, 16, QLatin1Char('0'));
    const QJsonObject strings = lookup(lookup(table, QStringLiteral("StringFileInfo")).toObject(), key).toObject();

    const std::pair<const char*, QString VersionStrings::*> fields[] = {
        {"CompanyName", &VersionStrings::companyName},           {"FileDescription", &VersionStrings::fileDescription},
        {"FileVersion", &VersionStrings::fileVersion},           {"InternalName", &VersionStrings::internalName},
        {"LegalCopyright", &VersionStrings::legalCopyright},     {"LegalTrademarks", &VersionStrings::legalTrademarks},
        {"OriginalFileName", &VersionStrings::originalFileName}, {"ProductName", &VersionStrings::productName},
        {"ProductVersion", &VersionStrings::productVersion},     {"Comments", &VersionStrings::comments},
        {"PrivateBuild", &VersionStrings::privateBuild},         {"SpecialBuild", &VersionStrings::specialBuild},
    };
    for (const auto& [name, field] : fields) {
        const QJsonValue value = lookup(strings, QLatin1String(name));
        if (!value.isString())
            continue;
        // A value is a text up to its terminating NUL.
        const QString text = value.toString();
        const qsizetype nul = text.indexOf(QChar(u'\0'));
        record.*field = nul < 0 ? text : text.left(nul);
    }
}

quint32 readFileVersion(const QString& path)
{
    QJsonObject table;
    if (loadVersionTable(path, table) != 0)
        return 0xFFFFFFFF;
    const QJsonArray version =
        lookup(lookup(table, QStringLiteral("FixedFileInfo")).toObject(), QStringLiteral("FileVersion")).toArray();
    if (version.size() < 2 || !version[0].isDouble() || !version[1].isDouble())
        return 0xFFFFFFFF;
    // [2, 5] gives 0x00020005, and the masks keep a value over 16 bits from spilling into the
    // other half.
    return (static_cast<quint32>(version[0].toInt() & 0xFFFF) << 16)
        | static_cast<quint32>(version[1].toInt() & 0xFFFF);
}
