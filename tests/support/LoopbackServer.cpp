/*
 * Runs a small HTTP or HTTPS server for tests on a thread of its own. LoopbackServer owns that
 * thread and the shared state, the reply to give and the requests received, both behind one mutex,
 * because the test thread sets replies and reads requests while the server thread records and
 * answers. LoopbackServerCore lives on the server thread. It accepts each connection and buffers
 * its bytes until a whole request has arrived, then records it and answers with a copy of the
 * current reply, sent whole or streamed. The free functions parse recorded requests and find a
 * port where nothing listens.
 */
#include "support/LoopbackServer.h"

#include <QFile>
#include <QMutexLocker>
#include <QProcess>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>
#include <stdexcept>

const TestCertificate& testCertificate()
{
    // The certificate is made on the first call only. A function-local static is initialised once
    // even when several threads call, and if the lambda throws, the static stays unmade so the
    // next call tries again.
    static const TestCertificate made = [] {
        // The temporary folder and its two files are removed when the lambda returns, after both
        // have been read into memory.
        QTemporaryDir dir;
        const QString key = dir.filePath(QStringLiteral("key.pem"));
        const QString cert = dir.filePath(QStringLiteral("cert.pem"));
        QProcess openssl;
        openssl.start(QStringLiteral("openssl"),
                      {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
                       QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"),
                       QStringLiteral("-nodes"), QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                       QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"),
                       QStringLiteral("subjectAltName=IP:127.0.0.1"), QStringLiteral("-keyout"), key,
                       QStringLiteral("-out"), cert});
        // Allows one minute for openssl. A timeout or a nonzero exit code fails the test setup
        // with an exception instead of a server with no certificate.
        if (!openssl.waitForFinished(60000) || openssl.exitCode() != 0)
            throw std::runtime_error("openssl could not make the test certificate");
        QFile certFile(cert);
        QFile keyFile(key);
        certFile.open(QIODevice::ReadOnly);
        keyFile.open(QIODevice::ReadOnly);
        // QSsl::Ec matches the elliptic-curve key that "-newkey ec" asks openssl for.
        TestCertificate result{QSslCertificate(certFile.readAll()), QSslKey(keyFile.readAll(), QSsl::Ec)};
        if (result.certificate.isNull() || result.key.isNull())
            throw std::runtime_error("the test certificate could not be read");
        return result;
    }();
    return made;
}

namespace {

// True when the buffer holds a whole request: the headers and as many body bytes as they announce.
bool isComplete(const QByteArray& buffer)
{
    // Headers end at the first blank line; without one, the request is still arriving.
    const int end = buffer.indexOf("\r\n\r\n");
    if (end < 0)
        return false;
    const QByteArray length = requestHeader(buffer, "Content-Length");
    // A missing Content-Length reads as 0, so a request without a body is complete once its
    // headers are. For example, with the blank line at index 100 and Content-Length 5, the buffer
    // needs 100 + 4 + 5 = 109 bytes.
    return buffer.size() - (end + 4) >= length.toInt();
}

} // namespace

class LoopbackServerCore : public QTcpServer
{
public:
    LoopbackServerCore(LoopbackServer* owner, bool tls)
        : m_owner(owner)
        , m_tls(tls)
    {
    }

protected:
    // Runs on the server thread. Each socket is a child of the core, so deleting the core also
    // removes any connection still open.
    void incomingConnection(qintptr descriptor) override
    {
        QTcpSocket* socket = nullptr;
        if (m_tls) {
            auto* secure = new QSslSocket(this);
            secure->setSocketDescriptor(descriptor);
            secure->setLocalCertificate(testCertificate().certificate);
            secure->setPrivateKey(testCertificate().key);
            secure->startServerEncryption();
            socket = secure;
        } else {
            socket = new QTcpSocket(this);
            socket->setSocketDescriptor(descriptor);
        }
        // Each connection gets its own buffer, held by the slot's captured copy for as long as
        // that connection lasts.
        auto buffer = std::make_shared<QByteArray>();
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
            buffer->append(socket->readAll());
            if (!isComplete(*buffer))
                return;
            m_owner->record(*buffer);
            // With a silent reply the connection stays open, so a later request on it starts from
            // an empty buffer.
            buffer->clear();
            // The reply is copied under the mutex, so a test changing it from its own thread
            // cannot mix two replies into one answer.
            const LoopbackServer::Reply reply = m_owner->reply();
            if (reply.silent)
                return;
            const QByteArray head = "HTTP/1.1 " + reply.status + "\r\nContent-Type: " + reply.contentType;
            // A streamed reply carries no Content-Length, so the client learns where the body ends
            // only when the connection closes.
            if (!reply.streamChunk.isEmpty()) {
                socket->write(head + "\r\nConnection: close\r\n" + reply.extraHeaders + "\r\n");
                stream(socket, reply);
                return;
            }
            socket->write(head + "\r\nContent-Length: " + QByteArray::number(reply.body.size())
                          + "\r\nConnection: close\r\n" + reply.extraHeaders + "\r\n" + reply.body);
            // Closes only after the written bytes have gone out, since disconnectFromHost waits
            // for pending data.
            socket->disconnectFromHost();
        });
        // Deleting the socket on disconnect also deletes its stream timer, which is the socket's
        // child.
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }

