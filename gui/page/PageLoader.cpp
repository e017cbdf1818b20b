#include "gui/page/PageLoader.h"

#include "extract/PasswordError.h"
#include "extract/PdfDocument.h"
#include "platform/Exception.h"

#include <QFileInfo>

PageLoader::PageLoader(QString libraryPath, QObject* parent)
    : QObject(parent)
    , m_libraryPath(std::move(libraryPath))
{
    qRegisterMetaType<PageLoader::Result>();
    m_thread = std::thread([this] { run(); });
}

PageLoader::~PageLoader()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_one();
    m_thread.join();
}

void PageLoader::load(const Request& request)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_waiting = request;
    }
    m_wake.notify_one();
}

void PageLoader::run()
{
    for (;;) {
        Request request;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || m_waiting; });
            if (m_stopping)
                break;
            request = *std::exchange(m_waiting, std::nullopt);
        }
        Result result = draw(request);
        // Delivered on the loader's own thread of events; a loader destroyed first takes it with it.
        QMetaObject::invokeMethod(
            this, [this, result = std::move(result)] { emit loaded(result); }, Qt::QueuedConnection);
    }
    // The library's document is closed on the thread that used it.
    m_document.reset();
}

PageLoader::Result PageLoader::draw(const Request& request)
{
    Result result;
    result.request = request;
    // A file moved or deleted since it was converted is told in the panel; the mapping of a file still open would
    // otherwise go on showing what is no longer there.
    if (!QFileInfo(request.fileName).isFile()) {
        result.problem = Result::Problem::FileGone;
        m_openFile.clear();
        return result;
    }
    try {
        if (!m_document)
            m_document = std::make_unique<PdfDocument>(m_libraryPath);
        if (m_openFile != request.fileName || m_openPassword != request.password) {
            m_openFile.clear();
            m_document->openFile(request.fileName, request.password);
            m_openFile = request.fileName;
            m_openPassword = request.password;
        }
        if (request.page < 1 || request.page > m_document->pageCount()) {
            result.problem = Result::Problem::NoSuchPage;
            return result;
        }
        PagePicture picture = m_document->drawPage(request.page - 1, std::max(1, request.pixelsWide));
        QImage image(picture.width, picture.height, QImage::Format_RGB32);
        for (int y = 0; y < picture.height; ++y)
            std::copy_n(picture.pixels.data() + size_t(y) * size_t(picture.width) * 4, size_t(picture.width) * 4,
                        image.scanLine(y));
        result.image = std::move(image);
        result.text = std::move(picture.text);
        result.boxes = std::move(picture.boxes);
    } catch (const Exception& error) {
        m_openFile.clear();
        result.problem = Result::Problem::Failed;
        result.error = error.message();
    }
    return result;
}
