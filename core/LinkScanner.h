#pragma once

#include <QStringView>
#include <QUrl>
#include <QVector>

// Web and mail addresses in plain text: ftp, gopher, http, https, news, nntp, prospero, telnet and wais
// addresses, e-mail addresses with or without "mailto:", and addresses that begin with "www.".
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
// address; every other link opens as written.
QUrl target(QStringView link);

} // namespace LinkScanner
