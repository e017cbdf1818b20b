/*
 * Reads a list of pages with Tesseract on a pool of threads while the caller's thread renders the
 * pages ahead. recognise prepares one reader per thread. These are fixed readers of the chosen
 * language list, or, for "auto", per-thread LanguageReaders sharing one ScriptLanguages. It then
 * starts recogniseJobs threads, which take Jobs from the Pipeline queue and store each page's text
 * and notes in the slot of its index. The caller's loop renders pages, reports progress and waits,
 * and it throws on cancel or on the first failed page. A Joiner stops and joins the threads before
 * the Pipeline is destroyed.
 */
#include "ocr/PageRecognizer.h"

#include "ocr/LanguageByWords.h"
#include "ocr/LeaderRows.h"
#include "ocr/OcrCancelled.h"
#include "ocr/OcrLanguages.h"
#include "ocr/OcrLibrary.h"
#include "ocr/PageLanguage.h"

#include <QFile>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>

// Owns one reader of the fixed language list and destroys it through the module that made it; it
// is not copyable, so the handle is destroyed once.
struct PageRecognizer::Reader
{
    Reader(const QuilloryOcrModule& module, QuilloryOcrReader* handle)
        : module(module)
        , handle(handle)
    {
    }
    ~Reader() { module.destroy(handle); }
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    const QuilloryOcrModule& module;
    QuilloryOcrReader* handle;
};

namespace {

struct Job
{
    // The page's position in the caller's list, not its page number; it picks the result slot.
    int index = 0;
    GrayImage image;
};

// What the caller's thread and the recognition threads share, under the mutex.
struct Pipeline
{
    std::mutex mutex;
    std::condition_variable jobAdded;
    std::condition_variable jobFinished;
    std::deque<Job> queue;
    // One slot per page, filled only by a successful reading.
    std::vector<std::optional<QString>> results;
    std::vector<PageRecognizer::PageNotes> notes;
    // Counts every page that ended: read, failed or cancelled.
    int finished = 0;
    // Only the first failure is kept; -1 while none.
    int failedIndex = -1;
    // Set only by the Joiner; threads then return even with jobs still queued.
    bool stop = false;
    // Read by Tesseract's cancel check, which must not wait for the mutex.
    std::atomic_bool stopNow{false};
    const std::atomic_bool* cancelFlag = nullptr;
};

// Passed to the module as the cancel check, with the Pipeline as its data. A non-zero result stops
// the reading when the Joiner is stopping threads or the caller's flag is set.
int isStopped(void* data)
{
    const auto* pipeline = static_cast<const Pipeline*>(data);
    return pipeline->stopNow.load() || (pipeline->cancelFlag && pipeline->cancelFlag->load());
}

// What one recognition gave.
struct Reading
{
    // Starts as failed, so an exception during reading leaves a failure.
    int status = kQuilloryOcrFailed;
    QString text;
    PageRecognizer::PageNotes notes;
};

Reading readWith(const QuilloryOcrModule& module, QuilloryOcrReader* reader, const GrayImage& image, Pipeline& pipeline)
{
    Reading reading;
    QuilloryOcrNotes notes{};
    // GrayImage rows are packed, so the stride equals the width.
    char* text = module.recognise(reader, image.pixels.data(), image.width, image.height, image.width, image.resolution,
                                  &isStopped, &pipeline, &reading.status, &notes);
    if (text) {
        reading.text = QString::fromUtf8(text);
        module.freeText(text);
    }
    // The language is left empty here; readInPageLanguage fills it in.
    reading.notes = {notes.confidence, notes.quarterTurns, notes.skewDegrees, {}};
    return reading;
}

// Reads the page in the language its sample speaks for, and once more in another of its script when the whole
// page speaks for that one.
Reading readInPageLanguage(LanguageReaders& readers, ScriptLanguages& languages, const GrayImage& image,
                           Pipeline& pipeline)
{
    int status = kQuilloryOcrDone;
    const PageLanguage chosen = choosePageLanguage(readers, languages, image, &isStopped, &pipeline, &status);
    // A page cancelled during the choice is neither stored nor counted as failed.
    if (status == kQuilloryOcrCancelled)
        return {status, {}, {}};
    Reading reading = readWith(readers.module(), readers.reader(chosen.code), image, pipeline);
    reading.notes.language = chosen.code;
    // A failed or cancelled reading, or a script with one candidate, gives nothing to compare, and
    // its language is remembered as held.
    if (reading.status != kQuilloryOcrDone || chosen.candidates.size() < 2) {
        languages.remember(chosen.script, chosen.code, true);
        return reading;
    }
    // The whole page overrides the sample only with at least two common words and a higher score
    // than the chosen language.
    const QString better = likeliestLanguage(reading.text, chosen.candidates, chosen.code);
    if (better != chosen.code) {
        Reading again = readWith(readers.module(), readers.reader(better), image, pipeline);
        again.notes.language = better;
        // A failed second reading keeps the first; a cancelled one replaces it, so the page ends
        // as cancelled.
        if (again.status != kQuilloryOcrFailed)
            reading = std::move(again);
    }
    // held is false after a change of language, so the next page of the script is sampled again.
    languages.remember(chosen.script, reading.notes.language, reading.notes.language == chosen.code);
    return reading;
}

// A recognition thread's readers: one of the chosen languages, or one per language for the automatic choice.
struct ThreadReaders
{
    // fixed is set for a fixed language list, automatic and languages for "auto".
    QuilloryOcrReader* fixed = nullptr;
    LanguageReaders* automatic = nullptr;
    ScriptLanguages* languages = nullptr;
};

void recogniseJobs(Pipeline& pipeline, const QuilloryOcrModule& module, ThreadReaders readers)
{
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(pipeline.mutex);
            // stop is tested before the queue, so queued jobs are dropped once the Joiner stops.
            pipeline.jobAdded.wait(lock, [&] { return pipeline.stop || !pipeline.queue.empty(); });
            if (pipeline.stop)
                return;
            job = std::move(pipeline.queue.front());
            pipeline.queue.pop_front();
        }
        Reading reading;
        try {
            // An Exception, such as language data that cannot be loaded, marks the page failed and
            // keeps the thread running.
            reading = readers.automatic
                ? readInPageLanguage(*readers.automatic, *readers.languages, job.image, pipeline)
                : readWith(module, readers.fixed, job.image, pipeline);
        } catch (const Exception&) {
            reading.status = kQuilloryOcrFailed;
        }
        // The picture goes before the page counts as finished, so that the caller never holds more pictures
        // than it allows for.
        job.image = GrayImage();
        {
            const std::lock_guard<std::mutex> lock(pipeline.mutex);
            // A cancelled reading leaves its slot empty and is no failure.
            if (reading.status == kQuilloryOcrDone) {
                pipeline.results[size_t(job.index)] = reading.text;
                pipeline.notes[size_t(job.index)] = reading.notes;
            } else if (reading.status == kQuilloryOcrFailed && pipeline.failedIndex < 0)
                pipeline.failedIndex = job.index;
            ++pipeline.finished;
        }
        pipeline.jobFinished.notify_all();
    }
}

