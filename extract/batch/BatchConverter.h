#pragma once

#include "extract/batch/BatchFiles.h"
#include "extract/batch/BatchSetup.h"
#include "extract/batch/BatchWorker.h"
#include "extract/batch/PasswordAttempts.h"
#include "extract/protocol/WorkerProtocol.h"

#include <QObject>
#include <QStringList>

#include <memory>
#include <vector>

class QTimer;
class WorkerPool;

// Converts a batch of files in worker processes, so that the thread that drives it stays free: each worker is
// the program's worker mode (WorkerProtocol::kWorkerOption), up to one per core, kept by its WorkerPool. The batch
// picks the next request, follows each file from its replies and gives each file's text in the batch's order, as
// each one is complete; what to split, which password to try and how a text is put together are the small
// policies beside it (FilePlan, PasswordAttempts, FileTextAssembly).
//
// Everything is reported by signals, and only from delivery steps, one at a time, that the event loop runs
// (or start() itself), with none of the batch's own work under way: a receiver may keep the event loop
// running (a message box, the password dialog), cancel, add files or start another batch, and nothing the
// batch holds is freed or reused under it. The workers' processes report through the event loop as well.
// After finished(), nothing more is reported.
//
// Each file ends in its turn with its text or its failure. A failure ends the batch at its file, as if the files
// had gone one by one: the text of the files before it is still given, none after it; or, as the setup may say,
// the batch goes on with the next file. A worker that crashes or runs out of memory fails its file with an error
// that names the file. A batch may be fed as it goes (FileList::Open), keeping only the files in work, so that
// a batch of any length costs the same.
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

    enum class FileList
    {
        // The files given at the start, and those added while it runs, are all: the batch ends after the last.
        Complete,
        // More files may come: the batch waits for them after the last one it has, until closeFileList().
        Open
    };

    // What is known of a converted file: its pages (0 when its engine does not count them), the time its
    // workers took, the pages without text before its text's first page (the PDF library's text does not mark
    // them), the password that opened it (empty for none), for showing its pages later, and how its engine's
    // text parts its pages.
    struct FileFacts
    {
        int pages = 0;
        qint64 milliseconds = 0;
        int leadingEmptyPages = 0;
        QString password;
        RunningHeads::PageBreak pageBreak = RunningHeads::PageBreak::DoubleCarriageReturn;
    };

    explicit BatchConverter(BatchSetup setup, QObject* parent = nullptr);
    // Workers still running are ended.
    ~BatchConverter() override;

    // Starts the batch; does nothing while one runs.
    void start(const QStringList& files, FileList list = FileList::Complete);
    // Files that join the end of the running batch.
    void addFiles(const QStringList& files);
    // No more files come to a batch started with an open list: it ends after the last one it has.
    void closeFileList();
    // Stops the batch: the workers end, the text already given stays, and finished(Cancelled) follows once
    // every worker has ended (within a second).
    void cancel();
    // True from start() until finished() has been sent.
    bool isRunning() const { return m_state != State::Idle; }

    // The error that ended the batch, for finished(Failed), when failures end the batch.
    const QString& errorMessage() const { return m_errorMessage; }
    WorkerProtocol::ErrorKind errorKind() const { return m_errorKind; }
    // The failed file, from 0, and its name; -1 and empty before a failure.
    int failedFile() const { return m_failedFile; }
    QString failedFileName() const { return m_failedFile >= 0 ? m_files[m_failedFile].name : QString(); }
    // The name of a file of the batch, from 0, as it was given: a file in work, or the one whose text or failure
    // the batch is giving.
    QString fileName(int index) const;
    // The pages without text of the files given so far that were not read because OCR is off.
    int skippedPages() const { return m_skippedPages; }

signals:
    // The file whose text comes next (from 0), its name, and the number of files now in the batch.
    void fileStarted(int index, int count, const QString& fileName);
    // The pages done of the file whose text comes next.
    void pageProgress(int page, int pages);
    // The page (from 1) being read by OCR of the file whose text comes next, and the number of pages to read.
    void ocrProgress(int page, int pages);
    // What the console tool printed for the file whose text follows.
    void logAppended(const QString& text);
    void fileConverted(int index, const QString& text, const BatchConverter::FileFacts& facts);
    // A file that failed, with the error's message and kind; when failures end the batch, finished(Failed)
    // follows.
    void fileFailed(int index, const QString& message, WorkerProtocol::ErrorKind kind);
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
    void dispatch();
    bool assignNext(BatchWorker& worker);
    void handleReply(const BatchWorker::Job& job, const WorkerProtocol::Reply& reply);
    void workerEnded(const BatchWorker::Job& job, const QString& failureToStart);
    void fail(int file, const QString& message, WorkerProtocol::ErrorKind kind);
    void passwordNeeded(int file, const QString& message);
    // Asks the user for the password of the next file to give its text; part of a delivery.
    void askPassword();
    void checkTimeouts();
    void finish(Outcome outcome);
    // The batch's one way out to its receivers: the signals, the password question and finished() are sent
    // here and nowhere else. The work of the batch only changes its state and asks for a delivery.
    void scheduleDelivery();
    void deliver();
    // Sends the next thing the receivers have not heard of yet; false when there is none.
    bool deliverNext();
    int workerLimit() const;
    // The end of the files the batch still works on: all of them, or up to the file that ended the batch.
    int workEnd() const;
    // The requests that wait for a worker (files not begun and page ranges not assigned), counted up to atMost.
    int waitingRequests(int atMost) const;
    // Delivers the file at the head, whose text or failure is there, and takes it off the batch.
    void deliverHead();

    BatchSetup m_setup;
    State m_state = State::Idle;
    FileList m_fileList = FileList::Complete;
    BatchFiles m_files;
    WorkerPool* m_pool;
    PasswordAttempts m_passwords;
    int m_head = 0;
    // The file whose text or failure is being given, which the batch no longer keeps, and its name.
    int m_deliveredFile = -1;
    QString m_deliveredName;
    int m_failedFile = -1;
    QString m_errorMessage;
    WorkerProtocol::ErrorKind m_errorKind = WorkerProtocol::ErrorKind::Failure;
    int m_skippedPages = 0;
    Outcome m_outcome = Outcome::Completed;
    QTimer* m_timeoutTimer;
    bool m_deliveryScheduled = false;
    bool m_delivering = false;
    // What the receivers last heard: the file whose start was announced (-1: the next is still to be), and its
    // progress.
    int m_announcedHead = -1;
    int m_shownPage = -1;
    int m_shownPages = -1;
    int m_shownOcrPage = -1;
};
