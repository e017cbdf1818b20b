#include "online/UpdateCheckThread.h"
#include "support/LoopbackServer.h"

#include <QDeadlineTimer>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <memory>

namespace {

// The check on its own thread against a secure server that takes the request and never answers, so that only
// the owner's stop can end it.
class UpdateCheckThreadTest : public ::testing::Test
{
protected:
    UpdateCheckThreadTest() { https.setSilent(true); }

    UpdateCheckEnvironment environment() const
    {
        UpdateCheckEnvironment env;
        env.appTitle = QStringLiteral("KALVARO - Quillory");
        env.appVersion = QStringLiteral("1.4");
        env.httpsHost = https.hostPort();
        env.postOptions.extraCaCertificates.append(testCertificate().certificate);
        env.timeoutMs = 60000;
        env.todayText = [] { return QStringLiteral("12/1/26"); };
        env.openStore = [path = storePath()] { return std::make_unique<UpdateStore>(path); };
        env.machineGuid = [] { return QString(); };
        env.localeCode = [] { return QStringLiteral("de-AT"); };
        env.osVersionText = [] { return QStringLiteral("Linux (Version 6.1, Build 0, 64-bit Edition)"); };
        return env;
    }

    // Starts the worker and returns once its request has reached the server.
    void startAndAwaitRequest(UpdateCheckThread& worker)
    {
        worker.start();
        for (QDeadlineTimer patience(30000); https.requests().isEmpty() && !patience.hasExpired();)
            QThread::msleep(5);
        ASSERT_EQ(https.requests().size(), 1);
    }

    QString storePath() const { return dir.filePath(QStringLiteral("store.ini")); }
    QStringList storedNames() const
    {
        QSettings settings(storePath(), QSettings::IniFormat);
        settings.beginGroup(QStringLiteral("Settings"));
        QStringList names = settings.childKeys();
        names.sort();
        return names;
    }

    LoopbackServer https{LoopbackServer::Scheme::Https};
    QTemporaryDir dir;
};

// The owner's stop ends a check that waits for its answer, at once and without an answer.
TEST_F(UpdateCheckThreadTest, AStoppedWorkerEndsWhileItsRequestWaits)
{
    const auto state = std::make_shared<UpdateCheckState>();
    UpdateCheckThread worker(environment(), state);
    startAndAwaitRequest(worker);

    worker.stop();
    ASSERT_TRUE(worker.wait(30000));

    EXPECT_TRUE(state->checkFinished);
    EXPECT_FALSE(state->checkSucceeded);
    EXPECT_EQ(state->errors.text(), "HTTPS Response:\rThe request was cancelled.");
    EXPECT_EQ(storedNames(), QStringList{"InstalledVersion"});
}

// An owner that has let go of the state leaves it to the running worker, which still writes its end into it; the
// state goes with the worker.
TEST_F(UpdateCheckThreadTest, TheWorkerKeepsTheStateUntilItIsDeleted)
{
    auto state = std::make_shared<UpdateCheckState>();
    const std::weak_ptr<UpdateCheckState> watched = state;
    auto worker = std::make_unique<UpdateCheckThread>(environment(), std::move(state));
    startAndAwaitRequest(*worker);
    ASSERT_FALSE(watched.expired());

    worker->stop();
    ASSERT_TRUE(worker->wait(30000));

    {
        const std::shared_ptr<UpdateCheckState> kept = watched.lock();
        ASSERT_TRUE(kept);
        EXPECT_TRUE(kept->checkFinished.load());
    }
    worker.reset();
    EXPECT_TRUE(watched.expired());
}

} // namespace
