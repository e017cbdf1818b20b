/*
 * Runs a conversion worker. It reads framed requests from standard input and serves them one by
 * one with an engine rebuilt only when the options change. Replies go out framed on a private copy
 * of standard output. A request yields either a page count, or progress replies followed by an
 * optional Log and a Text reply. A caught exception becomes a single Error reply. Each tool file
 * that the engines register is announced as a TemporaryFile reply carrying the current request's
 * id.
 */
#include "extract/worker/ConversionWorker.h"

#include "extract/engines/TextEngine.h"
#include "extract/pdf/PasswordError.h"
#include "extract/protocol/WorkerProtocol.h"
#include "extract/tools/WorkerCleanup.h"
#include "extract/worker/ConfiguredEngine.h"
#include "platform/Exception.h"

#include <cerrno>
#include <climits>
#include <memory>
#include <new>
#include <unistd.h>

using namespace WorkerProtocol;

namespace {

class Worker
{
public:
    Worker(int output, const WorkerHooks& hooks)
        : m_output(output)
        , m_hooks(hooks)
    {
    }

    void serve(const Request& request)
    {
        // Set first so that progress and temporary-file replies made during the request carry its
        // id; cleared at the end so that later callbacks send nothing.
        m_request = &request;
        m_lastPercent = -1;
        try {
            if (m_hooks.fileStarting)
                m_hooks.fileStarting(request.file);
            if (request.type == Type::CountPages)
                countPages(request);
            else
                convert(request);
        } catch (const PasswordError& error) {
            // A password failure gets ErrorKind::PasswordNeeded; the handlers below use the
            // default Failure kind.
            sendError(request.id, error.message(), ErrorKind::PasswordNeeded);
        } catch (const Exception& error) {
            sendError(request.id, error.message());
        } catch (const std::bad_alloc&) {
            sendError(request.id, QStringLiteral("Out of memory"));
        } catch (const std::exception& error) {
            sendError(request.id, QString::fromLocal8Bit(error.what()));
        }
        // Runs after success and failure alike, so no password stays in the engines between
        // requests.
        if (m_engine)
            m_engine->endRequest();
        m_request = nullptr;
    }

    // Temporary files of the tool are announced as they are made.
    void announceTemporaryFile(const QString& path)
    {
        if (!m_request)
            return;
        Reply reply;
        reply.type = Type::TemporaryFile;
        reply.id = m_request->id;
        reply.text = path;
        send(reply);
    }

private:
    // The engine is built once for the options of the batch's requests, which are all alike.
    ConfiguredEngine& configuredFor(const Request& request)
    {
        // A request whose options differ rebuilds the engine, and with it the open file and the
        // loaded language data it kept.
        if (!m_engine || !(m_engine->options() == request.options))
            m_engine = std::make_unique<ConfiguredEngine>(
                request.options, [this](int page, int pages) { pageDone(page, pages); },
                [this](int page, int pages) { ocrPageStarted(page, pages); });
        m_engine->startRequest(request.password, request.ocrThreads);
        return *m_engine;
    }

    void countPages(const Request& request)
    {
        Reply reply;
        reply.type = Type::PageCount;
        reply.id = request.id;
        reply.pages = configuredFor(request).engine().pageCount(request.file);
        send(reply);
    }

    void convert(const Request& request)
    {
        ConfiguredEngine& configured = configuredFor(request);
        TextEngine& engine = configured.engine();
        // firstPage 0 with lastPage -1 means the whole file; a range such as 5 to -1 is converted
        // from page 5 to INT_MAX.
        const PageRange text = request.firstPage != 0 || request.lastPage != -1
            ? engine.convertPages(request.file, request.firstPage, request.lastPage < 0 ? INT_MAX : request.lastPage)
            : engine.convertFile(request.file);
        // The console log goes before the text; the batch shows it when the file's text is appended.
        if (!configured.log().isEmpty()) {
            Reply logReply;
            logReply.type = Type::Log;
            logReply.id = request.id;
            logReply.text = configured.log();
            send(logReply);
        }
        Reply reply;
        reply.type = Type::Text;
        reply.id = request.id;
        reply.text = text.text;
        reply.leadingEmptyPages = text.leadingEmptyPages;
        reply.pageBreak = engine.pageBreak();
        reply.skippedPages = configured.skippedPages();
        send(reply);
    }

    void pageDone(int page, int pages)
    {
        if (!m_request)
            return;
        // The hook sees every page; only the reply below is thinned out.
        if (m_hooks.pageDone)
            m_hooks.pageDone(m_request->file, page, pages);
        // A hundred messages a file at most, however many pages it has.
        const int percent = pages > 0 ? int(qint64(page) * 100 / pages) : 0;
        // With 250 pages, page 3 gives 1% and is sent, while page 4 also gives 1% and is not; the
        // last page is always sent. qint64 keeps page*100 from overflowing.
        if (percent == m_lastPercent && page != pages)
            return;
        m_lastPercent = percent;
        Reply reply;
        reply.type = Type::Progress;
        reply.id = m_request->id;
        reply.page = page;
        reply.pages = pages;
        send(reply);
    }

    void ocrPageStarted(int page, int pages)
    {
        if (!m_request)
            return;
        Reply reply;
        reply.type = Type::OcrProgress;
        reply.id = m_request->id;
        reply.page = page;
        reply.pages = pages;
        send(reply);
    }

    void sendError(qint32 id, const QString& message, ErrorKind kind = ErrorKind::Failure)
    {
        Reply reply;
        reply.type = Type::Error;
        reply.id = id;
        reply.text = message;
        reply.errorKind = kind;
        send(reply);
    }

    void send(const Reply& reply)
    {
        const QByteArray bytes = encode(reply);
        qsizetype done = 0;
        // write may take only part of the frame, so it loops until every byte is out, retrying on
        // EINTR.
        while (done < bytes.size()) {
            const ssize_t written = ::write(m_output, bytes.constData() + done, size_t(bytes.size() - done));
            if (written < 0 && errno == EINTR)
                continue;
            // The batch is gone: nobody wants the answers any more.
            if (written <= 0)
                ::_exit(1);
            done += written;
        }
    }

    int m_output;
    const WorkerHooks& m_hooks;
    std::unique_ptr<ConfiguredEngine> m_engine;
    const Request* m_request = nullptr;
    int m_lastPercent = -1;
};

} // namespace

int runConversionWorker(const WorkerHooks& hooks)
{
    // The replies get standard output to themselves; whatever else writes to it lands on standard error.
    const int output = ::dup(STDOUT_FILENO);
    ::dup2(STDERR_FILENO, STDOUT_FILENO);
    // Installed before any request, so that a SIGTERM during a conversion ends the tool and
    // removes its file.
    WorkerCleanup::installTerminationHandler();

    Worker worker(output, hooks);
    WorkerCleanup::setTemporaryFileObserver([&worker](const QString& path) { worker.announceTemporaryFile(path); });
    FrameReader reader;
    char buffer[65536];
    for (;;) {
        // Blocks until the batch sends more; end of input or a read error ends the loop, and the
        // worker returns 0.
        const ssize_t count = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            break;
        // One read may hold part of a frame or several frames; FrameReader buffers the bytes and
        // next() yields each complete message.
        reader.append(QByteArray(buffer, count));
        QByteArray message;
        while (reader.next(message)) {
            Request request;
            // A message that does not decode ends the worker with status 2, leaving the requests
            // after it unserved.
            if (!decode(message, request))
                return 2;
            worker.serve(request);
        }
    }
    // Cleared because the observer refers to the local worker.
    WorkerCleanup::setTemporaryFileObserver({});
    return 0;
}
