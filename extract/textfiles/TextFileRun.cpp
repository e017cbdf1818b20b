/*
 * Drives one run that converts sources into text files: feed takes items from a PdfSourceWalk in
 * small portions, keeps an Entry per item in walk order in m_entries, and hands the PDFs still to
 * convert to a BatchConverter. Entries settled without conversion carry their result at once; the
 * others wait for writeText or fileFailed, and reportKnownResults reports strictly in walk order.
 * A background thread counts the PDFs to give progress a total, and m_written remembers the text
 * files written so far so that two PDFs aiming at one file are caught.
 */
#include "extract/textfiles/TextFileRun.h"

#include "core/TextDocument.h"
#include "platform/Exception.h"
#include "platform/OsError.h"

#include <QHash>
#include <QThread>

#include <atomic>

using Status = TextFileRun::Status;

namespace {

// The walk's items one feeding takes at most before it lets the event loop run, so that a run that skips
// thousands of files keeps its window responsive; and the entries waiting to be reported at most, however many
// files are skipped between two that are converted.
constexpr int kItemsPerFeeding = 256;
// Caps m_entries, so a long stretch of settled items after a slow conversion stops the walk
// instead of growing the deque.
constexpr size_t kMostEntries = 4096;

qint64 unicodeCharacters(const QString& text)
{
    // Counts code points: each surrogate pair is one character, so "a" followed by an emoji gives
    // 3 - 1 = 2.
    qint64 count = text.size();
    for (const QChar c : text) {
        if (c.isLowSurrogate())
            --count;
    }
    return count;
}

QString folderOf(const QString& path)
{
    return path.left(path.lastIndexOf(QLatin1Char('/')));
}

} // namespace

TextFileRun::TextFileRun(BatchSetup setup, Options options, QObject* parent)
    : QObject(parent)
    , m_setup(std::move(setup))
    , m_options(std::move(options))
{
}

TextFileRun::~TextFileRun()
{
    // Waits for the counting thread, a child of this object, to end before the object goes.
    stopCounting();
}

void TextFileRun::start(const QStringList& sources)
{
    // A start while a run is going is ignored.
    if (m_running)
        return;
    m_running = true;
    m_failedOut = false;
    m_entries.clear();
    m_inBatch = 0;
    m_walkEnded = false;
    // -1 means the count is not known yet; progress and millisecondsLeft report unknown until the
    // counter sets it.
    m_total = -1;
    m_done = m_converted = m_skipped = m_failed = m_batchDone = 0;
    m_written.clear();
    m_clock.start();
    m_walk = std::make_unique<PdfSourceWalk>(sources);
    // The last run's batch may still be ending its workers; it goes once it is done.
    if (m_batch)
        m_batch.release()->deleteLater();
    m_batch = std::make_unique<BatchConverter>(m_setup);
    connect(m_batch.get(), &BatchConverter::fileStarted, this,
            [this](int, int, const QString& pdf) { emit fileStarted(pdf); });
    connect(m_batch.get(), &BatchConverter::fileConverted, this, &TextFileRun::writeText);
    connect(m_batch.get(), &BatchConverter::fileFailed, this, &TextFileRun::fileFailed);
    connect(m_batch.get(), &BatchConverter::finished, this, &TextFileRun::batchFinished);
    startCounting(sources);
    // The batch starts with an empty, open file list; feed adds files, and closes the list once
    // the walk has ended.
    m_batch->start({}, BatchConverter::FileList::Open);
    feed();
}

void TextFileRun::cancel()
{
    if (!m_running || !m_batch->isRunning())
        return;
    // Marking the walk ended and dropping the entries stops feed from adding files and discards
    // results not yet reported.
    m_walkEnded = true;
    m_entries.clear();
    m_batch->cancel();
}

qint64 TextFileRun::millisecondsLeft() const
{
    if (m_total < 0 || m_batchDone == 0)
        return -1;
    // Elapsed time per batch-converted file times the files left. Example: 10000 ms for 4
    // converted, total 20, done 4 gives 10000 * 16 / 4 = 40000 ms.
    return m_clock.elapsed() * std::max(0, m_total - m_done) / m_batchDone;
}

