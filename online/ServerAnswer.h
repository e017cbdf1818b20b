#pragma once

#include <QString>
#include <QUrl>

// What the update server's answer text says, read by the check's rules. Lines end at CR LF, LF or CR.
struct ServerAnswer
{
    bool errorReply = false;  // The text starts with "ERROR".
    bool resultValid = false; // The fourth line is <result>0</result> or <result>1</result>.
    bool hasVersion = false;  // A first line is there, so the version is taken from it.
    QString version;
    bool hasUrl = false; // A second line is there, so the download address is taken from it.
    QString url;
    QString important; // The sixth line's message; empty when there is none.
};
ServerAnswer readServerAnswer(const QString& answer);

// The value between the opening and the closing tag that start and end the line exactly; the tag
// argument is lower-cased, the line is taken as it is. Empty on any mismatch.
QString extractTag(const QString& line, const QString& tag);

// A server version without its dots must read as a 32-bit number to be announced.
bool isNumberedVersion(const QString& version);

// The address to open for a download address the server named: that address when it is an http or https
// address, else the vendor's home page. Other schemes would hand whatever the server names to arbitrary local
// handlers.
QUrl downloadLink(const QString& downloadUrl, const QString& vendorHost);
