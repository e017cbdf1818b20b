/*
 * Tests postForm against a local loopback server over plain and secure connections. The server
 * records each raw request, so the tests can check the request line, the headers and the
 * percent-encoded body, and then the text postForm returns. Secure cases pass PostOptions that add
 * the test certificate as an extra CA so the client accepts the loopback server; without it the
 * connection is expected to fail before any request is recorded. Further suites cover HTTP error
 * statuses, refused connections, silent servers that must time out, and how the charset the answer
 * declares decides how its bytes become text.
 */
#include "online/PostForm.h"
#include "platform/Exception.h"
#include "support/LoopbackServer.h"

#include <gtest/gtest.h>

namespace {

// Plain cases receive these options too, so every path case can call postForm in the same way.
PostOptions trustingTestCertificate()
{
    PostOptions options;
    options.extraCaCertificates.append(testCertificate().certificate);
    return options;
}

struct PathCase
{
    const char* name;
    LoopbackServer::Scheme scheme;
    const char* scheme_text; // As the caller writes it.
    bool closes;             // The secure path asks for "Connection: close".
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
    LoopbackServer server(c.scheme);
    server.setReply("200 OK", "<version>1.5</version>");

    // Covers a space, an empty value, the reserved characters &, =, + and / that would otherwise
    // split or join fields, and non-ASCII text that must be turned into UTF-8 bytes before
    // percent-encoding.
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
    // Fields keep their insertion order and spaces become %20 rather than +, so a literal + must
    // appear as %2B. Each UTF-8 byte gets its own escape, as in ü becoming %C3%BC.
    EXPECT_EQ(
        requestBody(request),
        "cmd=check&appname=KALVARO%20-%20Quillory&empty=&text=Gr%C3%BC%C3%9Fe%20%26%20a%3Db%2Bc%2F%C3%BC%E2%82%AC");
    // Content-Length must match the body's byte count rather than its character count; the
    // multibyte characters make the two differ.
    EXPECT_EQ(requestHeader(request, "Content-Length"), QByteArray::number(requestBody(request).size()));
    // Only the secure path is expected to ask for a closed connection; the plain path must not
    // send close.
    EXPECT_EQ(requestHeader(request, "Connection").toLower() == "close", c.closes);
}

TEST_P(PostFormPath, PostsAnEmptyFormWithoutFields)
{
    const PathCase& c = GetParam();
    LoopbackServer server(c.scheme);
    server.setReply("200 OK", "ok");
    // An empty field list still produces a POST, with a length of zero and an empty body.
    EXPECT_EQ(
        postForm(QString::fromLatin1(c.scheme_text) + server.hostPort() + "/", {}, 5000, trustingTestCertificate()),
        "ok");
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_EQ(requestHeader(server.requests().first(), "Content-Length"), "0");
    EXPECT_EQ(requestBody(server.requests().first()), "");
}

TEST_P(PostFormPath, AServerThatNeverAnswersFailsWithinTheTimeOut)
{
    const PathCase& c = GetParam();
    LoopbackServer server(c.scheme);
    // The silent server records the request but never replies, so the one-second time-out is what
    // ends the call with an Exception.
    server.setSilent(true);
    EXPECT_THROW(postForm(QString::fromLatin1(c.scheme_text) + server.hostPort() + "/", {{"a", "b"}}, 1000,
                          trustingTestCertificate()),
                 Exception);
    // The single recorded request shows the time-out comes after sending, not from a failed
    // connect.
    EXPECT_EQ(server.requests().size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Paths, PostFormPath,
                         ::testing::Values(PathCase{"Plain", LoopbackServer::Scheme::Http, "http://", false},
                                           PathCase{"Secure", LoopbackServer::Scheme::Https, "https://", true},
                                           PathCase{"SecureInCapitals", LoopbackServer::Scheme::Https, "HTTPS://",
                                                    true}),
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
    LoopbackServer server;
    server.setReply(GetParam().status, "body of the error page");
    try {
        postForm(server.base() + "/php/check2.php", {{"a", "b"}}, 5000);
        // Reaching this line means postForm returned normally despite the error status.
        FAIL() << "no error raised";
    } catch (const Exception& error) {
        // Only the status reason phrase is required in the message; the error page body is not
        // checked.
        EXPECT_TRUE(error.message().contains(QLatin1String(GetParam().messagePart))) << error.what();
    }
}

INSTANTIATE_TEST_SUITE_P(Statuses, PostFormStatus,
                         ::testing::Values(FailureCase{"NotFound", "404 Not Found", "Not Found"},
                                           FailureCase{"ServerError", "500 Internal Server Error",
                                                       "Internal Server Error"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PostForm, ARefusedConnectionFails)
{
    // closedPort gives a local port with nothing listening, so the connection is refused.
    EXPECT_THROW(postForm(QStringLiteral("http://127.0.0.1:%1/").arg(closedPort()), {}, 5000), Exception);
}

TEST(PostForm, AnUntrustedCertificateFails)
{
    LoopbackServer server(LoopbackServer::Scheme::Https);
    server.setReply("200 OK", "never read");
    // No extra CA is passed, so the self-signed test certificate is rejected during the handshake,
    // before any request reaches the server, as the empty request list confirms.
    EXPECT_THROW(postForm(server.base() + "/", {}, 5000), Exception);
    EXPECT_TRUE(server.requests().isEmpty());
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
    LoopbackServer server;
    server.setReply("200 OK", GetParam().body, GetParam().contentType);
    EXPECT_EQ(postForm(server.base() + "/", {}, 5000), GetParam().text);
}

// A declared UTF-8 charset and no declared charset both decode as UTF-8, while ISO-8859-1 maps one
// byte to one character. CR LF inside the body comes back unchanged.
INSTANTIATE_TEST_SUITE_P(
    Charsets, PostFormBody,
    ::testing::Values(BodyCase{"Utf8Declared", "text/plain; charset=UTF-8", "\xC3\xBC\r\nx",
                               QString::fromUtf8("ü\r\nx")},
                      BodyCase{"NoneDeclared", "text/plain", "\xE2\x82\xAC", QString::fromUtf8("€")},
                      BodyCase{"Latin1Declared", "text/plain; charset=ISO-8859-1", "\xFC", QString::fromUtf8("ü")}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
