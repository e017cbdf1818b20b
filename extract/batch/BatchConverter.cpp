#include "extract/batch/BatchConverter.h"

#include "extract/batch/FilePlan.h"
#include "extract/batch/FileTextAssembly.h"
#include "extract/batch/WorkerPool.h"
#include "platform/FileSystem.h"

#include <QThread>
#include <QTimer>

#include <algorithm>

using namespace WorkerProtocol;
using Job = BatchWorker::Job;

BatchConverter::BatchConverter(BatchSetup setup, QObject* parent)
    : QObject(parent)
    , m_setup(std::move(setup))
    , m_pool(new WorkerPool(m_setup.workerProgram, m_setup.workerArguments,
                            m_setup.workers > 0 ? m_setup.workers : QThread::idealThreadCount(), this))
    , m_timeoutTimer(new QTimer(this))
{
    m_timeoutTimer->setInterval(200);
    connect(m_timeoutTimer, &QTimer::timeout, this, &BatchConverter::checkTimeouts);
    connect(m_pool, &WorkerPool::replied, this, &BatchConverter::handleReply);
    connect(m_pool, &WorkerPool::workerEnded, this, &BatchConverter::workerEnded);
}

// The pool is a child, which ends the worker processes as it goes.
BatchConverter::~BatchConverter() = default;

int BatchConverter::workerLimit() const
{
    return m_pool->limit();
}

void BatchConverter::start(const QStringList& files, FileList list)
{
    if (m_state != State::Idle)
        return;
    m_fileList = list;
    m_files.clear();
    m_head = 0;
    m_announcedHead = -1;
    m_failedFile = -1;
    m_deliveredFile = -1;
    m_errorMessage.clear();
    m_errorKind = ErrorKind::Failure;
    m_skippedPages = 0;
    m_passwords.clear();
    m_state = State::Running;
    if (m_setup.fileTimeoutSeconds > 0)
        m_timeoutTimer->start();
    addFiles(files);
    // The caller hears of the first file at once; this is a call of its own, with nothing of the batch under way.
    deliver();
}

void BatchConverter::addFiles(const QStringList& files)
{
    if (m_state != State::Running)
        return;
    for (const QString& name : files)
        m_files.add(name);
    // The receivers learn the new count with the next file's start, or now for the file in work.
    if (m_announcedHead == m_head)
        m_announcedHead = -1;
    dispatch();
    scheduleDelivery();
}

void BatchConverter::closeFileList()
{
    m_fileList = FileList::Complete;
    if (m_state == State::Running)
        scheduleDelivery();
}

void BatchConverter::cancel()
{
    if (m_state != State::Running)
        return;
    m_state = State::Cancelling;
    m_timeoutTimer->stop();
    m_pool->endAll();
    if (m_pool->isEmpty())
        finish(Outcome::Cancelled);
}

void BatchConverter::dispatch()
{
    while (m_state == State::Running && waitingRequests(1) > 0) {
        BatchWorker* worker = m_pool->freeWorker();
        if (!worker)
            return;
        if (!assignNext(*worker))
            break;
    }
    // A file whose pages are being counted is split into ranges for every worker once its count comes: the next
    // worker starts now, while the count is read, rather than after it.
    if (m_state != State::Running)
        return;
    for (int i = m_head; i < workEnd(); ++i) {
        if (m_files[i].stage == BatchFile::Stage::CountingPages) {
            m_pool->startSpare();
            return;
        }
    }
}

int BatchConverter::workEnd() const
{
    return m_failedFile >= 0 ? m_failedFile : m_files.end();
}

int BatchConverter::waitingRequests(int atMost) const
{
    return m_files.waitingRequests(m_head, workEnd(), atMost);
}

bool BatchConverter::assignNext(BatchWorker& worker)
{
    const FilePlan::Limits limits{workerLimit(), m_setup.splitFileSize, m_setup.fewestRangePages};
    // Counted while the request is still among the work waiting, which shares the cores.
    const int waiting = waitingRequests(workerLimit());
    for (int i = m_head; i < workEnd(); ++i) {
        BatchFile& file = m_files[i];
        Request request;
        Job job{Job::Kind::WholeFile, i, 0, 0};
        if (file.stage == BatchFile::Stage::Waiting) {
            const bool count = !file.countedPages
                && FilePlan::countsPagesFirst(m_setup.conversion.engine, fileStatus(file.name).size, limits);
            request.type = count ? Type::CountPages : Type::Convert;
            job.kind = count ? Job::Kind::CountPages : Job::Kind::WholeFile;
            file.stage = count ? BatchFile::Stage::CountingPages : BatchFile::Stage::ConvertingWhole;
        } else if (file.stage == BatchFile::Stage::ConvertingRanges) {
            const auto next = std::find_if(file.ranges.begin(), file.ranges.end(), [](const BatchFile::Range& r) {
                return r.stage == BatchFile::Range::Stage::Waiting;
            });
            if (next == file.ranges.end())
                continue;
            next->stage = BatchFile::Range::Stage::Converting;
            job.kind = Job::Kind::Range;
            job.range = int(next - file.ranges.begin());
            request.firstPage = next->pages.first;
            request.lastPage = next->pages.last;
        } else {
            continue;
        }
        request.file = file.name;
        request.password = m_passwords.passwordFor(i);
        request.options = m_setup.conversion;
        if (!file.clock.isValid())
            file.clock.start();
        m_pool->send(worker, job, request, waiting);
        return true;
    }
    return false;
}

