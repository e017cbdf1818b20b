/*
 * Builds the vendor server's addresses by joining a fixed scheme, the given host and a fixed path.
 * Only host() reads the build's own host; every other function works on whatever host it is
 * handed.
 */
#include "core/VendorSite.h"

namespace VendorSite {

QString host()
{
    return QStringLiteral(QUILLORY_VENDOR_HOST);
}

QString origin(Scheme scheme, const QString& host)
{
    return (scheme == Scheme::Https ? QStringLiteral("https://") : QStringLiteral("http://")) + host;
}

QString homePageAddress(Scheme scheme, const QString& host)
{
    return origin(scheme, host) + QLatin1Char('/');
}

QUrl homePageUrl(Scheme scheme, const QString& host)
{
    return QUrl(homePageAddress(scheme, host));
}

QUrl onlineHelpUrl(const QString& host, const QString& productName)
{
    // Only case and blanks change, so "Sample App" gives "/help/sample-app/".
    QString page = productName.toLower();
    page.replace(QLatin1Char(' '), QLatin1Char('-'));
    return QUrl(origin(Scheme::Http, host) + QStringLiteral("/help/") + page + QStringLiteral("/"));
}

QUrl creditsUrl(const QString& host)
{
    return QUrl(origin(Scheme::Https, host) + QStringLiteral("/blog/credits-and-acknowledgements/"));
}

QUrl uninstallGuideUrl(const QString& host)
{
    return QUrl(origin(Scheme::Http, host) + QStringLiteral("/blog/how-to-uninstall-kalvaro-software/"));
}

QUrl translationPageUrl(const QString& host)
{
    // This address is set part by part rather than joined as text, so the host goes through QUrl's
    // host handling.
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setHost(host);
    url.setPath(QStringLiteral("/translation/"));
    return url;
}

QString updateCheckAddress(const QString& host)
{
    return origin(Scheme::Https, host) + QStringLiteral("/php/check2.php");
}

QString feedbackAddress(const QString& host)
{
    return origin(Scheme::Https, host) + QStringLiteral("/php/feedback.php");
}

} // namespace VendorSite
