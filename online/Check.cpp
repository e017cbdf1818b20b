#include "online/Check.h"

#include "core/TextDecoding.h"
#include "core/VendorSite.h"
#include "platform/Exception.h"

#include <QCryptographicHash>
#include <QFile>
#include <QMessageAuthenticationCode>
#include <QRegularExpression>
#include <QSysInfo>

namespace {

// Fixed for every build, so that one machine keeps one identifier; changing it gives every user a new one.
const char MachineIdKey[] = "Quillory/KALVARO machine identifier 1";

// Never destroyed, as the worker that writes them may outlive the end of the program's main loop.
QString& recordedErrors()
{
    static QString* const errors = new QString;
    return *errors;
}

bool& failureRecorded()
{
    static bool* const failed = new bool(false);
    return *failed;
}

} // namespace

QString machineGuidFor(const QByteArray& machineId)
{
    if (machineId.isEmpty())
        return {};
    const QByteArray digest =
        QMessageAuthenticationCode::hash(machineId, QByteArray(MachineIdKey), QCryptographicHash::Sha256);
    const QString hex = QString::fromLatin1(digest.left(16).toHex());
    return hex.mid(0, 8) + QLatin1Char('-') + hex.mid(8, 4) + QLatin1Char('-') + hex.mid(12, 4) + QLatin1Char('-')
        + hex.mid(16, 4) + QLatin1Char('-') + hex.mid(20, 12);
}

QString readMachineGuid(const QString& machineIdFile)
{
    QFile file(machineIdFile);
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(file.errorString());
    return machineGuidFor(file.readAll().trimmed());
}

QString localeCodeFor(const QLocale& locale)
{
    if (locale.language() == QLocale::C)
        return QStringLiteral("xx");
    QString name = locale.name();
    name.replace(QLatin1Char('_'), QLatin1Char('-'));
    static const QRegularExpression languageCountry(QStringLiteral("^[a-z]{2,3}-[A-Z]{2}$"));
    return languageCountry.match(name).hasMatch() ? name : QStringLiteral("xx");
}

QString systemLocaleCode()
{
    // The locale as the program found it at start, as the rest of the run sees it.
    static const QLocale atStart = QLocale::system();
    return localeCodeFor(atStart);
}

QString formatOsVersionText(const QString& productName, int major, int minor, int build, int servicePack,
                            const QString& edition)
{
    if (servicePack == 0)
        return QStringLiteral("%1 (Version %2.%3, Build %4, %5)")
            .arg(productName)
            .arg(major)
            .arg(minor)
            .arg(build)
            .arg(edition);
    return QStringLiteral("%1 Service Pack %2 (Version %3.%4, Build %5, %6)")
        .arg(productName)
        .arg(servicePack)
        .arg(major)
        .arg(minor)
        .arg(build)
        .arg(edition);
}

QString editionText(const QString& cpuArchitecture)
{
    return cpuArchitecture == QLatin1String("x86_64") ? QStringLiteral("64-bit Edition")
                                                      : QStringLiteral("32-bit Edition");
}

QString systemOsVersionText()
{
    // The kernel's "6.1.0-18-amd64" gives version 6.1 and build 0.
    int numbers[3] = {0, 0, 0};
    static const QRegularExpression leadingNumbers(QStringLiteral("^(\\d+)(?:\\.(\\d+))?(?:\\.(\\d+))?"));
    const QRegularExpressionMatch match = leadingNumbers.match(QSysInfo::kernelVersion());
    for (int i = 0; i < 3 && match.hasMatch(); ++i)
        numbers[i] = match.captured(i + 1).toInt();
    return formatOsVersionText(QSysInfo::prettyProductName(), numbers[0], numbers[1], numbers[2], 0,
                               editionText(QSysInfo::currentCpuArchitecture()));
}

QString extractTag(const QString& line, const QString& tag)
{
    if (line.isEmpty() || tag.isEmpty())
        return {};
    const QString opening = QLatin1Char('<') + tag.toLower() + QLatin1Char('>');
    const QString closing = QStringLiteral("</") + tag.toLower() + QLatin1Char('>');
    // Both tags must fit side by side; otherwise they would share characters.
    if (line.size() < opening.size() + closing.size())
        return {};
    if (!line.startsWith(opening, Qt::CaseSensitive) || !line.endsWith(closing, Qt::CaseSensitive))
        return {};
    return line.mid(opening.size(), line.size() - opening.size() - closing.size());
}

void addCheckError(const QString& message)
{
    if (TextDecoding::trimmedOfControls(message).isEmpty())
        return;
    failureRecorded() = true;
    QString& errors = recordedErrors();
    errors = errors.isEmpty() ? message : errors + QStringLiteral("\r\r") + message;
}

void clearCheckErrors()
{
    failureRecorded() = false;
    recordedErrors().clear();
}

QString checkErrors()
{
    return recordedErrors();
}

bool checkFailed()
{
    return failureRecorded();
}

QUrl downloadLink(const QString& downloadUrl, const QString& vendorHost)
{
    const QUrl url(downloadUrl, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (url.isValid() && !url.host().isEmpty() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")))
        return url;
    return VendorSite::homePageUrl(VendorSite::Scheme::Https, vendorHost);
}
