#include "extract/worker/ConversionWorker.h"

#include "extract/engines/PdfiumEngine.h"
#include "extract/engines/XpdfEngine.h"
#include "extract/pdf/PasswordError.h"
#include "extract/protocol/WorkerProtocol.h"
#include "extract/tools/ConsoleLog.h"
#include "extract/tools/WorkerCleanup.h"
#include "ocr/PageRecognizer.h"
#include "platform/Exception.h"

#include <QThread>

#include <cerrno>
#include <climits>
#include <map>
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
            sendError(request.id, error.message(), ErrorKind::PasswordNeeded);
        } catch (const Exception& error) {
            sendError(request.id, error.message());
        } catch (const std::bad_alloc&) {
            sendError(request.id, QStringLiteral("Out of memory"));
        } catch (const std::exception& error) {
            sendError(request.id, QString::fromLocal8Bit(error.what()));
        }
        // The password is kept no longer than its request needs it.
        for (const auto& engine : m_engines)
            engine.second->setPassword(QString());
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
    PdfiumEngine& pdfium(const QString& library)
    {
        std::unique_ptr<PdfiumEngine>& engine = m_engines[library];
        if (!engine) {
            engine = std::make_unique<PdfiumEngine>(library);
            engine->setPageProgress([this](int page, int pages) { pageDone(page, pages); });
        }
        return *engine;
    }

    // The recogniser keeps its loaded language data from one request to the next, as long as the module is
    // the same.
    PageRecognizer& recognizer(const Request& request)
    {
        const ConversionOptions& options = request.options;
        if (!m_recognizer || m_recognizerModule != options.ocrModule) {
            m_recognizer = std::make_unique<PageRecognizer>(options.ocrModule);
            m_recognizerModule = options.ocrModule;
            m_recognizer->setProgress([this](int page, int pages) { ocrPageStarted(page, pages); });
        }
        m_recognizer->setEnabled(options.ocr);
        if (!options.ocrLanguages.isEmpty())
            m_recognizer->setLanguages(options.ocrLanguages);
        m_recognizer->setThreadCount(request.ocrThreads > 0 ? request.ocrThreads : QThread::idealThreadCount());
        m_recognizer->resetSkippedPages();
        return *m_recognizer;
    }

    void countPages(const Request& request)
    {
        Reply reply;
        reply.type = Type::PageCount;
        reply.id = request.id;
        PdfiumEngine& engine = pdfium(request.options.pdfiumLibrary);
        engine.setPassword(request.password);
        reply.pages = engine.pageCount(request.file);
        send(reply);
    }

    void convert(const Request& request)
    {
        Reply reply;
        reply.type = Type::Text;
        reply.id = request.id;
        PdfiumEngine& engine = pdfium(request.options.pdfiumLibrary);
        engine.setPassword(request.password);
        engine.setFollowColumns(request.options.followColumns);
        engine.setKeepLayout(request.options.keepLayout);
        PageRecognizer& ocr = recognizer(request);
        engine.setPageRecognizer(&ocr);
        // The log says why pages were read by OCR; it goes before the text, as the Xpdf engine's does.
        TextConsoleLog log;
        engine.setLog(&log);
        struct LogDetacher
        {
            PdfiumEngine& engine;
            ~LogDetacher() { engine.setLog(nullptr); }
        } detacher{engine};
        if (request.firstPage != 0 || request.lastPage != -1) {
            const PageRange range =
                engine.convertPages(request.file, request.firstPage, request.lastPage < 0 ? INT_MAX : request.lastPage);
            reply.text = range.text;
            reply.leadingEmptyPages = range.leadingEmptyPages;
        } else if (request.options.engine == PdfEngine::Xpdf) {
            // The batch assembles the text; words split at line ends are joined there.
            XpdfEngine xpdf(request.options.toolFolder, request.options.dataFolder, log, engine);
            xpdf.setPassword(request.password);
            xpdf.setPageRecognizer(&ocr);
            xpdf.setPictureSource(&engine);
            xpdf.setKeepLayout(request.options.keepLayout);
            // The fallback engine's OCR lines go to the same log.
            reply.text = xpdf.convert(request.file);
        } else {
            const PageRange whole = engine.convertFile(request.file);
            reply.text = whole.text;
            reply.leadingEmptyPages = whole.leadingEmptyPages;
        }
        // The console log goes before the text; the batch shows it when the file's text is appended.
        if (!log.text().isEmpty()) {
            Reply logReply;
            logReply.type = Type::Log;
            logReply.id = request.id;
            logReply.text = log.text();
            send(logReply);
        }
        reply.skippedPages = ocr.skippedPages();
        send(reply);
    }

    void pageDone(int page, int pages)
    {
        if (!m_request)
            return;
        if (m_hooks.pageDone)
            m_hooks.pageDone(m_request->file, page, pages);
        // A hundred messages a file at most, however many pages it has.
        const int percent = pages > 0 ? int(qint64(page) * 100 / pages) : 0;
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
    std::map<QString, std::unique_ptr<PdfiumEngine>> m_engines;
    std::unique_ptr<PageRecognizer> m_recognizer;
    QString m_recognizerModule;
    const Request* m_request = nullptr;
    int m_lastPercent = -1;
};

} // namespace

int runConversionWorker(const WorkerHooks& hooks)
{
    // The replies get standard output to themselves; whatever else writes to it lands on standard error.
    const int output = ::dup(STDOUT_FILENO);
    ::dup2(STDERR_FILENO, STDOUT_FILENO);
    WorkerCleanup::installTerminationHandler();

    Worker worker(output, hooks);
    WorkerCleanup::setTemporaryFileObserver([&worker](const QString& path) { worker.announceTemporaryFile(path); });
    FrameReader reader;
    char buffer[65536];
    for (;;) {
        const ssize_t count = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            break;
        reader.append(QByteArray(buffer, count));
        QByteArray message;
        while (reader.next(message)) {
            Request request;
            if (!decode(message, request))
                return 2;
            worker.serve(request);
        }
    }
    WorkerCleanup::setTemporaryFileObserver({});
    return 0;
}
