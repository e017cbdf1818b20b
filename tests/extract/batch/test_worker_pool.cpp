#include "extract/batch/WorkerPool.h"
#include "extract/protocol/WorkerProtocol.h"
#include "support/Fixtures.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <gtest/gtest.h>

// The pool of worker processes on its own, with the real worker of quillory-extract and the stand-in that
// aborts on a file named for it.

namespace {

using Job = BatchWorker::Job;
using namespace WorkerProtocol;

// Waits, with the events flowing, until the condition holds; gives up after a minute.
bool waitFor(const std::function<bool()>& condition)
{
    const QDeadlineTimer deadline(60000);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    return true;
}

struct PoolRun
{
    explicit PoolRun(const char* program, int limit)
        : pool(QString::fromUtf8(program), {QString::fromLatin1(kWorkerOption)}, limit, nullptr)
    {
        QObject::connect(&pool, &WorkerPool::replied, [this](const Job& job, const Reply& reply) {
            if (reply.type == Type::PageCount || reply.type == Type::Text || reply.type == Type::Error)
                answers.append({job, reply});
        });
        QObject::connect(&pool, &WorkerPool::workerEnded, [this](const Job& job, const QString& failureToStart) {
            ended.append({job, failureToStart});
        });
    }

    Request request(Type type, const QString& file) const
    {
        Request request;
        request.type = type;
        request.file = file;
        request.options.pdfiumLibrary = QStringLiteral(PDFIUM_LIBRARY);
        return request;
    }

    WorkerPool pool;
    QList<QPair<Job, Reply>> answers;
    QList<QPair<Job, QString>> ended;
};

// A worker is busy from its request to the reply that ends it, then free for the next; no more than the limit
// run at once, and each request gets an id of its own.
TEST(WorkerPoolTest, FreeWorkersAreReusedWithinTheLimit)
{
    PoolRun run(QUILLORY_EXTRACT, 2);
    const QString file = fixturePath("corpus/qpdf/page-no-content.pdf");
    BatchWorker* first = run.pool.freeWorker();
    ASSERT_NE(first, nullptr);
    run.pool.send(*first, {Job::Kind::CountPages, 0, 0, 0}, run.request(Type::CountPages, file), 2);
    BatchWorker* second = run.pool.freeWorker();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    run.pool.send(*second, {Job::Kind::WholeFile, 1, 0, 0}, run.request(Type::Convert, file), 1);
    EXPECT_EQ(run.pool.freeWorker(), nullptr);

    ASSERT_TRUE(waitFor([&] { return run.answers.size() == 2; }));
    for (const auto& [job, reply] : run.answers) {
        EXPECT_EQ(reply.id, job.requestId);
        if (job.file == 0) {
            EXPECT_EQ(reply.pages, 3);
        } else {
            EXPECT_TRUE(reply.text.contains(QLatin1String("Potato"))) << reply.text.toStdString();
        }
    }
    EXPECT_NE(run.answers[0].first.requestId, run.answers[1].first.requestId);
    BatchWorker* again = run.pool.freeWorker();
    EXPECT_TRUE(again == first || again == second);

    // Workers without work end once their input does, and leave the pool without a job.
    run.pool.closeInputs();
    ASSERT_TRUE(waitFor([&] { return run.pool.isEmpty(); }));
    ASSERT_EQ(run.ended.size(), 2);
    for (const auto& [job, failureToStart] : run.ended) {
        EXPECT_EQ(job.kind, Job::Kind::Idle);
        EXPECT_TRUE(failureToStart.isEmpty());
    }
}

// A worker whose process ends leaves the pool with the job it was at, so that its file fails; one the pool ends
// itself leaves without a job, and its reply never comes.
TEST(WorkerPoolTest, AWorkerThatEndsLeavesWithItsJob)
{
    QTemporaryDir dir;
    const QString abort = dir.filePath(QStringLiteral("abort.pdf"));
    ASSERT_TRUE(QFile::copy(fixturePath("corpus/pdfium/hello_world.pdf"), abort));
    const struct
    {
        const char* what;
        const char* program;
        bool endedByPool;
        Job::Kind endedKind;
        bool failedToStart;
    } cases[] = {
        {"crash", STAND_IN_WORKER, false, Job::Kind::WholeFile, false},
        {"no such program", "/nonexistent/quillory-extract", false, Job::Kind::WholeFile, true},
        {"ended by the pool", STAND_IN_WORKER, true, Job::Kind::Idle, false},
    };
    for (const auto& c : cases) {
        PoolRun run(c.program, 1);
        BatchWorker* worker = run.pool.freeWorker();
        ASSERT_NE(worker, nullptr) << c.what;
        run.pool.send(*worker, {Job::Kind::WholeFile, 7, 0, 0}, run.request(Type::Convert, abort), 1);
        if (c.endedByPool)
            run.pool.endBusy([](const Job& job) { return job.file == 7; });
        ASSERT_TRUE(waitFor([&] { return run.pool.isEmpty(); })) << c.what;
        ASSERT_EQ(run.ended.size(), 1) << c.what;
        EXPECT_EQ(run.ended[0].first.kind, c.endedKind) << c.what;
        if (c.endedKind != Job::Kind::Idle) {
            EXPECT_EQ(run.ended[0].first.file, 7) << c.what;
        }
        EXPECT_EQ(run.ended[0].second.isEmpty(), !c.failedToStart) << c.what;
        EXPECT_TRUE(run.answers.isEmpty()) << c.what;
    }
}

} // namespace