void BatchConverter::handleReply(const Job& job, const Reply& reply)
{
    if (m_state != State::Running)
        return;
    BatchFile& file = m_files[job.file];
    const int range = job.kind == Job::Kind::Range ? job.range : -1;
    switch (reply.type) {
    case Type::Progress:
        file.notePagesDone(range, reply.page, reply.pages);
        break;
    case Type::OcrProgress:
        file.ocrPage = reply.page;
        file.ocrPages = reply.pages;
        break;
    case Type::Log:
        (range < 0 ? file.log : file.ranges[size_t(range)].log) = reply.text;
        return;
    case Type::PageCount:
        file.split(reply.pages,
                   FilePlan::pageRanges(reply.pages, {workerLimit(), m_setup.splitFileSize, m_setup.fewestRangePages}));
        dispatch();
        break;
    case Type::Text:
        file.skippedPages += reply.skippedPages;
        file.takeText(range, {reply.text, reply.leadingEmptyPages}, m_setup.textRules(reply.pageBreak));
        dispatch();
        break;
    case Type::Error:
        if (reply.errorKind == ErrorKind::PasswordNeeded && job.kind != Job::Kind::Range)
            passwordNeeded(job.file, reply.text);
        else
            fail(job.file, reply.text, reply.errorKind);
        dispatch();
        break;
    default:
        return;
    }
    scheduleDelivery();
}

void BatchConverter::workerEnded(const Job& job, const QString& failureToStart)
{
    if (job.kind != Job::Kind::Idle && m_state == State::Running)
        fail(job.file, BatchWorker::endedMessage(m_setup.workerProgram, m_files[job.file].name, failureToStart),
             ErrorKind::Failure);
    if (m_state == State::Cancelling && m_pool->isEmpty())
        finish(Outcome::Cancelled);
    else
        dispatch();
}

void BatchConverter::fail(int fileIndex, const QString& message, ErrorKind kind)
{
    BatchFile& file = m_files[fileIndex];
    // When a failure ends the batch, the first in the batch's order is the one reported, as if the files had gone
    // one by one.
    if (file.stage == BatchFile::Stage::Failed || (m_failedFile >= 0 && m_failedFile <= fileIndex))
        return;
    const bool endsBatch = m_setup.failures == BatchSetup::Failures::EndBatch;
    if (endsBatch) {
        m_failedFile = fileIndex;
        m_errorMessage = message;
        m_errorKind = kind;
    }
    file.stage = BatchFile::Stage::Failed;
    file.errorMessage = message;
    file.errorKind = kind;
    m_pool->endBusy([&](const Job& job) { return job.file == fileIndex || (endsBatch && job.file > fileIndex); });
    scheduleDelivery();
}

void BatchConverter::passwordNeeded(int fileIndex, const QString& message)
{
    BatchFile& file = m_files[fileIndex];
    file.passwordMessage = message;
    file.clock.invalidate();
    m_passwords.attemptFailed(fileIndex);
    // Otherwise the user is asked once the file is the next to give its text, so that the files are asked about
    // in their order and a password given for one is tried silently on the protected files after it.
    file.stage =
        m_passwords.tryGivenPassword(fileIndex) ? BatchFile::Stage::Waiting : BatchFile::Stage::AwaitingPassword;
}

void BatchConverter::askPassword()
{
    const int fileIndex = m_head;
    while (!m_passwords.tryGivenPassword(fileIndex)) {
        std::optional<QString> answer;
        if (m_setup.askPassword)
            answer = m_setup.askPassword(m_files[fileIndex].name, m_passwords.wasAsked(fileIndex));
        // The batch may have been cancelled while the user was asked.
        if (m_state != State::Running)
            return;
        if (!answer) {
            fail(fileIndex, m_files[fileIndex].passwordMessage, ErrorKind::PasswordNeeded);
            return;
        }
        // A password already found wrong for this file is not tried again: the user is asked once more.
        if (m_passwords.takeAnswer(fileIndex, *answer))
            break;
    }
    m_files[fileIndex].stage = BatchFile::Stage::Waiting;
    dispatch();
}

