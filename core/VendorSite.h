#pragma once

#include <QString>
#include <QUrl>

// The vendor's web server. Its host is a build setting; tests hand their own host to these functions.
namespace VendorSite {

// The host this build talks to.
QString host();

// http://HOST/help/PRODUCT/ with the product's name in lower case and every blank turned into "-".
QUrl onlineHelpUrl(const QString& host, const QString& productName);

} // namespace VendorSite
