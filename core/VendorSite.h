#pragma once

#include <QString>
#include <QUrl>

// Every address the program builds on the vendor's web server. Its host is a build setting; the program
// hands host() to these functions and tests hand their own host. Each address has a fixed scheme, the one its
// page is published under.
namespace VendorSite {

enum class Scheme
{
    Http,
    Https
};

// The host this build talks to.
QString host();

// "http://HOST" or "https://HOST", without a trailing "/": the start of the addresses below.
QString origin(Scheme scheme, const QString& host);

// SCHEME://HOST/: the about box shows and opens it over http, the update window opens it over https when the
// server names no usable download address. The text keeps the host as given; the URL writes it in lower case.
QString homePageAddress(Scheme scheme, const QString& host);
QUrl homePageUrl(Scheme scheme, const QString& host);

// http://HOST/help/PRODUCT/ with the product's name in lower case and every blank turned into "-".
QUrl onlineHelpUrl(const QString& host, const QString& productName);

// https://HOST/blog/credits-and-acknowledgements/, from the about box's menu.
QUrl creditsUrl(const QString& host);

// http://HOST/blog/how-to-uninstall-kalvaro-software/, from the about box's menu.
QUrl uninstallGuideUrl(const QString& host);

// https://HOST/translation/, from the language dialog. The host is set as a URL part, so a host that is not one
// leaves the address without a host.
QUrl translationPageUrl(const QString& host);

// https://HOST/php/check2.php: where the update check posts its form, over https only.
QString updateCheckAddress(const QString& host);

// https://HOST/php/feedback.php: where the feedback dialog posts its form, over https only.
QString feedbackAddress(const QString& host);

} // namespace VendorSite
