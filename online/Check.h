#pragma once

#include <QLocale>
#include <QString>
#include <QUrl>

// The client's identity as the update check sends it, the reader of the server's answer lines, and the
// list of failures the update check records.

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

// The value between the opening and the closing tag that start and end the line exactly; the tag
// argument is lower-cased, the line is taken as it is. Empty on any mismatch.
QString extractTag(const QString& line, const QString& tag);

// The failures of the update check, joined by two carriage returns; written only by its worker.
void addCheckError(const QString& message);
void clearCheckErrors();
QString checkErrors();
bool checkFailed();

// The address the update popup's link opens: the download address from the server when it is an http or
// https address, else the vendor's home page. Other schemes would hand whatever the server names to
// arbitrary local handlers.
QUrl downloadLink(const QString& downloadUrl, const QString& vendorHost);