void TextFileRun::feed()
{
    m_feedScheduled = false;
    if (!m_running || !m_batch->isRunning())
        return;
    // Enough files for every worker to have the next one at hand.
    const int enough = 2 * std::max(1, m_setup.workers > 0 ? m_setup.workers : QThread::idealThreadCount()) + 2;
    QStringList forBatch;
    int taken = 0;
    while (!m_walkEnded && m_inBatch + forBatch.size() < enough && m_entries.size() < kMostEntries) {
        // After kItemsPerFeeding items the loop stops and queues another feed through the event
        // loop; the flag keeps at most one queued at a time.
        if (taken++ == kItemsPerFeeding) {
            if (!m_feedScheduled) {
                m_feedScheduled = true;
                QMetaObject::invokeMethod(this, &TextFileRun::feed, Qt::QueuedConnection);
            }
            break;
        }
        const std::optional<PdfSourceWalk::Item> item = m_walk->next();
        if (!item) {
            m_walkEnded = true;
            break;
        }
        m_entries.push_back(entryFor(*item));
        // Only entries still without a result go to the batch; settled ones wait in the deque to
        // be reported in order.
        if (!m_entries.back().result)
            forBatch.append(m_entries.back().pdf);
    }
    m_inBatch += int(forBatch.size());
    if (!forBatch.isEmpty())
        m_batch->addFiles(forBatch);
    reportKnownResults();
    if (m_walkEnded && m_running && m_batch->isRunning())
        m_batch->closeFileList();
}

TextFileRun::Entry TextFileRun::entryFor(const PdfSourceWalk::Item& item) const
{
    Entry entry;
    entry.pdf = item.path;
    FileResult failure;
    failure.status = Status::Failed;
    failure.source = item.path;
    if (item.kind == PdfSourceWalk::Item::Kind::UnreadableFolder) {
        // isPdf false keeps an unreadable folder out of m_done, so it does not count toward the
        // total of PDFs.
        failure.error = QStringLiteral("Cannot read the folder: %1").arg(osErrorText(item.error));
        entry.result = failure;
        entry.isPdf = false;
        return entry;
    }
    const std::optional<QString> textFile =
        TextFilePlacement::textFilePath(item.path, item.source, item.pathBelowSource, m_options.choices.place,
                                        m_options.choices.folder, m_setup.conversion.textForm);
    if (!textFile) {
        failure.error = QStringLiteral("Its text file would land outside %1").arg(m_options.choices.folder);
        entry.result = failure;
        return entry;
    }
    entry.textFile = *textFile;
    // Checked here and again in writeText, since another PDF of this run may write the same file
    // meanwhile.
    if (std::optional<FileResult> clash = clashWithThisRun(item.path, entry.textFile)) {
        entry.result = clash;
        return entry;
    }
    // A text file that is there is skipped before its PDF is converted; the others are decided on when their
    // text is written, as files may come meanwhile.
    if (m_options.choices.existingFile == TextFilePlacement::ExistingFile::Skip
        && fileStatus(entry.textFile).kind != FileKind::Missing) {
        FileResult skipped;
        skipped.status = Status::Skipped;
        skipped.source = item.path;
        skipped.output = entry.textFile;
        entry.result = skipped;
    }
    return entry;
}

void TextFileRun::reportKnownResults()
{
    // The entry is moved out and popped before report, since a report that cancels the run clears
    // m_entries; the loop stops at the first entry still waiting for the batch.
    while (!m_entries.empty() && m_entries.front().result) {
        const Entry entry = std::move(m_entries.front());
        m_entries.pop_front();
        report(*entry.result, entry.isPdf);
        if (!m_running)
            return;
    }
}

void TextFileRun::report(const FileResult& result, bool isPdf)
{
    if (isPdf)
        ++m_done;
    switch (result.status) {
    case Status::Converted:
        ++m_converted;
        break;
    case Status::Skipped:
        ++m_skipped;
        break;
    case Status::Failed:
        ++m_failed;
        break;
    }
    emit fileFinished(result);
    // The total is never shown below the files done, and -1 while the count is unknown.
    emit progress(m_done, m_total < 0 ? -1 : std::max(m_total, m_done));
    // A failure ends the run when failures end the batch: the files before it are written, none after it.
    if (result.status == Status::Failed && m_setup.failures == BatchSetup::Failures::EndBatch && !m_failedOut) {
        m_failedOut = true;
        cancel();
    }
}

TextFileRun::Entry TextFileRun::takeFinishedEntry()
{
    // The front is the oldest entry still waiting, since reportKnownResults leaves no settled
    // entry ahead of it, so this needs the batch to report files in the order they were added.
    Entry entry = std::move(m_entries.front());
    m_entries.pop_front();
    --m_inBatch;
    ++m_batchDone;
    return entry;
}

