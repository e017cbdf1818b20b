#include "extract/BatchConverter.h"

#include "core/HyphenJoining.h"
#include "extract/PdfiumEngine.h"
#include "extract/ToolOutputFile.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

using namespace WorkerProtocol;

namespace {

// How long a worker has to end after SIGTERM before it is killed.
constexpr int kEndingGraceMs = 500;
// Parts per worker: enough for the workers to even out parts of unequal cost.
constexpr int kPartsPerWorker = 8;

} // namespace

struct BatchConverter::Part
{
    int first = 0;
    int last = 0;
    bool assigned = false;
    bool done = false;
    int pagesDone = 0;
    PdfiumEngine::PageRange range;
};

struct BatchConverter::File
{
    enum class Stage
    {
        Pending,
        Counting,
        Converting,
        Done,
        Failed,
        // Protected, and every password given so far was wrong: it waits to be the next file to give its text
        // and for the user's password.
        AwaitingPassword
    };

    QString name;
    // The password of its next request, the ones found wrong for it, and whether the user was asked for it.
    QString password;
    QStringList triedPasswords;
    bool askedPassword = false;
    QString passwordMessage;
    int skippedPages = 0;
    Stage stage = Stage::Pending;
    // Counted already and found too short to split.
    bool whole = false;
    // Empty when the file is converted as a whole.
    std::vector<Part> parts;
    int page = 0;
    int pages = 0;
    // The page being read by OCR (from 1) and the pages to read.
    int ocrPage = 0;
    int ocrPages = 0;
    QString text;
    QString log;
    QElapsedTimer clock;
};

struct BatchConverter::Worker
{
    // How the process's signals, which arrive through the event loop, find the worker again, or find it gone.
    int id = 0;
    QProcess* process = nullptr;
    FrameReader reader;
    // The request in work: its file, and its part (-1 the whole file, -2 the page count); file -1 when idle.
    int file = -1;
    int part = -1;
    qint32 requestId = 0;
    // Told to end: its answers no longer count.
    bool ending = false;
    QStringList temporaryFiles;
};

BatchConverter::BatchConverter(Setup setup, QObject* parent)
    : QObject(parent)
    , m_setup(std::move(setup))
    , m_killTimer(new QTimer(this))
    , m_timeoutTimer(new QTimer(this))
{
    m_killTimer->setSingleShot(true);
    m_killTimer->setInterval(kEndingGraceMs);
    connect(m_killTimer, &QTimer::timeout, this, [this] {
        for (const auto& worker : m_workers) {
            if (worker->ending)
                worker->process->kill();
        }
    });
    m_timeoutTimer->setInterval(200);
    connect(m_timeoutTimer, &QTimer::timeout, this, &BatchConverter::checkTimeouts);
}

BatchConverter::~BatchConverter()
{
    for (const auto& worker : m_workers) {
        worker->process->disconnect(this);
        if (worker->process->state() != QProcess::NotRunning) {
            worker->process->terminate();
            if (!worker->process->waitForFinished(kEndingGraceMs)) {
                worker->process->kill();
                worker->process->waitForFinished(kEndingGraceMs);
            }
        }
        removeTemporaryFiles(*worker);
    }
}

QString BatchConverter::failedFileName() const
{
    return m_failedFile >= 0 ? m_files[size_t(m_failedFile)].name : QString();
}

int BatchConverter::workerLimit() const
{
    return std::max(1, m_setup.workers > 0 ? m_setup.workers : QThread::idealThreadCount());
}

void BatchConverter::start(const QStringList& files)
{
    if (m_state != State::Idle)
        return;
    m_files.clear();
    m_head = 0;
    m_announcedHead = -1;
    m_failedFile = -1;
    m_errorMessage.clear();
    m_errorKind = ErrorKind::Failure;
    m_skippedPages = 0;
    m_passwords.clear();
    m_state = State::Running;
    if (m_setup.fileTimeoutSeconds > 0)
        m_timeoutTimer->start();
    for (const QString& name : files) {
        m_files.emplace_back();
        m_files.back().name = name;
    }
    dispatch();
    // The caller hears of the first file at once; this is a call of its own, with nothing of the batch under way.
    deliver();
}

