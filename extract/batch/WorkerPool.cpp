/*
 * Keeps the batch's worker processes and routes requests to them and replies back. freeWorker()
 * hands out an idle worker or starts one. send() stamps each request with a fresh id. takeReply()
 * passes on only replies that carry the id of the worker's current request, and frees the worker
 * on a final one. A worker leaves the vector only in processEnded(), once its process reports that
 * it has ended.
 */
#include "extract/batch/WorkerPool.h"

#include "extract/batch/FilePlan.h"
#include "extract/batch/WorkerProcess.h"

#include <QThread>

#include <algorithm>

using namespace WorkerProtocol;
using Job = BatchWorker::Job;

WorkerPool::WorkerPool(QString program, QStringList arguments, int limit, QObject* parent)
    : QObject(parent)
    , m_program(std::move(program))
    , m_arguments(std::move(arguments))
    , m_limit(std::max(1, limit))
{
}

int WorkerPool::busyCount() const
{
    return int(std::count_if(m_workers.begin(), m_workers.end(), [](const auto& w) { return w->isBusy(); }));
}

int WorkerPool::liveCount() const
{
    return int(
        std::count_if(m_workers.begin(), m_workers.end(), [](const auto& w) { return !w->process->isEnding(); }));
}

BatchWorker* WorkerPool::freeWorker()
{
    const auto idle = std::find_if(m_workers.begin(), m_workers.end(), [](const auto& w) { return w->isIdle(); });
    if (idle != m_workers.end())
        return idle->get();
    // Workers being ended do not count towards the limit, so a new one may start while an old
    // process still winds down.
    return liveCount() < m_limit ? start() : nullptr;
}

void WorkerPool::startSpare()
{
    const bool anyIdle = std::any_of(m_workers.begin(), m_workers.end(), [](const auto& w) { return w->isIdle(); });
    if (!anyIdle && liveCount() < m_limit)
        start();
}

BatchWorker* WorkerPool::start()
{
    auto* process = new WorkerProcess(m_program, m_arguments, this);
    // Each worker sits in its own heap block, so the pointer the lambdas keep stays valid as the
    // vector grows.
    m_workers.push_back(std::make_unique<BatchWorker>(BatchWorker{process, {}}));
    BatchWorker* worker = m_workers.back().get();
    // The worker is there for as long as its process reports: it goes only once the process has ended.
    connect(process, &WorkerProcess::replied, this, [this, worker](const Reply& reply) { takeReply(*worker, reply); });
    connect(process, &WorkerProcess::ended, this,
            [this, worker](const QString& failureToStart) { processEnded(worker, failureToStart); });
    return worker;
}

void WorkerPool::send(BatchWorker& worker, Job job, Request request, int waitingRequests)
{
    // Reckoned before this request counts as busy.
    request.ocrThreads =
        FilePlan::ocrThreadsPerWorker(QThread::idealThreadCount(), busyCount(), waitingRequests, m_limit);
    // Ids count up from 1 across the pool and go into both the request and the stored job.
    request.id = job.requestId = m_nextRequestId++;
    worker.job = job;
    worker.process->send(request);
}

void WorkerPool::takeReply(BatchWorker& worker, const Reply& reply)
{
    const Job job = worker.job;
    // A reply to an earlier request, or one arriving after the job was cleared, is dropped.
    if (!worker.isBusy() || reply.id != job.requestId)
        return;
    // Only these three end a request; any other reply type is passed on with the worker still at
    // its request.
    if (reply.type == Type::Text || reply.type == Type::PageCount || reply.type == Type::Error)
        worker.job = {};
    emit replied(job, reply);
}

void WorkerPool::end(BatchWorker& worker)
{
    // Clearing the job first makes processEnded() report no job for a worker ended on purpose.
    worker.job = {};
    worker.process->end();
}

void WorkerPool::endBusy(const std::function<bool(const Job& job)>& test)
{
    for (const auto& worker : m_workers) {
        // end() only asks the process to stop; the worker leaves the vector later, in
        // processEnded(), so nothing is erased during this loop.
        if (worker->isBusy() && test(worker->job))
            end(*worker);
    }
}

void WorkerPool::endAll()
{
    for (const auto& worker : m_workers)
        end(*worker);
}

void WorkerPool::closeInputs()
{
    for (const auto& worker : m_workers) {
        if (!worker->process->isEnding())
            worker->process->closeInput();
    }
}

void WorkerPool::processEnded(BatchWorker* worker, const QString& failureToStart)
{
    const Job job = worker->isBusy() ? worker->job : Job{};
    // The process is deleted from the event loop, not here, since this call comes from its own
    // signal.
    worker->process->deleteLater();
    m_workers.erase(
        std::find_if(m_workers.begin(), m_workers.end(), [worker](const auto& w) { return w.get() == worker; }));
    emit workerEnded(job, failureToStart);
}
