#pragma once

#include "core/TextFileFormat.h"
#include "extract/batch/BatchConverter.h"
#include "extract/textfiles/PdfSourceWalk.h"
#include "extract/textfiles/TextFilePlacement.h"

#include <QElapsedTimer>
#include <QObject>
#include <QStringList>

#include <deque>
#include <memory>
#include <optional>
#include <unordered_set>

class QThread;

// Converts the PDF files that sources stand for (PdfSourceWalk) into text files, one per PDF, in a batch of worker
// processes. The walk feeds the batch as it goes, a few files ahead of the workers, so that a run over thousands
// of files holds no more than the files in work. A text file is decided on before its PDF is converted (one that
// is there already is skipped, if so chosen, without a conversion) and written whole or not at all
// (platform/AtomicFile.h) once its text is there, as the text of the PDF converted alone. The results come in the
// walk's order. The PDF files are counted by a second walk on a thread of its own, for the progress.
class TextFileRun : public QObject
{
    Q_OBJECT
public:
    enum class ProtectedFiles
    {
        // A protected file that was not opened has failed.
        Fail,
        // It was skipped: the user chose not to give its password.
        Skip
    };

    struct Options
    {
        TextFileChoices choices;
        ProtectedFiles protectedFiles = ProtectedFiles::Fail;
    };

    enum class Status
    {
        Converted,
        Skipped,
        Failed
    };

    // How one PDF file, or a folder that could not be read, came out.
    struct FileResult
    {
        Status status = Status::Converted;
        // The PDF file, or the folder.
        QString source;
        // The text file written, or for a file skipped the one that was there; empty otherwise.
        QString output;
        // Of a file converted: its pages (0 when the engine does not count them), the characters of its text
        // (Unicode characters, a line break one), and the time its conversion took.
        int pages = 0;
        qint64 characters = 0;
        qint64 milliseconds = 0;
        // Why the file failed, or why a protected file was skipped; empty for a text file that was there.
        QString error;
        WorkerProtocol::ErrorKind errorKind = WorkerProtocol::ErrorKind::Failure;
    };

    // The batch's setup says how each file is converted and whether a failure ends the run (Failures::EndBatch)
    // or only its file. A file that cannot be written is a failure like any other.
    TextFileRun(BatchSetup setup, Options options, QObject* parent = nullptr);
    ~TextFileRun() override;

    // Starts the run; does nothing while one runs.
    void start(const QStringList& sources);
    // Stops the run: the text files written stay, none is left half written, and finished(Cancelled) follows.
    void cancel();
    bool isRunning() const { return m_running; }

    // The PDF files of the sources; -1 while they are being counted.
    int total() const { return m_total; }
    // The PDF files done so far, whatever became of them.
    int done() const { return m_done; }
    int converted() const { return m_converted; }
    int skipped() const { return m_skipped; }
    int failed() const { return m_failed; }
    // The files in the sources' folders that are not PDF files.
    int notPdfFiles() const { return m_walk ? m_walk->skippedFiles() : 0; }
    // How long the rest of the run will take at the pace of the files converted so far; -1 while unknown.
    qint64 millisecondsLeft() const;

signals:
    // The PDF file whose text comes next.
    void fileStarted(const QString& pdf);
    void fileFinished(const TextFileRun::FileResult& result);
    // The PDF files done and their total (-1 while unknown), after each file and once they are counted.
    void progress(int done, int total);
    void finished(BatchConverter::Outcome outcome);

private:
    // A PDF file the walk found, or a result known without a conversion.
    struct Entry
    {
        QString pdf;
        QString textFile;
        std::optional<FileResult> result;
        bool isPdf = true;
    };

    // Takes the walk's next items until the batch has work enough; goes on later when the walk has more.
    void feed();
    Entry entryFor(const PdfSourceWalk::Item& item) const;
    // Reports the results at the front that are known.
    void reportKnownResults();
    void report(const FileResult& result, bool isPdf);
    // The batch delivers in order, so the file it finished is the oldest in work.
    Entry takeFinishedEntry();
    void writeText(int index, const QString& text, const BatchConverter::FileFacts& facts);
    void fileFailed(int index, const QString& message, WorkerProtocol::ErrorKind kind);
    void batchFinished(BatchConverter::Outcome outcome);
    void startCounting(const QStringList& sources);
    void stopCounting();
    // The failure of a PDF whose text file another PDF of this run has written, unless Keep Both numbers it.
    std::optional<FileResult> clashWithThisRun(const QString& pdf, const QString& textFile) const;

    BatchSetup m_setup;
    Options m_options;
    std::unique_ptr<BatchConverter> m_batch;
    std::unique_ptr<PdfSourceWalk> m_walk;
    // The entries not reported yet, in the walk's order; those without a result are in the batch, in order.
    std::deque<Entry> m_entries;
    int m_inBatch = 0;
    bool m_walkEnded = false;
    bool m_feedScheduled = false;
    bool m_running = false;
    // A failure that ends the run, when failures do.
    bool m_failedOut = false;
    QThread* m_counter = nullptr;
    int m_total = -1;
    int m_done = 0;
    int m_converted = 0;
    int m_skipped = 0;
    int m_failed = 0;
    // The text files this run has written, by their paths' hashes (a few bytes a file), so that a second PDF with
    // the same text file ("a.pdf" and "a.PDF", or two source folders of one name) does not replace the first's.
    std::unordered_set<size_t> m_written;
    // The files that went through the batch, and the time since the start, for the time left.
    int m_batchDone = 0;
    QElapsedTimer m_clock;
};
