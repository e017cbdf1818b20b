/*
 * Turns requests and replies into bytes for the pipe between a batch and its workers, and back
 * again. Each encode writes its fields through QDataStream in a fixed order, and the matching
 * decode reads them in that same order, so a field added to one must go in the same place in the
 * other. Each finished message is passed to frame, which puts its length in front. FrameReader
 * keeps the bytes that have arrived, plus the offset of the first unread byte, and hands out only
 * complete frames.
 */
#include "extract/protocol/WorkerProtocol.h"

#include "platform/FileNames.h"

#include <QDataStream>
#include <QIODevice>
#include <QtEndian>

namespace WorkerProtocol {

namespace {

// Texts go as UTF-8, about half the bytes of a page's UTF-16 through the pipe.
void writeText(QDataStream& stream, const QString& text)
{
    stream << text.toUtf8();
}

QString readText(QDataStream& stream)
{
    QByteArray bytes;
    stream >> bytes;
    return QString::fromUtf8(bytes);
}

// Paths go as the system's bytes, so that a name that is not UTF-8 reaches the worker as it is.
void writeName(QDataStream& stream, const QString& path)
{
    stream << encodeFileName(path);
}

QString readName(QDataStream& stream)
{
    QByteArray bytes;
    stream >> bytes;
    return decodeFileName(bytes);
}

// Puts the message's size in front as four big-endian bytes; a 300-byte message gets 00 00 01 2C
// before it.
QByteArray frame(const QByteArray& message)
{
    QByteArray bytes(4, Qt::Uninitialized);
    qToBigEndian<quint32>(quint32(message.size()), bytes.data());
    return bytes + message;
}

} // namespace

QByteArray encode(const Request& request)
{
    QByteArray message;
    QDataStream stream(&message, QIODevice::WriteOnly);
    const ConversionOptions& options = request.options;
    stream << quint8(request.type) << request.id;
    writeName(stream, request.file);
    writeText(stream, request.password);
    // These fields follow the file and password in the order decode reads them back; the enum goes
    // as one byte.
    stream << request.firstPage << request.lastPage << request.ocrThreads << quint8(options.engine);
    writeName(stream, options.pdfiumLibrary);
    writeName(stream, options.toolFolder);
    writeName(stream, options.dataFolder);
    stream << options.ocr;
    writeName(stream, options.ocrModule);
    writeText(stream, options.ocrLanguages);
    stream << options.followColumns << options.keepLayout;
    stream << quint8(options.textForm);
    stream << options.includeAnnotations << options.showLinkAddresses;
    // The four annotation words are written in this fixed order, and decode fills them in the same
    // order.
    for (const QString* word : {&options.annotationWords.comment, &options.annotationWords.highlight,
                                &options.annotationWords.underline, &options.annotationWords.strikeOut})
        writeText(stream, *word);
    return frame(message);
}

QByteArray encode(const Reply& reply)
{
    QByteArray message;
    QDataStream stream(&message, QIODevice::WriteOnly);
    stream << quint8(reply.type) << reply.id << reply.page << reply.pages;
    writeText(stream, reply.text);
    stream << quint8(reply.errorKind) << reply.leadingEmptyPages << reply.skippedPages << quint8(reply.pageBreak);
    return frame(message);
}

bool decode(const QByteArray& message, Request& request)
{
    QDataStream stream(message);
    ConversionOptions& options = request.options;
    quint8 type = 0;
    quint8 engine = 0;
    stream >> type >> request.id;
    request.type = Type(type);
    request.file = readName(stream);
    request.password = readText(stream);
    // The engine is read into a plain byte first and only checked once all fields are read.
    stream >> request.firstPage >> request.lastPage >> request.ocrThreads >> engine;
    options.engine = PdfEngine(engine);
    options.pdfiumLibrary = readName(stream);
    options.toolFolder = readName(stream);
    options.dataFolder = readName(stream);
    stream >> options.ocr;
    options.ocrModule = readName(stream);
    options.ocrLanguages = readText(stream);
    stream >> options.followColumns >> options.keepLayout;
    quint8 textForm = 0;
    stream >> textForm;
    options.textForm = TextForm(textForm);
    stream >> options.includeAnnotations >> options.showLinkAddresses;
    for (QString* word : {&options.annotationWords.comment, &options.annotationWords.highlight,
                          &options.annotationWords.underline, &options.annotationWords.strikeOut})
        *word = readText(stream);
    // Fails when the stream ran short or failed, or when the engine or text form byte names no
    // known value; the request may still hold the fields read before that.
    return stream.status() == QDataStream::Ok
        && (options.engine == PdfEngine::Pdfium || options.engine == PdfEngine::Xpdf)
        && (options.textForm == TextForm::Plain || options.textForm == TextForm::Markdown);
}

bool decode(const QByteArray& message, Reply& reply)
{
    QDataStream stream(message);
    quint8 type = 0;
    quint8 kind = 0;
    quint8 pageBreak = 0;
    stream >> type >> reply.id >> reply.page >> reply.pages;
    reply.type = Type(type);
    reply.text = readText(stream);
    stream >> kind >> reply.leadingEmptyPages >> reply.skippedPages >> pageBreak;
    reply.errorKind = ErrorKind(kind);
    reply.pageBreak = RunningHeads::PageBreak(pageBreak);
    // Of the enums, only the page break is checked; type and error kind are taken as they come.
    return stream.status() == QDataStream::Ok
        && (reply.pageBreak == RunningHeads::PageBreak::DoubleCarriageReturn
            || reply.pageBreak == RunningHeads::PageBreak::FormFeed);
}

bool FrameReader::next(QByteArray& message)
{
    // Counts only the bytes past the ones already handed out.
    const qsizetype available = m_buffer.size() - m_start;
    if (available < 4)
        return false;
    const quint32 length = qFromBigEndian<quint32>(m_buffer.constData() + m_start);
    // An incomplete frame leaves m_start where it was, so the next call, after more bytes are
    // appended, reads the same length again.
    if (available - 4 < qsizetype(length))
        return false;
    message = m_buffer.mid(m_start + 4, length);
    m_start += 4 + qsizetype(length);
    // The consumed bytes go once they make up most of the buffer, so that many small messages cost little.
    if (m_start > 65536 && m_start * 2 > m_buffer.size()) {
        m_buffer.remove(0, m_start);
        m_start = 0;
    }
    return true;
}

} // namespace WorkerProtocol
