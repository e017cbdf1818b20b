#include "gui/page/PageLoader.h"

#include "extract/analysis/CodePageReading.h"
#include "extract/pdf/PasswordError.h"
#include "extract/pdf/PdfDocument.h"
#include "ocr/WordReader.h"
#include "platform/Exception.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace {

// Enough for Tesseract to read print, and quick: the words only place the text OCR made on the page.
constexpr int kWordResolution = 200;

} // namespace

PageLoader::PageLoader(QString libraryPath, QObject* parent)
    : QObject(parent)
    , m_libraryPath(std::move(libraryPath))
{
    qRegisterMetaType<PageLoader::Result>();
}

PageLoader::~PageLoader()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_one();
    if (m_thread.joinable())
        m_thread.join();
}

void PageLoader::load(const Request& request)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_waiting = request;
    }
    // A window whose panel is never shown has no thread for it.
    if (!m_thread.joinable())
        m_thread = std::thread([this] { run(); });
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
        deliver(result);
        // The words of a scanned page take a while: the picture is shown first, and they are read only while no
        // other page is asked for.
        bool newer = false;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            newer = m_waiting.has_value() || m_stopping;
        }
        if (!newer && readWords(result))
            deliver(std::move(result));
    }
    // The library's document is closed on the thread that used it.
    m_document.reset();
}

void PageLoader::deliver(Result result)
{
    // Delivered on the loader's own thread of events; a loader destroyed first takes it with it.
    QMetaObject::invokeMethod(
        this, [this, result = std::move(result)] { emit loaded(result); }, Qt::QueuedConnection);
}

bool PageLoader::readWords(Result& result)
{
    const Request& request = result.request;
    if (result.problem != Result::Problem::None || request.ocrModule.isEmpty() || result.image.isNull()
        || std::any_of(result.text.begin(), result.text.end(), [](QChar c) { return c.isLetterOrNumber(); }))
        return false;
    try {
        if (!m_wordReader || m_wordLanguages != request.ocrLanguages) {
            m_wordReader = std::make_unique<WordReader>(request.ocrModule, request.ocrLanguages);
            m_wordLanguages = request.ocrLanguages;
        }
        const GrayImage gray = m_document->renderPage(request.page - 1, kWordResolution);
        const std::vector<OcrWord> words = m_wordReader->read(gray);
        if (words.empty() || gray.width < 1)
            return false;
        const double scale = double(result.image.width()) / gray.width;
        const auto toPicture = [scale](int value) { return int(std::lround(value * scale)); };
        QString text;
        std::vector<PageDrawing::Box> boxes;
        for (size_t i = 0; i < words.size(); ++i) {
            const OcrWord& word = words[i];
            if (i > 0) {
                text += words[i - 1].line == word.line ? QLatin1Char(' ') : QLatin1Char('\n');
                boxes.emplace_back();
            }
            const PageDrawing::Box box{toPicture(word.left), toPicture(word.top), toPicture(word.right),
                                       toPicture(word.bottom)};
            text += word.text;
            boxes.insert(boxes.end(), size_t(word.text.size()), box);
        }
        result.text = std::move(text);
        result.boxes = std::move(boxes);
        return true;
    } catch (const Exception&) {
        // Without the words the page is still shown, with no line marked on it.
        return false;
    }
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
        PageDrawing picture = m_document->drawPage(request.page - 1, std::max(1, request.pixelsWide));
        // The picture's pixels become the image's without a copy; the image frees them with its last copy.
        auto* pixels = new std::vector<unsigned char>(std::move(picture.pixels));
        result.image = QImage(
            pixels->data(), picture.width, picture.height, qsizetype(picture.width) * 4, QImage::Format_RGB32,
            [](void* data) { delete static_cast<std::vector<unsigned char>*>(data); }, pixels);
        // Read as the engines read it, so that the page's lines are found in the converted text.
        result.text = withCodePageReread(picture.text);
        result.boxes = std::move(picture.boxes);
    } catch (const Exception& error) {
        m_openFile.clear();
        result.problem = Result::Problem::Failed;
        result.error = error.message();
    }
    return result;
}
