/*
 * Checks postForm against local HTTPS test servers. The tests cover the request it sends and its
 * form encoding, and its failure on timeouts, error statuses, refused or untrusted connections,
 * plain HTTP, redirects, overlong answers and cancellation. trustingTestCertificate makes the
 * servers' test certificate trusted, and failureOf turns the expected Exception into its message.
 * Each test starts its own server, sets its reply, calls postForm, and then inspects the requests
 * the server recorded.
 */
#include "online/PostForm.h"
#include "online/RequestCanceller.h"
#include "platform/Exception.h"
#include "support/LoopbackServer.h"

#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Every call that should reach a test server needs this option. Without the extra certificate the
// TLS handshake fails, as AnUntrustedCertificateFails shows.
PostOptions trustingTestCertificate()
{
    PostOptions options;
    options.extraCaCertificates.append(testCertificate().certificate);
    return options;
}

// The message of the Exception postForm raises; fails the test when it raises none.
QString failureOf(const QString& url, const PostOptions& options = trustingTestCertificate(), int timeoutMs = 5000)
{
    // Posts a single field. Only the thrown message matters, so any answer is discarded.
    try {
        postForm(url, {{"a", "b"}}, timeoutMs, options);
    } catch (const Exception& error) {
        return error.message();
    }
    ADD_FAILURE() << "no error raised for " << url.toStdString();
    // Returning an empty message after recording the failure lets the caller's own checks still
    // run.
    return {};
}

struct PathCase
{
    const char* name;
    // Includes an upper-case form to show that the scheme is matched without regard to case.
    const char* scheme_text; // As the caller writes it.
};

// Names the case in test listings.
[[maybe_unused]] void PrintTo(const PathCase& c, std::ostream* os)
{
    *os << c.name;
}

class PostFormPath : public ::testing::TestWithParam<PathCase>
{
};

TEST_P(PostFormPath, SendsTheFieldsInOrderPercentEncodedAsUtf8)
{
    const PathCase& c = GetParam();
    LoopbackServer server(LoopbackServer::Scheme::Https);
    server.setReply("200 OK", "<version>1.5</version>");

    // The fields go out in this order. The last value mixes non-ASCII letters with the characters
    // &, =, + and /, which must be escaped to stay inside one value.
    const FormFields fields = {{"cmd", "check"},
                               {"appname", "KALVARO - Quillory"},
                               {"empty", ""},
                               {"text", QString::fromUtf8("Grüße & a=b+c/ü€")}};
    const QString url = QString::fromLatin1(c.scheme_text) + server.hostPort() + "/php/check2.php";
    EXPECT_EQ(postForm(url, fields, 5000, trustingTestCertificate()), "<version>1.5</version>");

    ASSERT_EQ(server.requests().size(), 1);
    const QByteArray request = server.requests().first();
    EXPECT_TRUE(request.startsWith("POST /php/check2.php HTTP/1.1\r\n")) << request.constData();
    EXPECT_EQ(requestHeader(request, "Content-Type"), "application/x-www-form-urlencoded; charset=UTF-8");
    // Spaces become %20 rather than +, and every UTF-8 byte is percent-encoded. For example, ü
    // becomes %C3%BC and € becomes the three bytes %E2%82%AC.
    EXPECT_EQ(
        requestBody(request),
        "cmd=check&appname=KALVARO%20-%20Quillory&empty=&text=Gr%C3%BC%C3%9Fe%20%26%20a%3Db%2Bc%2F%C3%BC%E2%82%AC");
    // The length header must match the body exactly as sent.
    EXPECT_EQ(requestHeader(request, "Content-Length"), QByteArray::number(requestBody(request).size()));
    EXPECT_EQ(requestHeader(request, "Connection").toLower(), "close");
}

TEST_P(PostFormPath, PostsAnEmptyFormWithoutFields)
{
    const PathCase& c = GetParam();
    LoopbackServer server(LoopbackServer::Scheme::Https);
    server.setReply("200 OK", "ok");
    EXPECT_EQ(
        postForm(QString::fromLatin1(c.scheme_text) + server.hostPort() + "/", {}, 5000, trustingTestCertificate()),
        "ok");
    ASSERT_EQ(server.requests().size(), 1);
    // An empty form still declares Content-Length 0 and sends no body.
    EXPECT_EQ(requestHeader(server.requests().first(), "Content-Length"), "0");
    EXPECT_EQ(requestBody(server.requests().first()), "");
}

