#pragma once

#include <QString>
#include <QtGlobal>

// The twelve texts of an executable's version table, in the table's order.
struct TEXEVersionData
{
    QString CompanyName;
    QString FileDescription;
    QString FileVersion;
    QString InternalName;
    QString LegalCopyright;
    QString LegalTrademarks;
    QString OriginalFileName;
    QString ProductName;
    QString ProductVersion;
    QString Comments;
    QString PrivateBuild;
    QString SpecialBuild;
};

// Fills `record` from the string table that the first translation pair of the file's version table names.
// Table and entry names are matched without regard to case; entries that are missing leave their field as it
// was. Throws EOSError when the file has no readable version table or no translation pair, before any field
// is assigned.
void ReadVersionStrings(const QString& path, TEXEVersionData& record);

// The file version's most significant word: major version in the high 16 bits, minor in the low 16 bits.
// 0xFFFFFFFF when the file has no version table or its fixed part cannot be read. Never throws.
quint32 ReadFileVersion(const QString& path);
