/*
 * Builds the program's identity from the version strings and the packed file version.
 */
#include "core/AppIdentity.h"

AppIdentity AppIdentity::from(const VersionStrings& strings, quint32 fileVersion)
{
    AppIdentity identity;
    identity.companyName = strings.companyName;
    identity.productName = strings.productName;
    identity.title = strings.companyName + QStringLiteral(" - ") + strings.productName;
    // The high 16 bits are the major number and the low 16 bits the minor: 0x00020005 gives "2.5".
    identity.version = QStringLiteral("%1.%2").arg(fileVersion >> 16).arg(fileVersion & 0xFFFF);
    return identity;
}

AppIdentity AppIdentity::ofExecutable(const QString& path)
{
    VersionStrings strings;
    readVersionStrings(path, strings);
    return from(strings, readFileVersion(path));
}