TEST_P(PostFormPath, AServerThatNeverAnswersFailsWithinTheTimeOut)
{
    const PathCase& c = GetParam();
    LoopbackServer server(LoopbackServer::Scheme::Https);
    // A silent server accepts the request but never answers, so only the 1000 ms time-out ends the
    // call.
    server.setSilent(true);
    EXPECT_THROW(postForm(QString::fromLatin1(c.scheme_text) + server.hostPort() + "/", {{"a", "b"}}, 1000,
                          trustingTestCertificate()),
                 Exception);
    // The request did reach the server before the time-out.
    EXPECT_EQ(server.requests().size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Paths, PostFormPath,
                         ::testing::Values(PathCase{"Secure", "https://"}, PathCase{"SecureInCapitals", "HTTPS://"}),
                         [](const auto& info) { return std::string(info.param.name); });

struct FailureCase
{
    const char* name;
    QByteArray status;
    const char* messagePart;
};

// Names the case in test listings.
[[maybe_unused]] void PrintTo(const FailureCase& c, std::ostream* os)
{
    *os << c.name;
}

class PostFormStatus : public ::testing::TestWithParam<FailureCase>
{
};

TEST_P(PostFormStatus, AnHttpErrorStatusFailsWithTheClientsMessage)
{
    LoopbackServer server(LoopbackServer::Scheme::Https);
    server.setReply(GetParam().status, "body of the error page");
    // The message must contain the status text, such as Not Found or Internal Server Error.
    const QString message = failureOf(server.base() + "/php/check2.php");
    EXPECT_TRUE(message.contains(QLatin1String(GetParam().messagePart))) << message.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Statuses, PostFormStatus,
                         ::testing::Values(FailureCase{"NotFound", "404 Not Found", "Not Found"},
                                           FailureCase{"ServerError", "500 Internal Server Error",
                                                       "Internal Server Error"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PostForm, ARefusedConnectionFails)
{
    // Nothing listens on closedPort, so the connection is refused.
    EXPECT_THROW(postForm(QStringLiteral("https://127.0.0.1:%1/").arg(closedPort()), {}, 5000), Exception);
}

TEST(PostForm, AnUntrustedCertificateFails)
{
    LoopbackServer server(LoopbackServer::Scheme::Https);
    server.setReply("200 OK", "never read");
    // Without the extra certificate the handshake fails before the server records any request.
    EXPECT_THROW(postForm(server.base() + "/", {}, 5000), Exception);
    EXPECT_TRUE(server.requests().isEmpty());
}

// Nothing is sent in the clear: neither to an http address nor to a secure address where plain HTTP answers.
TEST(PostForm, NothingGoesOverPlainHttp)
{
    LoopbackServer plain;
    plain.setReply("200 OK", "never read");
    // Every scheme other than https, and no scheme at all, is refused with the same message.
    for (const char* scheme : {"http://", "HTTP://", "ftp://", ""}) {
        const QString message = failureOf(QString::fromLatin1(scheme) + plain.hostPort() + "/php/check2.php");
        EXPECT_TRUE(message.startsWith("Only https addresses")) << scheme << ": " << message.toStdString();
    }
    // A secure address pointing at a plain HTTP server fails with a 1000 ms time-out. The message
    // is not checked here, only that the server received nothing.
    failureOf("https://" + plain.hostPort() + "/php/check2.php", trustingTestCertificate(), 1000);
    EXPECT_TRUE(plain.requests().isEmpty());
}

class PostFormRedirect : public ::testing::TestWithParam<const char*>
{
};

// A redirect ends the request as it stands: the form is never posted again, to the same host or another.
TEST_P(PostFormRedirect, IsAFailureAndNotFollowed)
{
    LoopbackServer target(LoopbackServer::Scheme::Https);
    target.setReply("200 OK", "<version>9.9</version>");
    LoopbackServer server(LoopbackServer::Scheme::Https);
    server.setReply(GetParam(), "moved");
    // Location points at a second working server, so following the redirect would show up among
    // target's requests.
    server.setExtraHeaders("Location: " + target.base().toLatin1() + "/php/check2.php\r\n");

    const QString message = failureOf(server.base() + "/php/check2.php");

    // The three-digit code, such as 301 from 301 Moved Permanently, appears in the message.
    const QByteArray code = QByteArray(GetParam()).left(3);
    EXPECT_EQ(message, "The server answered with a redirect (HTTP " + code + "), which is not followed.");
    EXPECT_EQ(server.requests().size(), 1);
    EXPECT_TRUE(target.requests().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Statuses, PostFormRedirect,
                         ::testing::Values("301 Moved Permanently", "302 Found", "303 See Other",
                                           "307 Temporary Redirect", "308 Permanent Redirect"),
                         [](const auto& info) { return std::string(info.param).substr(0, 3); });

// accepted tells whether postForm returns the body or fails on the answer's length.
struct LengthCase
{
    const char* name;
    qint64 bodyBytes;   // A body sent whole with its length; 0: streamed without a length, without end.
    int streamChunk;    // Bytes per chunk when streamed.
    int streamInterval; // Milliseconds between chunks.
    bool accepted;
};

// Names the case in test listings.
[[maybe_unused]] void PrintTo(const LengthCase& c, std::ostream* os)
{
    *os << c.name;
}

class PostFormAnswerLength : public ::testing::TestWithParam<LengthCase>
{
};

// An answer over the limit is refused while it arrives: a stream without end fails on its length, not on
// the time-out, which every arriving byte would put off.
TEST_P(PostFormAnswerLength, IsBoundedWhileItArrives)
{
    const LengthCase& c = GetParam();
    LoopbackServer server(LoopbackServer::Scheme::Https);
    // A positive bodyBytes sends a fixed body with its length. Otherwise the server streams chunks
    // without end.
    if (c.bodyBytes > 0)
        server.setReply("200 OK", QByteArray(c.bodyBytes, 'v'), "text/plain");
    else
        server.setStreaming(QByteArray(c.streamChunk, 'v'), c.streamInterval);
    const QString url = server.base() + "/php/check2.php";

    if (c.accepted) {
        // The body is made only of v characters, so the expected text is bodyBytes of them.
        EXPECT_EQ(postForm(url, {}, 5000, trustingTestCertificate()), QString(c.bodyBytes, QLatin1Char('v')));
        return;
    }
    EXPECT_EQ(failureOf(url), "The server's answer is longer than 65536 bytes.");
}

// The failure message shows MaxAnswerBytes is 65536. At 1024 bytes every 2 ms the limit is passed
// after 64 chunks, about 128 ms. A single 80 KiB chunk passes it at once.
INSTANTIATE_TEST_SUITE_P(Answers, PostFormAnswerLength,
                         ::testing::Values(LengthCase{"AtTheLimit", MaxAnswerBytes, 0, 0, true},
                                           LengthCase{"OneByteOver", MaxAnswerBytes + 1, 0, 0, false},
                                           LengthCase{"FourTimesTheLimit", 4 * MaxAnswerBytes, 0, 0, false},
                                           LengthCase{"StreamedSlowly", 0, 1024, 2, false},
                                           LengthCase{"StreamedInChunksOverTheLimit", 0, 80 * 1024, 50, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PostForm, ACancellationEndsTheWaitAndPreventsLaterPosts)
{
    LoopbackServer server(LoopbackServer::Scheme::Https);
    server.setSilent(true);
    RequestCanceller canceller;
    PostOptions options = trustingTestCertificate();
    options.canceller = &canceller;

    // The cancellation comes once the server holds the request; the time-out alone would take minutes.
    QTimer cancelWhenWaiting;
    // Polls every 10 ms and cancels only once the server has recorded the request, so the
    // cancellation hits a post that is waiting for its answer.
    QObject::connect(&cancelWhenWaiting, &QTimer::timeout, [&] {
        if (!server.requests().isEmpty())
            canceller.cancel();
    });
    cancelWhenWaiting.start(10);
    EXPECT_EQ(failureOf(server.base() + "/", options, 60000), "The request was cancelled.");
    cancelWhenWaiting.stop();

    // The canceller stays cancelled, so the second post fails without sending anything, and the
    // server still holds just one request.
    EXPECT_EQ(failureOf(server.base() + "/", options, 60000), "The request was cancelled.");
    EXPECT_EQ(server.requests().size(), 1);
}

struct BodyCase
{
    const char* name;
    QByteArray contentType;
    QByteArray body;
    QString text;
};

// Names the case in test listings.
[[maybe_unused]] void PrintTo(const BodyCase& c, std::ostream* os)
{
    *os << c.name;
}

class PostFormBody : public ::testing::TestWithParam<BodyCase>
{
};

TEST_P(PostFormBody, ReturnsTheBodyAsText)
{
    LoopbackServer server(LoopbackServer::Scheme::Https);
    server.setReply("200 OK", GetParam().body, GetParam().contentType);
    EXPECT_EQ(postForm(server.base() + "/", {}, 5000, trustingTestCertificate()), GetParam().text);
}

// The body is decoded by the declared charset, or as UTF-8 when none is declared. A lone FC byte
// under ISO-8859-1 gives ü, and CR LF stays as it is.
INSTANTIATE_TEST_SUITE_P(
    Charsets, PostFormBody,
    ::testing::Values(BodyCase{"Utf8Declared", "text/plain; charset=UTF-8", "\xC3\xBC\r\nx",
                               QString::fromUtf8("ü\r\nx")},
                      BodyCase{"NoneDeclared", "text/plain", "\xE2\x82\xAC", QString::fromUtf8("€")},
                      BodyCase{"Latin1Declared", "text/plain; charset=ISO-8859-1", "\xFC", QString::fromUtf8("ü")}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
