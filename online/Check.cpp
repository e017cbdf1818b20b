#include "online/Check.h"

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
QString& checkErrors()
{
    static QString* const errors = new QString;
    return *errors;
}

bool& checkFailed()
{
    static bool* const failed = new bool(false);
    return *failed;
}

// Removes blanks and control characters (every code up to U+0020) from both ends.
QString trimControls(const QString& text)
{
    int start = 0;
    int end = text.size();
    while (start < end && text.at(start).unicode() <= 0x20)
        ++start;
    while (end > start && text.at(end - 1).unicode() <= 0x20)
        --end;
    return text.mid(start, end - start);
}

} // namespace

QString MachineGuidFor(const QByteArray& machineId)
{
    if (machineId.isEmpty())
        return {};
    const QByteArray digest = QMessageAuthenticationCode::hash(machineId, QByteArray(MachineIdKey),
                                                               QCryptographicHash::Sha256);
    const QString hex = QString::fromLatin1(digest.left(16).toHex());
    return hex.mid(0, 8) + QLatin1Char('-') + hex.mid(8, 4) + QLatin1Char('-') + hex.mid(12, 4)
         + QLatin1Char('-') + hex.mid(16, 4) + QLatin1Char('-') + hex.mid(20, 12);
}

QString ReadMachineGuid(const QString& machineIdFile)
{
    QFile file(machineIdFile);
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(file.errorString());
    return MachineGuidFor(file.readAll().trimmed());
}

QString LocaleCodeFor(const QLocale& locale)
{
    if (locale.language() == QLocale::C)
        return QStringLiteral("xx");
    QString name = locale.name();
    name.replace(QLatin1Char('_'), QLatin1Char('-'));
    static const QRegularExpression languageCountry(QStringLiteral("^[a-z]{2,3}-[A-Z]{2}$"));
    return languageCountry.match(name).hasMatch() ? name : QStringLiteral("xx");
}

QString LocaleCode()
{
    // The locale as the program found it at start, as the rest of the run sees it.
    static const QLocale atStart = QLocale::system();
    return LocaleCodeFor(atStart);
}

QString FormatOSVersionText(const QString& productName, int major, int minor, int build, int servicePack,
                            const QString& edition)
{
    if (servicePack == 0)
        return QStringLiteral("%1 (Version %2.%3, Build %4, %5)")
            .arg(productName).arg(major).arg(minor).arg(build).arg(edition);
    return QStringLiteral("%1 Service Pack %2 (Version %3.%4, Build %5, %6)")
        .arg(productName).arg(servicePack).arg(major).arg(minor).arg(build).arg(edition);
}

QString EditionText(const QString& cpuArchitecture)
{
    return cpuArchitecture == QLatin1String("x86_64") ? QStringLiteral("64-bit Edition")
                                                      : QStringLiteral("32-bit Edition");
}

QString OSVersionText()
{
    // The kernel's "6.1.0-18-amd64" gives version 6.1 and build 0.
    int numbers[3] = {0, 0, 0};
    static const QRegularExpression leadingNumbers(QStringLiteral("^(\\d+)(?:\\.(\\d+))?(?:\\.(\\d+))?"));
    const QRegularExpressionMatch match = leadingNumbers.match(QSysInfo::kernelVersion());
    for (int i = 0; i < 3 && match.hasMatch(); ++i)
        numbers[i] = match.captured(i + 1).toInt();
    return FormatOSVersionText(QSysInfo::prettyProductName(), numbers[0], numbers[1], numbers[2], 0,
                               EditionText(QSysInfo::currentCpuArchitecture()));
}

QString ExtractTag(const QString& Line, const QString& Tag)
{
    if (Line.isEmpty() || Tag.isEmpty())
        return {};
    const QString opening = QLatin1Char('<') + Tag.toLower() + QLatin1Char('>');
    const QString closing = QStringLiteral("</") + Tag.toLower() + QLatin1Char('>');
    // Both tags must fit side by side; otherwise they would share characters.
    if (Line.size() < opening.size() + closing.size())
        return {};
    if (!Line.startsWith(opening, Qt::CaseSensitive) || !Line.endsWith(closing, Qt::CaseSensitive))
        return {};
    return Line.mid(opening.size(), Line.size() - opening.size() - closing.size());
}

void AddCheckError(const QString& Message)
{
    if (trimControls(Message).isEmpty())
        return;
    checkFailed() = true;
    QString& errors = checkErrors();
    errors = errors.isEmpty() ? Message : errors + QStringLiteral("\r\r") + Message;
}

void ClearCheckErrors()
{
    checkFailed() = false;
    checkErrors().clear();
}

QString CheckErrors()
{
    return checkErrors();
}

bool CheckFailed()
{
    return checkFailed();
}

QUrl VendorHomePage(const QString& vendorHost)
{
    return QUrl(QStringLiteral("https://") + vendorHost + QLatin1Char('/'));
}

QUrl DownloadLink(const QString& DownloadURL, const QString& vendorHost)
{
    const QUrl url(DownloadURL, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (url.isValid() && !url.host().isEmpty() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")))
        return url;
    return VendorHomePage(vendorHost);
}
