#include "extract/protocol/WorkerProtocol.h"
#include "platform/FileNames.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <variant>
#include <vector>

namespace {

using WorkerProtocol::ErrorKind;
using WorkerProtocol::Reply;
using WorkerProtocol::Request;
using WorkerProtocol::Type;

using Message = std::variant<Request, Reply>;

// A name with bytes that are not UTF-8, which must reach the worker as they are.
QString nameWithStrayBytes()
{
    return decodeFileName(QByteArrayView("/tmp/r\xe9sum\xe9 \xff/report.pdf"));
}

Request request(Type type, qint32 id)
{
    Request r;
    r.type = type;
    r.id = id;
    return r;
}

Reply reply(Type type, qint32 id, QString text = QString())
{
    Reply r;
    r.type = type;
    r.id = id;
    r.text = std::move(text);
    return r;
}

// Every kind of message, each field away from its default so that a field left out or read in the wrong place
// shows. The long text makes the reader drop the bytes it has consumed while later frames wait behind it.
std::vector<Message> everyMessage()
{
    Request convert = request(Type::Convert, 7);
    convert.file = nameWithStrayBytes();
    convert.password = QStringLiteral("pässwörd \u4e2d");
    convert.firstPage = 64;
    convert.lastPage = 127;
    convert.ocrThreads = 3;
    convert.options.engine = PdfEngine::Xpdf;
    convert.options.pdfiumLibrary = QStringLiteral("/opt/q/libpdfium.so");
    convert.options.toolFolder = QStringLiteral("/opt/q/xpdf");
    convert.options.dataFolder = nameWithStrayBytes() + QLatin1Char('/');
    convert.options.ocr = true;
    convert.options.ocrModule = QStringLiteral("/opt/q/libquillory-ocr.so");
    convert.options.ocrLanguages = QStringLiteral("deu+eng");
    convert.options.followColumns = false;
    convert.options.keepLayout = true;
    convert.options.includeAnnotations = false;
    convert.options.showLinkAddresses = true;
    convert.options.annotationWords.comment = QStringLiteral("Kommentar");
    convert.options.annotationWords.strikeOut = QStringLiteral("Durchgestrichen");

    Request count = request(Type::CountPages, 8);
    count.file = QStringLiteral("-leading dash\nnew line.pdf");

    Reply progress = reply(Type::Progress, 7);
    progress.page = 12;
    progress.pages = 300;
    Reply ocrProgress = reply(Type::OcrProgress, 7);
    ocrProgress.page = 2;
    ocrProgress.pages = 5;
    Reply text = reply(Type::Text, 7, QString(70000, QChar(0x3b1)) + QStringLiteral("\r\rend"));
    text.leadingEmptyPages = 4;
    text.skippedPages = 9;
    Reply password = reply(Type::Error, 8, QStringLiteral("Password required"));
    password.errorKind = ErrorKind::PasswordNeeded;
    Reply timedOut = reply(Type::Error, 9, QStringLiteral("gave no text within 5 s"));
    timedOut.errorKind = ErrorKind::TimedOut;
    Reply pageCount = reply(Type::PageCount, 8);
    pageCount.pages = 1024;

    return {convert,
            count,
            Request{},
            progress,
            ocrProgress,
            text,
            reply(Type::Text, 10),
            password,
            timedOut,
            reply(Type::Error, 11, QStringLiteral("File is not a PDF document")),
            pageCount,
            reply(Type::TemporaryFile, 7, QStringLiteral("/home/zoë/.local/share/temp-a1B2c3.txt")),
            reply(Type::Log, 7, QStringLiteral("Page 3 read by OCR: no text\n"))};
}

QByteArray encoded(const Message& message)
{
    return std::visit([](const auto& m) { return WorkerProtocol::encode(m); }, message);
}

void expectSame(const Request& decoded, const Request& sent)
{
    EXPECT_EQ(decoded.type, sent.type);
    EXPECT_EQ(decoded.id, sent.id);
    EXPECT_EQ(encodeFileName(decoded.file), encodeFileName(sent.file));
    EXPECT_EQ(decoded.password, sent.password);
    EXPECT_EQ(decoded.firstPage, sent.firstPage);
    EXPECT_EQ(decoded.lastPage, sent.lastPage);
    EXPECT_EQ(decoded.ocrThreads, sent.ocrThreads);
    const ConversionOptions& a = decoded.options;
    const ConversionOptions& b = sent.options;
    EXPECT_EQ(a.engine, b.engine);
    EXPECT_EQ(a.pdfiumLibrary, b.pdfiumLibrary);
    EXPECT_EQ(a.toolFolder, b.toolFolder);
    EXPECT_EQ(encodeFileName(a.dataFolder), encodeFileName(b.dataFolder));
    EXPECT_EQ(a.ocr, b.ocr);
    EXPECT_EQ(a.ocrModule, b.ocrModule);
    EXPECT_EQ(a.ocrLanguages, b.ocrLanguages);
    EXPECT_EQ(a.followColumns, b.followColumns);
    EXPECT_EQ(a.keepLayout, b.keepLayout);
    EXPECT_EQ(a.includeAnnotations, b.includeAnnotations);
    EXPECT_EQ(a.showLinkAddresses, b.showLinkAddresses);
    EXPECT_EQ(a.annotationWords, b.annotationWords);
}

void expectSame(const Reply& decoded, const Reply& sent)
{
    EXPECT_EQ(decoded.type, sent.type);
    EXPECT_EQ(decoded.id, sent.id);
    EXPECT_EQ(decoded.page, sent.page);
    EXPECT_EQ(decoded.pages, sent.pages);
    EXPECT_EQ(encodeFileName(decoded.text), encodeFileName(sent.text));
    EXPECT_EQ(decoded.errorKind, sent.errorKind);
    EXPECT_EQ(decoded.leadingEmptyPages, sent.leadingEmptyPages);
    EXPECT_EQ(decoded.skippedPages, sent.skippedPages);
}

// Decodes a message received as the kind that was sent, and compares it with what was sent.
void expectDecodesTo(const QByteArray& received, const Message& sent)
{
    std::visit(
        [&](const auto& m) {
            std::decay_t<decltype(m)> decoded;
            ASSERT_TRUE(WorkerProtocol::decode(received, decoded));
            expectSame(decoded, m);
        },
        sent);
}

// The frames of every message in one stream, handed to the reader in pieces of `piece` bytes, as a pipe may
// deliver them: each message comes out whole, once, in order, as soon as its last byte is there and not before.
TEST(WorkerProtocolTest, EveryMessageComesBackAsSentWhateverPiecesTheFramesArriveIn)
{
    const std::vector<Message> messages = everyMessage();
    QByteArray stream;
    std::vector<qsizetype> frameEnds;
    for (const Message& message : messages) {
        stream += encoded(message);
        frameEnds.push_back(stream.size());
    }
    for (const qsizetype piece : {qsizetype(1), qsizetype(5), qsizetype(4099), stream.size()}) {
        SCOPED_TRACE(piece);
        WorkerProtocol::FrameReader reader;
        std::vector<QByteArray> received;
        for (qsizetype at = 0; at < stream.size(); at += piece) {
            const qsizetype end = std::min(at + piece, stream.size());
            reader.append(stream.mid(at, end - at));
            QByteArray message;
            while (reader.next(message)) {
                ASSERT_LT(received.size(), frameEnds.size());
                const qsizetype frameEnd = frameEnds[received.size()];
                EXPECT_TRUE(frameEnd <= end && frameEnd > end - piece) << "frame ending at " << frameEnd;
                received.push_back(message);
            }
        }
        ASSERT_EQ(received.size(), messages.size());
        for (size_t i = 0; i < messages.size(); ++i) {
            SCOPED_TRACE(i);
            expectDecodesTo(received[i], messages[i]);
        }
    }
}

// A frame split at any byte between two reads comes out once, whole, after the second.
TEST(WorkerProtocolTest, AFrameSplitAcrossTwoReadsComesOutWhole)
{
    const Message sent = everyMessage().front();
    const QByteArray frame = encoded(sent);
    for (qsizetype split = 1; split < frame.size(); ++split) {
        WorkerProtocol::FrameReader reader;
        QByteArray message;
        reader.append(frame.left(split));
        EXPECT_FALSE(reader.next(message)) << split;
        reader.append(frame.mid(split));
        ASSERT_TRUE(reader.next(message)) << split;
        expectDecodesTo(message, sent);
        EXPECT_FALSE(reader.next(message)) << split;
    }
}

// A message cut short is refused rather than read with fields left at their defaults.
TEST(WorkerProtocolTest, AMessageCutShortDoesNotDecode)
{
    for (const Message& sent : everyMessage()) {
        const QByteArray message = encoded(sent).mid(4);
        for (qsizetype length = 0; length < message.size(); length += std::max<qsizetype>(1, message.size() / 50)) {
            std::visit(
                [&](const auto& m) {
                    std::decay_t<decltype(m)> decoded;
                    EXPECT_FALSE(WorkerProtocol::decode(message.left(length), decoded)) << length;
                },
                sent);
        }
    }
}

} // namespace
