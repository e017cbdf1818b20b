#include "core/AppIdentity.h"

AppIdentity AppIdentity::from(const TEXEVersionData& strings, quint32 fileVersion)
{
    AppIdentity identity;
    identity.CompanyName = strings.CompanyName;
    identity.ProductName = strings.ProductName;
    identity.AppTitle = strings.CompanyName + QStringLiteral(" - ") + strings.ProductName;
    identity.AppVersion = QStringLiteral("%1.%2").arg(fileVersion >> 16).arg(fileVersion & 0xFFFF);
    return identity;
}
