/*
 * Derives the values by which the update check identifies this client. The machine's ID is read
 * from a file and turned into a keyed-hash GUID. The locale becomes a language-COUNTRY code. The
 * kernel version and CPU architecture become an operating-system line. Every system query goes
 * through one fixed input and a pure formatting function, so each formatting step can be checked
 * on its own with chosen values.
 */
#include "online/ClientIdentity.h"

#include "platform/Exception.h"

#include <QCryptographicHash>
#include <QFile>
#include <QMessageAuthenticationCode>
#include <QRegularExpression>
#include <QSysInfo>

namespace {

// Fixed for every build, so that one machine keeps one identifier; changing it gives every user a new one.
const char MachineIdKey[] = "Quillory/KALVARO machine identifier 1";

} // namespace

QString machineGuidFor(const QByteArray& machineId)
{
    if (machineId.isEmpty())
        return {};
    const QByteArray digest =
        QMessageAuthenticationCode::hash(machineId, QByteArray(MachineIdKey), QCryptographicHash::Sha256);
    // The HMAC-SHA256 digest is 32 bytes. Its first 16 give 32 lower-case hex digits, which the
    // next line splits 8-4-4-4-12.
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
    // trimmed() drops the file's trailing newline. A file holding only blanks therefore gives an
    // empty ID and an empty GUID.
    return machineGuidFor(file.readAll().trimmed());
}

QString localeCodeFor(const QLocale& locale)
{
    if (locale.language() == QLocale::C)
        return QStringLiteral("xx");
    QString name = locale.name();
    // QLocale names use an underscore ("en_US"); the pattern below wants the hyphenated "en-US".
    name.replace(QLatin1Char('_'), QLatin1Char('-'));
    static const QRegularExpression languageCountry(QStringLiteral("^[a-z]{2,3}-[A-Z]{2}$"));
    // Anything that is not two or three lower-case letters, a hyphen and two upper-case letters
    // falls back to "xx".
    return languageCountry.match(name).hasMatch() ? name : QStringLiteral("xx");
}

QString systemLocaleCode()
{
    // The locale as the program found it at start, as the rest of the run sees it.
    static const QLocale atStart = QLocale::system();
    // Being a function-local static, the locale is fixed by the first call and not re-read
    // afterwards.
    return localeCodeFor(atStart);
}

QString formatOsVersionText(const QString& productName, int major, int minor, int build, int servicePack,
                            const QString& edition)
{
    // A zero service pack selects the shorter form, e.g. ("Linux", 6, 1, 0, 0, "64-bit Edition")
    // gives "Linux (Version 6.1, Build 0, 64-bit Edition)".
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
    // Only the exact string "x86_64" counts as 64-bit.
    return cpuArchitecture == QLatin1String("x86_64") ? QStringLiteral("64-bit Edition")
                                                      : QStringLiteral("32-bit Edition");
}

QString systemOsVersionText()
{
    // The kernel's "6.1.0-18-amd64" gives version 6.1 and build 0.
    int numbers[3] = {0, 0, 0};
    static const QRegularExpression leadingNumbers(QStringLiteral("^(\\d+)(?:\\.(\\d+))?(?:\\.(\\d+))?"));
    const QRegularExpressionMatch match = leadingNumbers.match(QSysInfo::kernelVersion());
    // A group that did not match captures an empty string, whose toInt() is 0; "5.15" therefore
    // gives 5, 15 and 0. With no match at all every number stays 0.
    for (int i = 0; i < 3 && match.hasMatch(); ++i)
        numbers[i] = match.captured(i + 1).toInt();
    return formatOsVersionText(QSysInfo::prettyProductName(), numbers[0], numbers[1], numbers[2], 0,
                               editionText(QSysInfo::currentCpuArchitecture()));
}
