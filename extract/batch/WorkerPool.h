#pragma once

#include "extract/batch/BatchWorker.h"
#include "extract/protocol/WorkerProtocol.h"

#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

// The worker processes of a batch, at most a limit of them at once: it starts them as the work needs them, gives
// each one request at a time, and passes on the replies to the request each is at. A reply that ends a request
// (the text, the page count, an error) leaves its worker free for the next. A worker whose process ends leaves
// the pool, whatever ended it. Everything it reports comes through the event loop, as its processes report.
class WorkerPool : public QObject
{
    Q_OBJECT
public:
    // program and arguments: the worker's command line; limit: the most workers at once (at least one).
    WorkerPool(QString program, QStringList arguments, int limit, QObject* parent);

    int limit() const { return m_limit; }
    bool isEmpty() const { return m_workers.empty(); }

    // A worker without a request, or a new one while the pool has fewer live workers than its limit; null when
    // there is neither.
    BatchWorker* freeWorker();
    // Starts a worker for a request about to come, unless one is free or the pool is full.
    void startSpare();
    // Gives a free worker a request for the job, with an id of its own and the recognition threads of its share of
    // the cores, among the workers at work and as many more as there are requests waiting (this one among them).
    void send(BatchWorker& worker, BatchWorker::Job job, WorkerProtocol::Request request, int waitingRequests);

    // Ends the process of every worker at a request the test picks; their replies no longer come.
    void endBusy(const std::function<bool(const BatchWorker::Job& job)>& test);
    // Ends every process.
    void endAll();
    // The workers end once they have nothing left to do.
    void closeInputs();

signals:
    // A reply to the request the worker was given with job.
    void replied(const BatchWorker::Job& job, const WorkerProtocol::Reply& reply);
    // A worker's process ended and the worker left the pool: the job it was at, of kind Idle when none (or its
    // process was being ended), and why the process never ran, empty when it did.
    void workerEnded(const BatchWorker::Job& job, const QString& failureToStart);

private:
    BatchWorker* start();
    void end(BatchWorker& worker);
    int liveCount() const;
    int busyCount() const;
    void takeReply(BatchWorker& worker, const WorkerProtocol::Reply& reply);
    void processEnded(BatchWorker* worker, const QString& failureToStart);

    QString m_program;
    QStringList m_arguments;
    int m_limit;
    std::vector<std::unique_ptr<BatchWorker>> m_workers;
    qint32 m_nextRequestId = 1;
};