void BatchConverter::addFiles(const QStringList& files)
{
    if (m_state != State::Running || files.isEmpty())
        return;
    for (const QString& name : files) {
        m_files.emplace_back();
        m_files.back().name = name;
    }
    // The receivers learn the new count with the next file's start, or now for the file in work.
    if (m_announcedHead == m_head)
        m_announcedHead = -1;
    dispatch();
    scheduleDelivery();
}

void BatchConverter::cancel()
{
    if (m_state != State::Running)
        return;
    m_state = State::Cancelling;
    m_timeoutTimer->stop();
    for (const auto& worker : m_workers)
        endWorker(*worker);
    if (m_workers.empty())
        finish(Outcome::Cancelled);
}

BatchConverter::Worker* BatchConverter::workerWithId(int id) const
{
    const auto found = std::find_if(m_workers.begin(), m_workers.end(), [id](const auto& w) { return w->id == id; });
    return found == m_workers.end() ? nullptr : found->get();
}

void BatchConverter::dispatch()
{
    while (m_state == State::Running && hasWork()) {
        Worker* worker = idleWorker();
        if (!worker) {
            const auto live =
                std::count_if(m_workers.begin(), m_workers.end(), [](const auto& w) { return !w->ending; });
            if (live >= workerLimit())
                return;
            worker = startWorker();
        }
        assignNext(*worker);
    }
}

bool BatchConverter::hasWork() const
{
    return waitingRequests(1) > 0;
}

int BatchConverter::workEnd() const
{
    return m_failedFile >= 0 ? m_failedFile : int(m_files.size());
}

int BatchConverter::waitingRequests(int atMost) const
{
    int waiting = 0;
    for (int i = m_head; i < workEnd() && waiting < atMost; ++i) {
        const File& file = m_files[size_t(i)];
        if (file.stage == File::Stage::Pending)
            ++waiting;
        else if (file.stage == File::Stage::Converting)
            waiting +=
                int(std::count_if(file.parts.begin(), file.parts.end(), [](const Part& p) { return !p.assigned; }));
    }
    return std::min(waiting, atMost);
}

BatchConverter::Worker* BatchConverter::idleWorker()
{
    for (const auto& worker : m_workers) {
        if (!worker->ending && worker->file < 0)
            return worker.get();
    }
    return nullptr;
}

int BatchConverter::ocrThreadsPerWorker() const
{
    const auto busy =
        std::count_if(m_workers.begin(), m_workers.end(), [](const auto& w) { return !w->ending && w->file >= 0; });
    const int sharing = std::clamp(int(busy) + waitingRequests(workerLimit()), 1, workerLimit());
    return std::max(1, QThread::idealThreadCount() / sharing);
}

bool BatchConverter::assignNext(Worker& worker)
{
    // Reckoned before this request counts as busy: it is among the work waiting.
    const int ocrThreads = ocrThreadsPerWorker();
    for (int i = m_head; i < workEnd(); ++i) {
        File& file = m_files[size_t(i)];
        Request request;
        int part = -1;
        if (file.stage == File::Stage::Pending) {
            const bool count = !file.whole && m_setup.engine == QLatin1String("pdfium") && m_setup.splitFileSize > 0
                && workerLimit() > 1 && QFileInfo(file.name).size() >= m_setup.splitFileSize;
            request.type = count ? Type::CountPages : Type::Convert;
            file.stage = count ? File::Stage::Counting : File::Stage::Converting;
            part = count ? -2 : -1;
        } else if (file.stage == File::Stage::Converting && !file.parts.empty()) {
            const auto next =
                std::find_if(file.parts.begin(), file.parts.end(), [](const Part& p) { return !p.assigned; });
            if (next == file.parts.end())
                continue;
            next->assigned = true;
            part = int(next - file.parts.begin());
            request.firstPage = next->first;
            request.lastPage = next->last;
        } else {
            continue;
        }
        request.id = m_nextRequestId++;
        request.file = file.name;
        request.engine = m_setup.engine;
        request.pdfiumLibrary = m_setup.pdfiumLibrary;
        request.toolFolder = m_setup.toolFolder;
        request.dataFolder = m_setup.dataFolder;
        request.joinHyphenatedWords = m_setup.options.joinHyphenatedWords;
        request.password = file.password;
        request.ocr = m_setup.ocr;
        request.ocrModule = m_setup.ocrModule;
        request.ocrLanguages = m_setup.ocrLanguages;
        request.ocrThreads = ocrThreads;
        if (!file.clock.isValid())
            file.clock.start();
        worker.file = i;
        worker.part = part;
        worker.requestId = request.id;
        send(worker, request);
        return true;
    }
    return false;
}

