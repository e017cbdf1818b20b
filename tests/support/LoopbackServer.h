#pragma once

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>
#include <QThread>

class LoopbackServerCore;

// A throwaway certificate for 127.0.0.1, made once per test process with openssl.
struct TestCertificate
{
    QSslCertificate certificate;
    QSslKey key;
};
const TestCertificate& testCertificate();

// An HTTP or HTTPS server on 127.0.0.1 and a free port, run on its own thread in the test process. It
// records every request byte for byte and answers each with the configured reply, or never answers.
class LoopbackServer
{
public:
    enum class Scheme
    {
        Http,
        Https
    };

    explicit LoopbackServer(Scheme scheme = Scheme::Http);
    ~LoopbackServer();

    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    quint16 port() const { return m_port; }
    // "127.0.0.1:port"
    QString hostPort() const;
    // "http://127.0.0.1:port" or "https://127.0.0.1:port"
    QString base() const;

    // The reply to every request from now on: the status ("200 OK") and the body as sent.
    void setReply(const QByteArray& status, const QByteArray& body,
                  const QByteArray& contentType = "text/html; charset=UTF-8");
    // Accepts connections and reads the requests, but never answers.
    void setSilent(bool silent);
    // Header lines ("Name: value\r\n" each) sent with every reply from now on, after the standard ones.
    void setExtraHeaders(const QByteArray& lines);
    // From now on the reply's body is sent without a length, one chunk every intervalMs, until the client
    // closes the connection (or, as a safety net, 64 MiB have gone out).
    void setStreaming(const QByteArray& chunk, int intervalMs);

    // The complete requests received so far, headers and body.
    QList<QByteArray> requests() const;

    struct Reply
    {
        QByteArray status = "200 OK";
        QByteArray body;
        QByteArray contentType = "text/html; charset=UTF-8";
        bool silent = false;
        QByteArray extraHeaders;
        QByteArray streamChunk; // Empty: the body is sent whole.
        int streamIntervalMs = 0;
    };
    Reply reply() const;
    void record(const QByteArray& request);

private:
    mutable QMutex m_mutex;
    Reply m_reply;
    QList<QByteArray> m_requests;
    QThread m_thread;
    LoopbackServerCore* m_core = nullptr;
    quint16 m_port = 0;
    Scheme m_scheme;
};

// A port on 127.0.0.1 where nothing listens: bound once and released.
quint16 closedPort();

// The body of a request, after its blank line.
QByteArray requestBody(const QByteArray& request);
// The value of a request header (case-insensitive name); empty when absent.
QByteArray requestHeader(const QByteArray& request, const QByteArray& name);