// Tesseract ends lines with "\n" and paragraphs with an empty line, and puts a form feed after the page.
QString pageText(QString text)
{
    // Every form feed goes first, so "text\n\f" ends as "text" after the trailing newline is
    // chopped.
    text.remove(QLatin1Char('\f'));
    while (text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    return withoutLeaderNoise(text);
}

} // namespace

PageRecognizer::PageRecognizer(QString modulePath)
    : m_modulePath(std::move(modulePath))
    , m_threadCount(std::max(1, QThread::idealThreadCount()))
{
}

PageRecognizer::~PageRecognizer() = default;

void PageRecognizer::setLanguages(const QString& languages)
{
    m_languages = languages;
}

void PageRecognizer::setThreadCount(int count)
{
    m_threadCount = std::max(1, count);
}

void PageRecognizer::prepareReaders(int count)
{
    // The automatic choice skips the installed check; languages load as pages need them.
    if (m_languages == kAutomaticOcrLanguage) {
        prepareAutomaticReaders(count);
        return;
    }
    // Readers beyond the threads of this reading would only hold their language data.
    if (m_readerLanguages == m_languages && m_readers.size() >= size_t(count)) {
        // This only shrinks, destroying surplus readers.
        m_readers.resize(size_t(count));
        return;
    }
    // Checked before the module or data load, so the message names the missing language.
    if (const std::optional<QString> missing = missingOcrLanguage(m_languages))
        throw Exception(QStringLiteral("OCR language \"%1\" is not installed").arg(*missing));
    if (!m_module)
        m_module = &loadOcrModule(m_modulePath);
    // Readers of another list are all dropped; with the same list, only the shortfall is made
    // below.
    if (m_readerLanguages != m_languages) {
        m_readers.clear();
        m_readerLanguages = m_languages;
    }
    // Loading the data takes a few tenths of a second per reader, so the readers are made side by side.
    const QString dataFolder = ocrDataFolder();
    const QByteArray folder = QFile::encodeName(dataFolder);
    const QByteArray languages = m_languages.toUtf8();
    // With count 4 and 1 kept reader, 3 loader threads start.
    std::vector<QuilloryOcrReader*> made(size_t(count) - m_readers.size(), nullptr);
    {
        std::vector<std::thread> loaders;
        for (QuilloryOcrReader*& handle : made)
            loaders.emplace_back([&] { handle = m_module->create(folder.constData(), languages.constData()); });
        for (std::thread& loader : loaders)
            loader.join();
    }
    // Readers that loaded are kept even if another failed, so a later call only makes the rest.
    const bool failed = std::find(made.begin(), made.end(), nullptr) != made.end();
    for (QuilloryOcrReader* handle : made) {
        if (handle)
            m_readers.push_back(std::make_unique<Reader>(*m_module, handle));
    }
    if (failed)
        throw Exception(
            QStringLiteral("Cannot load the OCR language data \"%1\" from \"%2\"").arg(m_languages, dataFolder));
}

