#pragma once

#include <QByteArray>
#include <QLocale>
#include <QString>

// How the update check names the client to the vendor's server: the machine's identifier, the user's locale
// and the operating system.

// The application's own identifier of this machine: HMAC-SHA256 of the system's machine ID under a key
// of this program, its first 16 bytes written as a lower-case GUID. The raw machine ID is confidential
// and never leaves this function. Empty when the file is missing or holds no ID; raises an Exception
// when the file exists but cannot be read.
QString readMachineGuid(const QString& machineIdFile = QStringLiteral("/etc/machine-id"));

// The GUID form of the identifier for a machine ID; empty for an empty ID.
QString machineGuidFor(const QByteArray& machineId);

// The user's locale as language-COUNTRY ("en-US") from the locale the program read at start; "xx" for
// the C locale or anything that does not give such a name.
QString systemLocaleCode();
QString localeCodeFor(const QLocale& locale);

// "%s (Version %d.%d, Build %d, %s)", or with a service pack
// "%s Service Pack %d (Version %d.%d, Build %d, %s)".
QString formatOsVersionText(const QString& productName, int major, int minor, int build, int servicePack,
                            const QString& edition);
// "64-bit Edition" for an x86-64 machine, "32-bit Edition" for any other.
QString editionText(const QString& cpuArchitecture);
// The running system: its product name, the kernel's version numbers, no service pack, the edition.
QString systemOsVersionText();
