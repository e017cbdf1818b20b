#pragma once

#include <QList>
#include <QPair>
#include <QSslCertificate>
#include <QString>

// What a caller may add to a form post beyond the address, the fields and the time-out.
struct PostOptions
{
    // Certificates trusted in addition to the system's authorities on the secure path. The program passes
    // none; tests trust the throwaway certificate of their local server here.
    QList<QSslCertificate> extraCaCertificates;
};

// An ordered list of form fields, name and value, neither encoded.
using FormFields = QList<QPair<QString, QString>>;

// Posts the fields in order to the full address as an application/x-www-form-urlencoded body (UTF-8,
// percent-encoded) on a client of its own and returns the response body as text. An address that begins
// with "https://" in any case takes the secure path, which asks the server to close the connection;
// anything else goes over plain HTTP. Connecting and waiting for the answer are each bounded by timeoutMs.
// Every failure, an HTTP error status included, raises an Exception with the client's message.
// Must run on a thread with a Qt event dispatcher (the main thread or a QThread).
QString postForm(const QString& url, const FormFields& fields, int timeoutMs, const PostOptions& options = {});

// The form body postForm sends for the fields: name=value pairs joined by "&".
QByteArray encodeFormBody(const FormFields& fields);
