#include "core/VendorSite.h"

namespace VendorSite {

QString host()
{
    return QStringLiteral(QUILLORY_VENDOR_HOST);
}

QUrl onlineHelpUrl(const QString& host, const QString& productName)
{
    QString page = productName.toLower();
    page.replace(QLatin1Char(' '), QLatin1Char('-'));
    return QUrl(QStringLiteral("http://") + host + QStringLiteral("/help/") + page + QStringLiteral("/"));
}

} // namespace VendorSite