BatchConverter::Worker* BatchConverter::startWorker()
{
    auto worker = std::make_unique<Worker>();
    Worker* raw = worker.get();
    raw->id = m_nextWorkerId++;
    auto* process = new QProcess(this);
    raw->process = process;
    process->setProgram(m_setup.workerProgram);
    process->setArguments(m_setup.workerArguments);
    // The OpenMP runtime reads its thread limit once, when it is first loaded, and the PDF library brings it in
    // before the OCR module: only a limit in the worker's environment from the start keeps each Tesseract reader
    // on one core (without it, the readers' threads fight over the cores and OCR takes four times as long).
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("OMP_THREAD_LIMIT"), QStringLiteral("1"));
    process->setProcessEnvironment(environment);
    // What the library prints about damaged files goes where the program's own messages go.
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // A group of its own keeps a terminal's Ctrl+C from reaching the worker past its batch, and the worker
    // ends with the program that started it, however that one ends.
    process->setChildProcessModifier([] {
        ::setpgid(0, 0);
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    });
    // The process reports through the event loop, never from inside a call the batch makes on it (start()
    // reports a program that cannot start at once), and by the worker's id, as the worker may be gone by then.
    const int id = raw->id;
    connect(
        process, &QProcess::readyReadStandardOutput, this,
        [this, id] {
            if (Worker* worker = workerWithId(id))
                readReplies(*worker);
        },
        Qt::QueuedConnection);
    connect(
        process, &QProcess::finished, this, [this, id] { workerEnded(id); }, Qt::QueuedConnection);
    connect(
        process, &QProcess::errorOccurred, this,
        [this, id](QProcess::ProcessError error) {
            if (error == QProcess::FailedToStart)
                workerEnded(id);
        },
        Qt::QueuedConnection);
    m_workers.push_back(std::move(worker));
    // Requests written before the worker runs wait in the process's buffer.
    process->start();
    return raw;
}

void BatchConverter::send(Worker& worker, const Request& request)
{
    worker.process->write(encode(request));
}

void BatchConverter::readReplies(Worker& worker)
{
    worker.reader.append(worker.process->readAllStandardOutput());
    QByteArray message;
    while (worker.reader.next(message)) {
        Reply reply;
        if (decode(message, reply))
            handleReply(worker, reply);
    }
}

void BatchConverter::handleReply(Worker& worker, const Reply& reply)
{
    if (worker.ending || worker.file < 0 || reply.id != worker.requestId || m_state != State::Running)
        return;
    const int fileIndex = worker.file;
    File& file = m_files[size_t(fileIndex)];
    switch (reply.type) {
    case Type::Progress:
        if (worker.part >= 0)
            file.parts[size_t(worker.part)].pagesDone = reply.page - file.parts[size_t(worker.part)].first;
        else
            file.page = reply.page;
        file.pages = reply.pages;
        scheduleDelivery();
        return;
    case Type::OcrProgress:
        file.ocrPage = reply.page;
        file.ocrPages = reply.pages;
        scheduleDelivery();
        return;
    case Type::Log:
        file.log = reply.text;
        return;
    case Type::TemporaryFile:
        worker.temporaryFiles.append(reply.text);
        return;
    case Type::PageCount:
        worker.file = -1;
        splitFile(fileIndex, reply.pages);
        dispatch();
        return;
    case Type::Text:
        worker.file = -1;
        worker.temporaryFiles.clear();
        file.skippedPages += reply.skippedPages;
        if (worker.part >= 0) {
            Part& part = file.parts[size_t(worker.part)];
            part.done = true;
            part.pagesDone = part.last - part.first + 1;
            part.range = {reply.text, reply.leadingEmptyPages};
            if (std::all_of(file.parts.begin(), file.parts.end(), [](const Part& p) { return p.done; })) {
                QString text;
                for (Part& done : file.parts) {
                    PdfiumEngine::appendPageRange(text, done.range);
                    done.range = {};
                }
                file.text = m_setup.options.joinHyphenatedWords ? joinHyphenatedWords(text) : text;
                file.stage = File::Stage::Done;
            }
        } else {
            file.text = reply.text;
            file.stage = File::Stage::Done;
        }
        dispatch();
        scheduleDelivery();
        return;
    case Type::Error:
        worker.file = -1;
        worker.temporaryFiles.clear();
        if (reply.errorKind == ErrorKind::PasswordNeeded && worker.part < 0)
            passwordNeeded(fileIndex, reply.text);
        else
            fail(fileIndex, reply.text, reply.errorKind);
        dispatch();
        return;
    default:
        return;
    }
}