void TextFileRun::writeText(int, const QString& text, const BatchConverter::FileFacts& facts)
{
    const Entry entry = takeFinishedEntry();
    FileResult result;
    result.source = entry.pdf;
    result.pages = facts.pages;
    result.milliseconds = facts.milliseconds;
    const auto exists = [](const QString& path) { return fileStatus(path).kind != FileKind::Missing; };
    std::optional<QString> path;
    if (const std::optional<FileResult> clash = clashWithThisRun(entry.pdf, entry.textFile)) {
        result = *clash;
    } else if (!(path = TextFilePlacement::pathToWrite(entry.textFile, m_options.choices.existingFile, exists))) {
        result.status = Status::Skipped;
        result.output = entry.textFile;
    } else {
        // The text as it would stand alone in the editor, written as Save as TXT or as Linux text.
        TextDocument document;
        document.appendText(text);
        try {
            makeFolderPath(folderOf(*path));
            document.save(*path, m_options.choices.format);
            // The hash of the written path is what clashWithThisRun looks up for later PDFs.
            m_written.insert(qHash(*path));
            result.output = *path;
            result.characters = unicodeCharacters(document.lines());
        } catch (const OsError& error) {
            result.status = Status::Failed;
            result.error =
                QStringLiteral("Cannot create the folder of \"%1\". %2").arg(*path, osErrorText(error.code()));
        } catch (const Exception& error) {
            result.status = Status::Failed;
            result.error = error.message();
        }
    }
    report(result, true);
    feed();
}

void TextFileRun::fileFailed(int, const QString& message, WorkerProtocol::ErrorKind kind)
{
    const Entry entry = takeFinishedEntry();
    FileResult result;
    result.source = entry.pdf;
    result.error = message;
    result.errorKind = kind;
    const bool skipped =
        kind == WorkerProtocol::ErrorKind::PasswordNeeded && m_options.protectedFiles == ProtectedFiles::Skip;
    result.status = skipped ? Status::Skipped : Status::Failed;
    report(result, true);
    feed();
}

void TextFileRun::batchFinished(BatchConverter::Outcome outcome)
{
    m_running = false;
    // Entries still waiting are dropped without a report.
    m_entries.clear();
    stopCounting();
    if (m_failedOut)
        outcome = BatchConverter::Outcome::Failed;
    emit finished(outcome);
}

void TextFileRun::startCounting(const QStringList& sources)
{
    // The shared value stays -1 when the count is interrupted, so the finished handler leaves the
    // total unknown.
    auto counted = std::make_shared<std::atomic<int>>(-1);
    m_counter = QThread::create([sources, counted] {
        const QThread* thread = QThread::currentThread();
        const int count = PdfSourceWalk::countPdfFiles(sources, [thread] { return thread->isInterruptionRequested(); });
        if (!thread->isInterruptionRequested())
            counted->store(count, std::memory_order_release);
    });
    m_counter->setParent(this);
    QThread* counter = m_counter;
    connect(counter, &QThread::finished, this, [this, counter, counted] {
        const int count = counted->load(std::memory_order_acquire);
        // Ignores a counter that is no longer this run's, a count not finished, or a run that has
        // ended.
        if (counter == m_counter && count >= 0 && m_running) {
            m_total = count;
            emit progress(m_done, std::max(m_total, m_done));
        }
    });
    counter->start();
}

void TextFileRun::stopCounting()
{
    if (!m_counter)
        return;
    m_counter->requestInterruption();
    // Blocks until countPdfFiles sees the interruption, which it checks after each item.
    m_counter->wait();
    m_counter->deleteLater();
    m_counter = nullptr;
}

std::optional<TextFileRun::FileResult> TextFileRun::clashWithThisRun(const QString& pdf, const QString& textFile) const
{
    // Keep Both never clashes, as pathToWrite numbers the file; under the other rules a path
    // written earlier in this run fails rather than being replaced or skipped.
    if (m_options.choices.existingFile == TextFilePlacement::ExistingFile::KeepBoth
        || m_written.count(qHash(textFile)) == 0)
        return std::nullopt;
    FileResult failure;
    failure.status = Status::Failed;
    failure.source = pdf;
    failure.error = QStringLiteral("Its text file %1 holds the text of another PDF of this run").arg(textFile);
    return failure;
}