void BatchConverter::checkTimeouts()
{
    if (m_state != State::Running)
        return;
    const qint64 limit = qint64(m_setup.fileTimeoutSeconds) * 1000;
    const int late = m_files.firstOverTime(m_head, limit);
    if (late >= 0)
        fail(late,
             QStringLiteral("%1: gave no text within %2 s").arg(m_files[late].name).arg(m_setup.fileTimeoutSeconds),
             ErrorKind::TimedOut);
}

void BatchConverter::finish(Outcome outcome)
{
    // finished() goes out with the next delivery, after everything reported before it.
    m_state = State::Ended;
    m_outcome = outcome;
    scheduleDelivery();
    m_timeoutTimer->stop();
    // The passwords are kept no longer than the batch.
    m_passwords.clear();
    // Workers without work end on their own once their input ends.
    m_pool->closeInputs();
}

void BatchConverter::scheduleDelivery()
{
    if (m_deliveryScheduled)
        return;
    m_deliveryScheduled = true;
    QMetaObject::invokeMethod(this, &BatchConverter::deliver, Qt::QueuedConnection);
}

void BatchConverter::deliver()
{
    m_deliveryScheduled = false;
    // A receiver that keeps the event loop running (a message box) holds up the delivery under way; the
    // changes made meanwhile go out once it returns, in order.
    if (m_delivering)
        return;
    m_delivering = true;
    while (deliverNext()) {
    }
    m_delivering = false;
}

bool BatchConverter::deliverNext()
{
    if (m_state == State::Ended) {
        m_state = State::Idle;
        emit finished(m_outcome);
        return true;
    }
    if (m_state != State::Running)
        return false;
    if (m_head == m_files.end()) {
        if (m_fileList == FileList::Open)
            return false;
        finish(Outcome::Completed);
        return true;
    }
    const int head = m_head;
    // A failed file is announced too, so that the receivers know which file ended the batch.
    if (m_announcedHead != head) {
        m_announcedHead = head;
        m_shownPage = m_shownPages = m_shownOcrPage = -1;
        emit fileStarted(head, m_files.end(), m_files[head].name);
        return true;
    }
    BatchFile& file = m_files[head];
    if (file.stage == BatchFile::Stage::Failed) {
        deliverHead();
        return true;
    }
    // The progress first, so that a file's last page is shown before its text.
    if (file.ocrPages > 0 && file.ocrPage != m_shownOcrPage) {
        m_shownOcrPage = file.ocrPage;
        emit ocrProgress(file.ocrPage, file.ocrPages);
        return true;
    }
    const int page = file.pagesDone();
    if (file.pages > 0 && (page != m_shownPage || file.pages != m_shownPages)) {
        m_shownPage = page;
        m_shownPages = file.pages;
        emit pageProgress(page, file.pages);
        return true;
    }
    if (file.stage == BatchFile::Stage::AwaitingPassword) {
        askPassword();
        return true;
    }
    if (file.stage != BatchFile::Stage::Done)
        return false;
    deliverHead();
    return true;
}

QString BatchConverter::fileName(int index) const
{
    return index == m_deliveredFile ? m_deliveredName : m_files[index].name;
}

void BatchConverter::deliverHead()
{
    // The file is taken off the batch before the receivers hear of it: they may add files or cancel. A failure
    // that ends the batch keeps its file, which failedFileName() names.
    const int head = m_head;
    BatchFile& file = m_files[head];
    const QString log = std::exchange(file.log, QString());
    const QString text = std::exchange(file.text, QString());
    const QString error = std::exchange(file.errorMessage, QString());
    const ErrorKind errorKind = file.errorKind;
    const bool failed = file.stage == BatchFile::Stage::Failed;
    const FileFacts facts{file.pages, file.milliseconds, file.leadingEmptyPages, m_passwords.passwordFor(head),
                          file.pageBreak};
    m_skippedPages += file.skippedPages;
    m_deliveredFile = head;
    m_deliveredName = file.name;
    if (head == m_failedFile) {
        finish(Outcome::Failed);
    } else {
        ++m_head;
        m_files.dropBefore(m_head);
        m_passwords.forget(head);
    }
    if (!log.isEmpty())
        emit logAppended(log);
    // A receiver of the log may have cancelled the batch; the failure that ends it is reported all the same.
    if (failed && (m_state == State::Running || head == m_failedFile))
        emit fileFailed(head, error, errorKind);
    else if (!failed && m_state == State::Running)
        emit fileConverted(head, text, facts);
}
