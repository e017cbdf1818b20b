#include "online/PostForm.h"

#include "online/RequestCanceller.h"
#include "platform/Exception.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QStringDecoder>
#include <QTimer>
#include <QUrl>

#include <memory>

namespace {

// Decodes the body by the charset the server declares, and as UTF-8 when it declares none we know.
QString decodeBody(const QByteArray& body, const QString& contentType)
{
    static const QLatin1String charsetKey("charset=");
    const int at = contentType.indexOf(charsetKey, 0, Qt::CaseInsensitive);
    if (at >= 0) {
        QString charset = contentType.mid(at + charsetKey.size()).section(QLatin1Char(';'), 0, 0).trimmed();
        charset.remove(QLatin1Char('"'));
        QStringDecoder decoder(charset.toLatin1().constData());
        if (decoder.isValid())
            return decoder.decode(body);
    }
    return QString::fromUtf8(body);
}

bool isRedirect(int status)
{
    return status >= 300 && status < 400;
}

QString redirectMessage(int status)
{
    return QStringLiteral("The server answered with a redirect (HTTP %1), which is not followed.").arg(status);
}

QString tooLongMessage()
{
    return QStringLiteral("The server's answer is longer than %1 bytes.").arg(MaxAnswerBytes);
}

QString cancelledMessage()
{
    return QStringLiteral("The request was cancelled.");
}

} // namespace

QByteArray encodeFormBody(const FormFields& fields)
{
    QByteArray body;
    for (const auto& field : fields) {
        if (!body.isEmpty())
            body += '&';
        body += QUrl::toPercentEncoding(field.first);
        body += '=';
        body += QUrl::toPercentEncoding(field.second);
    }
    return body;
}

QString postForm(const QString& url, const FormFields& fields, int timeoutMs, const PostOptions& options)
{
    // Nothing goes out in the clear: whoever could read or break a plain connection would read the form and
    // write the answer.
    if (!url.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
        throw Exception(QStringLiteral("Only https addresses are posted to, not %1").arg(url));

    QNetworkRequest request{QUrl(url)};
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QStringLiteral("application/x-www-form-urlencoded; charset=UTF-8"));
    // The transfer time-out runs from the start of the request and restarts with every byte moved, so it
    // bounds both the connection and the wait for the answer.
    request.setTransferTimeout(timeoutMs);
    // HTTP/1.1: HTTP/2 would multiplex and drop the "Connection: close" asked for here.
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    request.setRawHeader("Connection", "close");
    // A redirect is never followed: a 307 or 308 would post the form again to whatever host the answer names.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    if (!options.extraCaCertificates.isEmpty()) {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.addCaCertificates(options.extraCaCertificates);
        request.setSslConfiguration(tls);
    }

    QEventLoop loop;
    // Connected before the flag is read, so that a cancellation in between still ends the wait.
    if (options.canceller) {
        QObject::connect(options.canceller, &RequestCanceller::cancelled, &loop, &QEventLoop::quit);
        if (options.canceller->isCancelled())
            throw Exception(cancelledMessage());
    }

    // A fresh manager per call: no connection, cookie or cache outlives the request.
    QNetworkAccessManager manager;
    std::unique_ptr<QNetworkReply> reply(manager.post(request, encodeFormBody(fields)));
    // Qt holds no more than this unread; the rest waits in the connection until the body below takes it.
    reply->setReadBufferSize(MaxAnswerBytes + 1);

    // The answer is taken as it arrives and refused as soon as it shows itself to be a redirect or too long.
    QByteArray body;
    QString refusal;
    const auto refuse = [&reply, &refusal](const QString& reason) {
        if (refusal.isEmpty())
            refusal = reason;
        reply->abort();
    };
    const auto takeArrived = [&reply, &body, &refuse] {
        body += reply->read(MaxAnswerBytes + 1 - body.size());
        if (body.size() > MaxAnswerBytes)
            refuse(tooLongMessage());
    };
    QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, &loop, [&reply, &refuse] {
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (isRedirect(status))
            refuse(redirectMessage(status));
        else if (reply->header(QNetworkRequest::ContentLengthHeader).toLongLong() > MaxAnswerBytes)
            refuse(tooLongMessage());
    });
    QObject::connect(reply.get(), &QNetworkReply::readyRead, &loop, takeArrived);
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // A second guard in case the transfer time-out never starts, for example while a name is resolved.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, reply.get(), [&reply] {
        if (reply->isRunning())
            reply->abort();
    });
    guard.start(2 * timeoutMs + 1000);
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);

    if (!reply->isFinished()) {
        // Only a cancellation ends the wait before the reply.
        reply->abort();
        throw Exception(cancelledMessage());
    }
    if (!refusal.isEmpty())
        throw Exception(refusal);
    if (reply->error() != QNetworkReply::NoError)
        throw Exception(reply->errorString());
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (isRedirect(status))
        throw Exception(redirectMessage(status));
    takeArrived();
    if (!refusal.isEmpty())
        throw Exception(refusal);
    return decodeBody(body, reply->header(QNetworkRequest::ContentTypeHeader).toString());
}