private:
    // Sends a chunk every interval for as long as the connection lasts; the timer goes with the socket.
    static void stream(QTcpSocket* socket, const LoopbackServer::Reply& reply)
    {
        constexpr qint64 safetyNet = 64 * 1024 * 1024;
        auto* timer = new QTimer(socket);
        // The byte count is shared across the timer's ticks through the slot's captured pointer.
        auto sent = std::make_shared<qint64>(0);
        connect(timer, &QTimer::timeout, socket, [socket, timer, sent, chunk = reply.streamChunk] {
            // Stops on the first tick after the client has gone, or once the total reaches 64 MiB.
            // With 1 KiB chunks, for example, that is after 65536 writes.
            if (socket->state() != QAbstractSocket::ConnectedState || *sent >= safetyNet) {
                timer->stop();
                socket->disconnectFromHost();
                return;
            }
            socket->write(chunk);
            *sent += chunk.size();
        });
        // An interval of 0 makes the timer fire each time the event loop has nothing else to do.
        timer->start(reply.streamIntervalMs);
    }

    LoopbackServer* m_owner;
    bool m_tls;
};

LoopbackServer::LoopbackServer(Scheme scheme)
    : m_scheme(scheme)
{
    // Making the certificate here keeps the slow openssl run and any exception on the test thread,
    // instead of inside incomingConnection on the server thread.
    if (scheme == Scheme::Https)
        testCertificate();
    m_core = new LoopbackServerCore(this, scheme == Scheme::Https);
    // The core has no parent, so it can be moved; from now on every call on it has to run on
    // m_thread.
    m_core->moveToThread(&m_thread);
    m_thread.start();
    // Blocks until listen has run on the server thread, so m_port is set when the constructor
    // continues. Port 0 lets the system pick a free port.
    QMetaObject::invokeMethod(
        m_core,
        [this] {
            m_core->listen(QHostAddress::LocalHost, 0);
            m_port = m_core->serverPort();
        },
        Qt::BlockingQueuedConnection);
    // serverPort is 0 when listen failed.
    if (m_port == 0)
        throw std::runtime_error("the test server could not listen");
}

LoopbackServer::~LoopbackServer()
{
    // The core is deleted on its own thread while that thread's event loop still runs, taking its
    // sockets and timers with it there. Only then is the thread stopped.
    QMetaObject::invokeMethod(
        m_core, [this] { delete m_core; }, Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
}

QString LoopbackServer::hostPort() const
{
    return QStringLiteral("127.0.0.1:%1").arg(m_port);
}

QString LoopbackServer::base() const
{
    return (m_scheme == Scheme::Https ? QStringLiteral("https://") : QStringLiteral("http://")) + hostPort();
}

// Setters only change m_reply. Each answer copies it when a request completes, so a change affects
// requests completed after it.
void LoopbackServer::setReply(const QByteArray& status, const QByteArray& body, const QByteArray& contentType)
{
    QMutexLocker lock(&m_mutex);
    m_reply.status = status;
    m_reply.body = body;
    m_reply.contentType = contentType;
}

void LoopbackServer::setSilent(bool silent)
{
    QMutexLocker lock(&m_mutex);
    m_reply.silent = silent;
}

void LoopbackServer::setExtraHeaders(const QByteArray& lines)
{
    QMutexLocker lock(&m_mutex);
    m_reply.extraHeaders = lines;
}

void LoopbackServer::setStreaming(const QByteArray& chunk, int intervalMs)
{
    QMutexLocker lock(&m_mutex);
    m_reply.streamChunk = chunk;
    m_reply.streamIntervalMs = intervalMs;
}

QList<QByteArray> LoopbackServer::requests() const
{
    QMutexLocker lock(&m_mutex);
    // Returns a copy, so the caller can read it while the server keeps recording.
    return m_requests;
}

LoopbackServer::Reply LoopbackServer::reply() const
{
    QMutexLocker lock(&m_mutex);
    return m_reply;
}

void LoopbackServer::record(const QByteArray& request)
{
    QMutexLocker lock(&m_mutex);
    m_requests.append(request);
}

quint16 closedPort()
{
    // The system picks a free port for the probe; once the probe closes, nothing listens on that
    // port.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

QByteArray requestBody(const QByteArray& request)
{
    // Without a blank line there is no body.
    const int end = request.indexOf("\r\n\r\n");
    return end < 0 ? QByteArray() : request.mid(end + 4);
}

QByteArray requestHeader(const QByteArray& request, const QByteArray& name)
{
    const QByteArray head = request.left(request.indexOf("\r\n\r\n"));
    const QList<QByteArray> lines = head.split('\n');
    // Starts at 1 to skip the request line. Lines end in CR LF, so splitting at LF and trimming
    // removes the CR.
    for (int i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines.at(i).trimmed();
        const int colon = line.indexOf(':');
        // colon > 0 skips lines that have no name. Names compare case-insensitively, and the first
        // matching line wins.
        if (colon > 0 && line.left(colon).trimmed().toLower() == name.toLower())
            return line.mid(colon + 1).trimmed();
    }
    return {};
}