void PageRecognizer::prepareAutomaticReaders(int count)
{
    // Each thread loads the languages it meets as it meets them.
    if (!m_module)
        m_module = &loadOcrModule(m_modulePath);
    // Switching from a fixed list drops its readers.
    if (m_readerLanguages != m_languages) {
        m_readers.clear();
        m_readerLanguages = m_languages;
    }
    const QStringList installed = installedOcrLanguages();
    if (installed.isEmpty())
        throw Exception(QStringLiteral("No OCR language is installed"));
    // Each document finds its own languages.
    m_scriptLanguages = std::make_unique<ScriptLanguages>(installed);
    const QString dataFolder = ocrDataFolder();
    // LanguageReaders survive across calls with their loaded languages; only the shortfall is
    // added, and the resize drops any surplus.
    while (m_languageReaders.size() < size_t(count))
        m_languageReaders.push_back(std::make_unique<LanguageReaders>(*m_module, dataFolder));
    m_languageReaders.resize(size_t(count));
}

QStringList PageRecognizer::recognise(const QList<int>& pages, const Render& render)
{
    m_lastNotes.clear();
    const int total = int(pages.size());
    // An empty list returns before the module or any reader is loaded.
    if (total == 0)
        return {};
    // No more threads than pages: 2 pages with 8 threads start 2.
    const int threadCount = std::min(m_threadCount, total);
    prepareReaders(threadCount);

    Pipeline pipeline;
    pipeline.results.resize(size_t(total));
    pipeline.notes.resize(size_t(total));
    pipeline.cancelFlag = m_cancelFlag;
    std::vector<std::thread> threads;
    // However the reading ends, the threads are stopped and joined before the pipeline goes.
    struct Joiner
    {
        Pipeline& pipeline;
        std::vector<std::thread>& threads;
        ~Joiner()
        {
            {
                const std::lock_guard<std::mutex> lock(pipeline.mutex);
                pipeline.stop = true;
            }
            // Set after stop, so readings in progress end at their next cancel check as well.
            pipeline.stopNow = true;
            pipeline.jobAdded.notify_all();
            for (std::thread& thread : threads)
                thread.join();
        }
    } joiner{pipeline, threads};
    const bool automatic = m_languages == kAutomaticOcrLanguage;
    for (int i = 0; i < threadCount; ++i) {
        ThreadReaders readers;
        if (automatic) {
            readers.automatic = m_languageReaders[size_t(i)].get();
            readers.languages = m_scriptLanguages.get();
        } else
            readers.fixed = m_readers[size_t(i)]->handle;
        // The Pipeline and module go by reference; the Joiner makes them outlive the threads.
        threads.emplace_back(recogniseJobs, std::ref(pipeline), std::cref(*m_module), readers);
    }

    int rendered = 0;
    int reported = -1;
    for (;;) {
        int finished = 0;
        int failedIndex = -1;
        {
            const std::lock_guard<std::mutex> lock(pipeline.mutex);
            finished = pipeline.finished;
            failedIndex = pipeline.failedIndex;
        }
        // Cancel is checked first, so it wins even when every page has just finished.
        if (m_cancelFlag && m_cancelFlag->load())
            throw OcrCancelled();
        // Turns the slot index back into the caller's page number.
        if (failedIndex >= 0)
            throw Exception(QStringLiteral("OCR of page %1 failed").arg(pages[failedIndex]));
        if (finished == total)
            break;
        if (finished != reported) {
            reported = finished;
            if (m_progress)
                m_progress(finished + 1, total);
        }
        // A page is rendered while the threads read the ones before it; one picture waits at most.
        if (rendered < total && rendered - finished <= threadCount) {
            GrayImage image = render(pages[rendered]);
            // The readers take width times height bytes, so a shorter picture is refused.
            if (image.width <= 0 || image.height <= 0
                || image.pixels.size() < size_t(image.width) * size_t(image.height))
                throw Exception(QStringLiteral("Cannot render page %1 for OCR").arg(pages[rendered]));
            // A missing resolution is taken as 300 dpi.
            if (image.resolution <= 0)
                image.resolution = 300;
            {
                const std::lock_guard<std::mutex> lock(pipeline.mutex);
                pipeline.queue.push_back({rendered, std::move(image)});
            }
            pipeline.jobAdded.notify_one();
            ++rendered;
            // Cancel and failure are checked again before the next render or wait.
            continue;
        }
        // The wait ends now and then even without a finished page, so that a cancel flag set from another
        // thread is seen.
        std::unique_lock<std::mutex> lock(pipeline.mutex);
        // Gives up after 100 ms, and the loop then polls the counters again.
        pipeline.jobFinished.wait_for(lock, std::chrono::milliseconds(100),
                                      [&] { return pipeline.finished != finished; });
    }
    if (m_progress)
        m_progress(total, total);

    QStringList texts;
    for (const std::optional<QString>& result : pipeline.results)
        texts.append(pageText(result.value_or(QString())));
    // Notes of pages with no reading stay default.
    m_lastNotes = QList<PageNotes>(pipeline.notes.cbegin(), pipeline.notes.cend());
    return texts;
}
