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
    QString text;
    QString log;
    QElapsedTimer clock;
};

struct BatchConverter::Worker
{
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
    if (m_files.empty()) {
        emit statusTextChanged(QString());
        finish(Outcome::Completed);
        return;
    }
    announceHead();
    dispatch();
}

void BatchConverter::addFiles(const QStringList& files)
{
    if (m_state != State::Running || files.isEmpty())
        return;
    for (const QString& name : files) {
        m_files.emplace_back();
        m_files.back().name = name;
    }
    emit fileStarted(m_head, int(m_files.size()));
    dispatch();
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
    connect(process, &QProcess::readyReadStandardOutput, this, [this, raw] { readReplies(raw); });
    connect(process, &QProcess::finished, this, [this, raw] { workerEnded(raw); });
    connect(process, &QProcess::errorOccurred, this, [this, raw](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            workerEnded(raw);
    });
    m_workers.push_back(std::move(worker));
    // Requests written before the worker runs wait in the process's buffer.
    process->start();
    return raw;
}

void BatchConverter::send(Worker& worker, const Request& request)
{
    worker.process->write(encode(request));
}

void BatchConverter::readReplies(Worker* worker)
{
    worker->reader.append(worker->process->readAllStandardOutput());
    QByteArray message;
    while (worker->reader.next(message)) {
        Reply reply;
        if (decode(message, reply))
            handleReply(*worker, reply);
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
        if (fileIndex == m_head)
            reportProgress();
        return;
    case Type::OcrProgress:
        if (fileIndex == m_head)
            emit ocrProgress(reply.page, reply.pages);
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
        deliver();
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

void BatchConverter::workerEnded(Worker* worker)
{
    const auto found =
        std::find_if(m_workers.begin(), m_workers.end(), [worker](const auto& w) { return w.get() == worker; });
    if (found == m_workers.end())
        return;
    // The answers it gave before it ended still count.
    if (worker->process->state() == QProcess::NotRunning && worker->process->error() != QProcess::FailedToStart)
        readReplies(worker);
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
    m_workers.erase(
        std::find_if(m_workers.begin(), m_workers.end(), [worker](const auto& w) { return w.get() == worker; }));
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
    deliver();
}

void BatchConverter::endWorker(Worker& worker)
{
    worker.ending = true;
    worker.file = -1;
    worker.process->terminate();
    if (!m_killTimer->isActive())
        m_killTimer->start();
}

void BatchConverter::deliver()
{
    while (m_state == State::Running && m_head < int(m_files.size())
           && m_files[size_t(m_head)].stage == File::Stage::Done) {
        File& file = m_files[size_t(m_head)];
        if (!file.log.isEmpty())
            emit logAppended(std::exchange(file.log, QString()));
        m_skippedPages += file.skippedPages;
        emit fileConverted(m_head, std::exchange(file.text, QString()));
        // The receiver may have cancelled the batch.
        if (m_state != State::Running)
            return;
        ++m_head;
        if (m_head < int(m_files.size()))
            announceHead();
    }
    if (m_state != State::Running)
        return;
    if (m_head == m_failedFile) {
        finish(Outcome::Failed);
    } else if (m_head == int(m_files.size())) {
        emit statusTextChanged(QString());
        finish(Outcome::Completed);
    }
}

void BatchConverter::announceHead()
{
    emit fileStarted(m_head, int(m_files.size()));
    emit statusTextChanged(QStringLiteral("Loading ") + m_files[size_t(m_head)].name + QStringLiteral("..."));
    m_lastPage = -1;
    m_lastPages = -1;
    reportProgress();
    if (m_files[size_t(m_head)].stage == File::Stage::AwaitingPassword)
        askPasswordLater();
}

void BatchConverter::passwordNeeded(int fileIndex, const QString& message)
{
    File& file = m_files[size_t(fileIndex)];
    file.triedPasswords.append(file.password);
    file.passwordMessage = message;
    file.stage = File::Stage::AwaitingPassword;
    file.clock.invalidate();
    if (retryWithGivenPassword(fileIndex))
        return;
    // The user is asked about the files in their order, so that a password given for one is tried silently on
    // the protected files after it.
    if (fileIndex == m_head)
        askPasswordLater();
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

void BatchConverter::askPasswordLater()
{
    // The question waits for the event loop, so that it never runs inside the handling of a worker's replies.
    QMetaObject::invokeMethod(this, &BatchConverter::askPassword, Qt::QueuedConnection);
}

void BatchConverter::askPassword()
{
    if (m_askingPassword || m_state != State::Running || m_head >= int(m_files.size())
        || m_files[size_t(m_head)].stage != File::Stage::AwaitingPassword)
        return;
    const int fileIndex = m_head;
    if (retryWithGivenPassword(fileIndex)) {
        dispatch();
        return;
    }
    for (;;) {
        const QString name = m_files[size_t(fileIndex)].name;
        const bool wasWrong = m_files[size_t(fileIndex)].askedPassword;
        std::optional<QString> answer;
        if (m_setup.askPassword) {
            m_askingPassword = true;
            answer = m_setup.askPassword(name, wasWrong);
            m_askingPassword = false;
        }
        // The batch may have been cancelled while the user was asked.
        if (m_state != State::Running || m_head != fileIndex)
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

void BatchConverter::reportProgress()
{
    const File& file = m_files[size_t(m_head)];
    int page = file.page;
    if (!file.parts.empty()) {
        page = 0;
        for (const Part& part : file.parts)
            page += part.pagesDone;
    }
    if (file.pages <= 0 || (page == m_lastPage && file.pages == m_lastPages))
        return;
    m_lastPage = page;
    m_lastPages = file.pages;
    emit pageProgress(page, file.pages);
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
    m_state = State::Idle;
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
    emit finished(outcome);
}

void BatchConverter::removeTemporaryFiles(Worker& worker)
{
    for (const QString& name : std::as_const(worker.temporaryFiles))
        removeToolOutput(name);
    worker.temporaryFiles.clear();
}
