#pragma once

#include "extract/WorkerProtocol.h"

#include <QElapsedTimer>
#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QProcess;
class QTimer;

// What is done to each file's text before it is given; by default the text stays as the engine gave it.
struct ConversionOptions
{
    // Words split at line ends are joined (core/HyphenJoining.h).
    bool joinHyphenatedWords = false;
};

// Converts a batch of files in worker processes, so that the thread that drives it stays free: each worker
// is the program's worker mode (WorkerProtocol::kWorkerOption), up to one per core. Files are handed out in
// their order and large files of the PDF library are split into page ranges; each file's text is given in
// the batch's order, as each one is complete.
//
// Everything is reported by signals, and only from delivery steps, one at a time, that the event loop runs
// (or start() itself), with none of the batch's own work under way: a receiver may keep the event loop
// running (a message box, the password dialog), cancel, add files or start another batch, and nothing the
// batch holds is freed or reused under it. The workers' processes report through the event loop as well.
// After finished(), nothing more is reported.
//
// An error ends the batch at its file, the text of the files before it is still given, and the status text
// keeps naming the failed file. A worker that crashes or runs out of memory ends its file with an error that
// names the file.
class BatchConverter : public QObject
{
    Q_OBJECT
public:
    enum class Outcome
    {
        Completed,
        Cancelled,
        Failed
    };

    struct Setup
    {
        // The program that serves the worker option, and the arguments it gets.
        QString workerProgram;
        QStringList workerArguments{QString::fromLatin1(WorkerProtocol::kWorkerOption)};
        // "pdfium" or "xpdf".
        QString engine = QStringLiteral("pdfium");
        QString pdfiumLibrary;
        QString toolFolder;
        QString dataFolder;
        ConversionOptions options;
        // At most this many workers; 0 means one per core.
        int workers = 0;
        // A file that takes longer than this many seconds fails; 0 means no limit.
        int fileTimeoutSeconds = 0;
        // Files of the PDF library with at least this many bytes are split into page ranges when there is more
        // than one worker; 0 never splits.
        qint64 splitFileSize = 2 * 1024 * 1024;
        // The fewest pages of a part, so that each part pays for opening the file once more.
        int fewestPartPages = 64;
        // Whether pages without text are read by OCR, with the OCR module and Tesseract's languages. In a file
        // split into page ranges, each range reads its own such pages, with a progress count of its own.
        bool ocr = false;
        QString ocrModule;
        QString ocrLanguages;
        // Asks for the password of a protected file (wasWrong: one given for it before was wrong); nothing
        // gives up on the file, which ends the batch. Without it, a protected file ends the batch at once.
        // It is called from the event loop and may keep that running, as a modal dialog does.
        std::function<std::optional<QString>(const QString& fileName, bool wasWrong)> askPassword;
    };

    explicit BatchConverter(Setup setup, QObject* parent = nullptr);
    // Workers still running are ended.
    ~BatchConverter() override;

    // Starts the batch; does nothing while one runs.
    void start(const QStringList& files);
    // Files that join the end of the running batch.
    void addFiles(const QStringList& files);
    // Stops the batch: the workers end, the text already given stays, and finished(Cancelled) follows once
    // every worker has ended (within a second).
    void cancel();
    // True from start() until finished() has been sent.
    bool isRunning() const { return m_state != State::Idle; }

    // The error that ended the batch, for finished(Failed).
    const QString& errorMessage() const { return m_errorMessage; }
    WorkerProtocol::ErrorKind errorKind() const { return m_errorKind; }
    // The failed file, from 0; -1 before a failure.
    int failedFile() const { return m_failedFile; }
    // The failed file's name; empty before a failure.
    QString failedFileName() const;
    // The pages without text of the files given so far that were not read because OCR is off.
    int skippedPages() const { return m_skippedPages; }

signals:
    // The file whose text comes next (from 0), and the number of files now in the batch.
    void fileStarted(int index, int count);
    void statusTextChanged(const QString& text);
    // The pages done of the file whose text comes next.
    void pageProgress(int page, int pages);
    // The page (from 1) being read by OCR of the file whose text comes next, and the number of pages to read.
    void ocrProgress(int page, int pages);
    // What the console tool printed for the file whose text follows.
    void logAppended(const QString& text);
    void fileConverted(int index, const QString& text);
    void finished(BatchConverter::Outcome outcome);

private:
    enum class State
    {
        Idle,
        Running,
        Cancelling,
        // Over, with finished() still to be delivered.
        Ended
    };
    struct Part;
    struct File;
    struct Worker;

    void dispatch();
    bool hasWork() const;
    bool assignNext(Worker& worker);
    Worker* idleWorker();
    Worker* startWorker();
    void send(Worker& worker, const WorkerProtocol::Request& request);
    Worker* workerWithId(int id) const;
    void readReplies(Worker& worker);
    void handleReply(Worker& worker, const WorkerProtocol::Reply& reply);
    void workerEnded(int id);
    void fail(int file, const QString& message, WorkerProtocol::ErrorKind kind);
    void passwordNeeded(int file, const QString& message);
    bool retryWithGivenPassword(int file);
    // Asks the user for the password of the next file to give its text; part of a delivery.
    void askPassword();
    void endWorker(Worker& worker);
    void splitFile(int fileIndex, int pages);
    // The batch's one way out to its receivers: the signals, the password question and finished() are sent
    // here and nowhere else, from the event loop. The work of the batch only changes its state and asks for a
    // delivery.
    void scheduleDelivery();
    void deliver();
    // Sends the next thing the receivers have not heard of yet; false when there is none.
    bool deliverNext();
    void checkTimeouts();
    void finish(Outcome outcome);
    void removeTemporaryFiles(Worker& worker);
    bool isCancellingDone() const;
    int workerLimit() const;
    // The cores shared among the workers that will be busy at once: those at work and as many more as there is
    // work waiting, up to the limit. A scanned file alone gets every core for its OCR; in a batch, each
    // worker reads its pages on its own share, so that the workers' recognition threads never outnumber
    // the cores, and neither do the language data they hold.
    int ocrThreadsPerWorker() const;
    // The end of the files the batch still works on: all of them, or up to the file that failed.
    int workEnd() const;
    // The requests that wait for a worker (files not begun and page ranges not assigned), counted up to atMost.
    int waitingRequests(int atMost) const;

    Setup m_setup;
    State m_state = State::Idle;
    std::vector<File> m_files;
    std::vector<std::unique_ptr<Worker>> m_workers;
    int m_head = 0;
    // The file whose start was last announced; -1 when the next one is still to be.
    int m_announcedHead = -1;
    qint32 m_nextRequestId = 1;
    int m_nextWorkerId = 1;
    Outcome m_outcome = Outcome::Completed;
    bool m_deliveryScheduled = false;
    bool m_delivering = false;
    int m_failedFile = -1;
    QString m_errorMessage;
    WorkerProtocol::ErrorKind m_errorKind = WorkerProtocol::ErrorKind::Failure;
    QTimer* m_killTimer;
    QTimer* m_timeoutTimer;
    int m_lastPage = -1;
    int m_lastPages = -1;
    int m_lastOcrPage = -1;
    int m_skippedPages = 0;
    // The passwords given in this batch, the newest last; they are tried on the batch's next protected files.
    QStringList m_passwords;
};
