#pragma once

#include <QStringView>
#include <QUrl>
#include <QVector>

// Web and mail addresses in plain text: http and https addresses, e-mail addresses with or without
// "mailto:", and addresses that begin with "www.". Addresses of other schemes (ftp, gopher, news, nntp,
// prospero, telnet, wais) are recognised only so that they are not taken apart; they are not links.
namespace LinkScanner {

struct Span
{
    qsizetype start;
    qsizetype length;
    friend bool operator==(const Span& a, const Span& b) { return a.start == b.start && a.length == b.length; }
};

// The links in `text`, in order. Links never span a line break.
QVector<Span> findLinks(QStringView text);

// The address a link opens: "mailto:" goes in front of a bare e-mail address, "http://" in front of a "www."
// address; a mail link keeps only its address and its "subject" and "body" fields; other web links open as
// written. Empty for anything else, which must not be opened.
QUrl target(QStringView link);

} // namespace LinkScanner