void BatchConverter::splitFile(int fileIndex, int pages)
{
    File& file = m_files[size_t(fileIndex)];
    file.pages = pages;
    const int wanted = workerLimit() * kPartsPerWorker;
    const int partPages = std::max(std::max(1, m_setup.fewestPartPages), (pages + wanted - 1) / wanted);
    if (pages < 2 * partPages) {
        file.whole = true;
        file.stage = File::Stage::Pending;
        return;
    }
    for (int first = 0; first < pages; first += partPages) {
        Part part;
        part.first = first;
        part.last = std::min(pages, first + partPages) - 1;
        file.parts.push_back(part);
    }
    file.stage = File::Stage::Converting;
}

void BatchConverter::workerEnded(int id)
{
    Worker* worker = workerWithId(id);
    if (!worker)
        return;
    // The answers it gave before it ended still count.
    if (worker->process->state() == QProcess::NotRunning && worker->process->error() != QProcess::FailedToStart)
        readReplies(*worker);
    if (!worker->ending && worker->file >= 0 && m_state == State::Running) {
        const QString& name = m_files[size_t(worker->file)].name;
        if (worker->process->error() == QProcess::FailedToStart)
            fail(worker->file,
                 QStringLiteral("Cannot start the converter %1: %2")
                     .arg(QDir::toNativeSeparators(m_setup.workerProgram), worker->process->errorString()),
                 ErrorKind::Failure);
        else
            fail(worker->file,
                 QStringLiteral("The conversion of %1 stopped unexpectedly: the converter crashed or ran out of memory")
                     .arg(name),
                 ErrorKind::Failure);
    }
    removeTemporaryFiles(*worker);
    worker->process->disconnect(this);
    worker->process->deleteLater();
    m_workers.erase(std::find_if(m_workers.begin(), m_workers.end(), [id](const auto& w) { return w->id == id; }));
    if (m_state == State::Cancelling && m_workers.empty())
        finish(Outcome::Cancelled);
    else
        dispatch();
}

void BatchConverter::fail(int fileIndex, const QString& message, ErrorKind kind)
{
    // The first failure in the batch's order is the one reported, as if the files had gone one by one.
    if (m_failedFile >= 0 && m_failedFile <= fileIndex)
        return;
    m_failedFile = fileIndex;
    m_errorMessage = message;
    m_errorKind = kind;
    m_files[size_t(fileIndex)].stage = File::Stage::Failed;
    for (const auto& worker : m_workers) {
        if (!worker->ending && worker->file >= fileIndex)
            endWorker(*worker);
    }
    scheduleDelivery();
}

