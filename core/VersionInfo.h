#pragma once

#include <QString>
#include <QtGlobal>

// The twelve texts of an executable's version table, in the table's order.
struct VersionStrings
{
    QString companyName;
    QString fileDescription;
    QString fileVersion;
    QString internalName;
    QString legalCopyright;
    QString legalTrademarks;
    QString originalFileName;
    QString productName;
    QString productVersion;
    QString comments;
    QString privateBuild;
    QString specialBuild;
};

// Fills `record` from the string table that the first translation pair of the file's version table names.
// Table and entry names are matched without regard to case; entries that are missing leave their field as it
// was. Throws OsError when the file has no readable version table or no translation pair, before any field
// is assigned.
void readVersionStrings(const QString& path, VersionStrings& record);

// The file version's most significant word: major version in the high 16 bits, minor in the low 16 bits.
// 0xFFFFFFFF when the file has no version table or its fixed part cannot be read. Never throws.
quint32 readFileVersion(const QString& path);
