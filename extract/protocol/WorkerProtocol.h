#pragma once

#include "extract/analysis/RunningHeads.h"
#include "extract/protocol/ConversionOptions.h"

#include <QByteArray>
#include <QString>

// The messages between a batch and its worker processes. Each message travels as a frame: its length as a
// 32-bit big-endian number, then the message. The batch writes requests to the worker's standard input; the
// worker answers on its standard output. A password travels only here, never on a command line.
namespace WorkerProtocol {

// The worker's program option that makes it serve requests on its standard input.
inline constexpr char kWorkerOption[] = "--worker";

enum class Type : quint8
{
    // Batch to worker.
    Convert = 1,
    CountPages = 2,
    // Worker to batch.
    Progress = 10,
    Text = 11,
    Error = 12,
    PageCount = 13,
    // The name of a text file the worker is about to let a tool write; the batch removes it when the worker
    // is killed before it could.
    TemporaryFile = 14,
    // The file's conversion log: what the console tool printed, and why pages were read by OCR.
    Log = 15,
    // The page being read by OCR (page, from 1) and the number of pages to read (pages).
    OcrProgress = 16,
};

enum class ErrorKind : quint8
{
    Failure = 0,
    // The file is protected: a password is needed, or the one given is wrong.
    PasswordNeeded = 1,
    // The file took longer than the batch allows; only the batch gives this one.
    TimedOut = 2,
};

struct Request
{
    Type type = Type::Convert;
    qint32 id = 0;
    QString file;
    QString password;
    // Pages from 0; lastPage -1 means to the end. A range other than the whole file is converted with the
    // PDF library alone, and its text is left for the batch to join.
    qint32 firstPage = 0;
    qint32 lastPage = -1;
    // The recognition threads of this request; 0 means one per core. The batch shares the cores among the
    // workers that run at the same time.
    qint32 ocrThreads = 0;
    ConversionOptions options;
};

struct Reply
{
    Type type = Type::Text;
    qint32 id = 0;
    qint32 page = 0;
    qint32 pages = 0;
    // The text, the error message, or the temporary file's name.
    QString text;
    ErrorKind errorKind = ErrorKind::Failure;
    // For a page range, or a file the PDF library converted whole: the pages before its first page with text.
    qint32 leadingEmptyPages = 0;
    // With the text: the pages without text left unread because OCR is off, and how the engine's text parts its
    // pages.
    qint32 skippedPages = 0;
    RunningHeads::PageBreak pageBreak = RunningHeads::PageBreak::DoubleCarriageReturn;
};

QByteArray encode(const Request& request);
QByteArray encode(const Reply& reply);
bool decode(const QByteArray& message, Request& request);
bool decode(const QByteArray& message, Reply& reply);

// Collects bytes as they arrive and hands out whole messages.
class FrameReader
{
public:
    void append(const QByteArray& bytes) { m_buffer.append(bytes); }
    // Takes the next whole message; false when none is complete yet.
    bool next(QByteArray& message);

private:
    QByteArray m_buffer;
    qsizetype m_start = 0;
};

} // namespace WorkerProtocol