void BatchConverter::endWorker(Worker& worker)
{
    worker.ending = true;
    worker.file = -1;
    worker.process->terminate();
    if (!m_killTimer->isActive())
        m_killTimer->start();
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
    if (m_head == int(m_files.size())) {
        emit statusTextChanged(QString());
        finish(Outcome::Completed);
        return true;
    }
    const int head = m_head;
    // A failed file is announced too, so that the status names it when the batch ends.
    if (m_announcedHead != head) {
        m_announcedHead = head;
        m_lastPage = -1;
        m_lastPages = -1;
        m_lastOcrPage = -1;
        emit fileStarted(head, int(m_files.size()));
        emit statusTextChanged(QStringLiteral("Loading ") + m_files[size_t(head)].name + QStringLiteral("..."));
        return true;
    }
    if (head == m_failedFile) {
        finish(Outcome::Failed);
        return true;
    }
    File& file = m_files[size_t(head)];
    // The progress first, so that a file's last page is shown before its text.
    if (file.ocrPages > 0 && file.ocrPage != m_lastOcrPage) {
        m_lastOcrPage = file.ocrPage;
        emit ocrProgress(file.ocrPage, file.ocrPages);
        return true;
    }
    int page = file.page;
    if (!file.parts.empty()) {
        page = 0;
        for (const Part& part : file.parts)
            page += part.pagesDone;
    }
    if (file.pages > 0 && (page != m_lastPage || file.pages != m_lastPages)) {
        m_lastPage = page;
        m_lastPages = file.pages;
        emit pageProgress(page, file.pages);
        return true;
    }
    switch (file.stage) {
    case File::Stage::Done: {
        // The file is taken off the batch before the receivers hear of it: they may add files or cancel.
        const QString log = std::exchange(file.log, QString());
        const QString text = std::exchange(file.text, QString());
        m_skippedPages += file.skippedPages;
        ++m_head;
        if (!log.isEmpty())
            emit logAppended(log);
        if (m_state == State::Running)
            emit fileConverted(head, text);
        return true;
    }
    case File::Stage::AwaitingPassword:
        askPassword();
        return true;
    default:
        break;
    }
    return false;
}

void BatchConverter::passwordNeeded(int fileIndex, const QString& message)
{
    File& file = m_files[size_t(fileIndex)];
    file.triedPasswords.append(file.password);
    file.passwordMessage = message;
    file.stage = File::Stage::AwaitingPassword;
    file.clock.invalidate();
    // Otherwise the user is asked once the file is the next to give its text, so that the files are asked about
    // in their order and a password given for one is tried silently on the protected files after it.
    if (!retryWithGivenPassword(fileIndex))
        scheduleDelivery();
}

bool BatchConverter::retryWithGivenPassword(int fileIndex)
{
    File& file = m_files[size_t(fileIndex)];
    for (auto it = m_passwords.crbegin(); it != m_passwords.crend(); ++it) {
        if (!file.triedPasswords.contains(*it)) {
            file.password = *it;
            file.stage = File::Stage::Pending;
            return true;
        }
    }
    return false;
}

void BatchConverter::askPassword()
{
    const int fileIndex = m_head;
    if (retryWithGivenPassword(fileIndex)) {
        dispatch();
        return;
    }
    for (;;) {
        const QString name = m_files[size_t(fileIndex)].name;
        const bool wasWrong = m_files[size_t(fileIndex)].askedPassword;
        std::optional<QString> answer;
        if (m_setup.askPassword)
            answer = m_setup.askPassword(name, wasWrong);
        // The batch may have been cancelled while the user was asked.
        if (m_state != State::Running)
            return;
        File& file = m_files[size_t(fileIndex)];
        if (!answer) {
            fail(fileIndex, file.passwordMessage, ErrorKind::PasswordNeeded);
            return;
        }
        file.askedPassword = true;
        // A password already found wrong for this file is not tried again.
        if (file.triedPasswords.contains(*answer))
            continue;
        m_passwords.removeAll(*answer);
        m_passwords.append(*answer);
        file.password = *answer;
        file.stage = File::Stage::Pending;
        dispatch();
        return;
    }
}

void BatchConverter::checkTimeouts()
{
    if (m_state != State::Running)
        return;
    const qint64 limit = qint64(m_setup.fileTimeoutSeconds) * 1000;
    for (int i = m_head; i < int(m_files.size()); ++i) {
        const File& file = m_files[size_t(i)];
        const bool working = file.stage == File::Stage::Counting || file.stage == File::Stage::Converting;
        if (working && file.clock.isValid() && file.clock.elapsed() > limit) {
            fail(i, QStringLiteral("%1: gave no text within %2 s").arg(file.name).arg(m_setup.fileTimeoutSeconds),
                 ErrorKind::TimedOut);
            return;
        }
    }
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
    for (File& file : m_files) {
        file.password.clear();
        file.triedPasswords.clear();
    }
    // Workers without work end on their own once their input ends.
    for (const auto& worker : m_workers) {
        if (!worker->ending) {
            worker->ending = true;
            worker->process->closeWriteChannel();
        }
    }
}

void BatchConverter::removeTemporaryFiles(Worker& worker)
{
    for (const QString& name : std::as_const(worker.temporaryFiles))
        removeToolOutput(name);
    worker.temporaryFiles.clear();
}
