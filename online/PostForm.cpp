#include "online/PostForm.h"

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
    const bool secure = url.toLower().startsWith(QLatin1String("https://"));

    QNetworkRequest request{QUrl(url)};
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QStringLiteral("application/x-www-form-urlencoded; charset=UTF-8"));
    // The transfer time-out runs from the start of the request and restarts with every byte moved, so it
    // bounds both the connection and the wait for the answer.
    request.setTransferTimeout(timeoutMs);
    // HTTP/1.1 on both paths: HTTP/2 would multiplex and drop the "Connection: close" the secure path asks for.
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    if (secure) {
        request.setRawHeader("Connection", "close");
        if (!options.extraCaCertificates.isEmpty()) {
            QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
            tls.addCaCertificates(options.extraCaCertificates);
            request.setSslConfiguration(tls);
        }
    }

    // A fresh manager per call: no connection, cookie or cache outlives the request.
    QNetworkAccessManager manager;
    std::unique_ptr<QNetworkReply> reply(manager.post(request, encodeFormBody(fields)));

    QEventLoop loop;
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

    if (reply->error() != QNetworkReply::NoError)
        throw Exception(reply->errorString());
    return decodeBody(reply->readAll(), reply->header(QNetworkRequest::ContentTypeHeader).toString());
}
