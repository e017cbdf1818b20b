#pragma once

#include <QList>
#include <QPair>
#include <QSslCertificate>
#include <QString>

class RequestCanceller;

// What a caller may add to a form post beyond the address, the fields and the time-out.
struct PostOptions
{
    // Certificates trusted in addition to the system's authorities. The program passes none; tests trust the
    // throwaway certificate of their local server here.
    QList<QSslCertificate> extraCaCertificates;
    // Ends the post early when cancelled from another thread; none by default.
    const RequestCanceller* canceller = nullptr;
};

// An ordered list of form fields, name and value, neither encoded.
using FormFields = QList<QPair<QString, QString>>;

// The longest answer body a form post accepts, in bytes. The vendor's answers are a few hundred bytes.
constexpr qint64 MaxAnswerBytes = 64 * 1024;

// Posts the fields in order to the full address as an application/x-www-form-urlencoded body (UTF-8,
// percent-encoded) on a client of its own and returns the response body as text. Only an address that
// begins with "https://" in any case is posted to; the request asks the server to close the connection.
// Connecting and waiting for the answer are each bounded by timeoutMs. Every failure raises an Exception
// with a message for the failure record: an address that is not https, an untrusted certificate, an HTTP
// error status, any redirect (3xx; redirects are never followed), an answer body over MaxAnswerBytes
// (refused while it arrives), a cancellation.
// Must run on a thread with a Qt event dispatcher (the main thread or a QThread).
QString postForm(const QString& url, const FormFields& fields, int timeoutMs, const PostOptions& options = {});

// The form body postForm sends for the fields: name=value pairs joined by "&".
QByteArray encodeFormBody(const FormFields& fields);
