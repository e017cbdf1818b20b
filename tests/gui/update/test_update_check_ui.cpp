#include "gui/update/UpdateCheckUi.h"
#include "online/UpdateCheckThread.h"
#include "support/LoopbackServer.h"

#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <atomic>
#include <memory>

// The main window's side of the update check, with the worker on its own thread against real servers.
class TestUpdateCheckUi : public QObject
{
    Q_OBJECT

private:
    struct Window
    {
        QWidget widget;
        QAction notificationsAction{QStringLiteral("Update Notifications")};
        UpdateCheckUi* updateCheck = nullptr;
        int popups = 0;
        QString announcedVersion;

        UpdateCheckThread* worker() const { return updateCheck->findChild<UpdateCheckThread*>(); }
    };

    QString storePath() const { return m_dir.filePath(QStringLiteral("store.ini")); }

    UpdateCheckEnvironment environment()
    {
        UpdateCheckEnvironment env;
        env.appTitle = QStringLiteral("KALVARO - Quillory");
        env.appVersion = QStringLiteral("1.4");
        env.httpsHost = m_https->hostPort();
        env.postOptions.extraCaCertificates.append(testCertificate().certificate);
        env.timeoutMs = 5000;
        env.todayText = [] { return QStringLiteral("12/1/26"); };
        const QString path = storePath();
        env.openStore = [path] { return std::make_unique<UpdateStore>(path); };
        env.machineGuid = [] { return QString(); };
        env.localeCode = [] { return QStringLiteral("en-US"); };
        env.osVersionText = [] { return QStringLiteral("Linux (Version 6.1, Build 0, 64-bit Edition)"); };
        return env;
    }

    // The window as the program sets it up: the item checked and disabled, the timer running.
    std::unique_ptr<Window> startWindow(const UpdateCheckEnvironment& env, int pollMs = 20)
    {
        auto window = std::make_unique<Window>();
        window->notificationsAction.setCheckable(true);
        window->notificationsAction.setChecked(true);
        window->notificationsAction.setEnabled(false);
        Window* w = window.get();
        const auto showPopup = [w](const UpdateCheckState& state) {
            ++w->popups;
            w->announcedVersion = state.serverVersion;
        };
        w->updateCheck = new UpdateCheckUi(
            m_state, &w->notificationsAction, [env] { return env; }, showPopup, &w->widget);
        w->widget.show();
        w->widget.activateWindow();
        w->updateCheck->start(pollMs);
        return window;
    }

    // Waits until the worker has ended, so that all it writes is in the state and the store.
    void finish(Window& window)
    {
        QTRY_VERIFY_WITH_TIMEOUT(!window.updateCheck->isPolling(), 30000);
        QVERIFY(window.worker());
        QTRY_VERIFY(window.worker()->isFinished());
    }

    QMessageBox* openMessageBox() const
    {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible())
                return box;
        }
        return nullptr;
    }

    QByteArray answer(const QByteArray& important = "")
    {
        return "<version>1.5</version>\n<url>https://dl.test/q.zip</url>\n\n<result>1</result>\n\n<important>"
            + important + "</important>\n";
    }

    QTemporaryDir m_dir;
    std::unique_ptr<LoopbackServer> m_https;
    std::shared_ptr<UpdateCheckState> m_state;

private slots:
    void init()
    {
        QFile::remove(storePath());
        m_https = std::make_unique<LoopbackServer>(LoopbackServer::Scheme::Https);
        m_https->setReply("200 OK", answer());
        m_state = std::make_shared<UpdateCheckState>();
    }

    void menuItemAndPopupAfterTheWorker_data()
    {
        QTest::addColumn<QString>("showUpdate");
        QTest::addColumn<bool>("serverAnswers");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("checked");
        QTest::addColumn<int>("popups");
        QTest::newRow("notifications on") << "1" << true << true << true << 1;
        QTest::newRow("notifications off") << "0" << true << true << false << 0;
        QTest::newRow("stored as 2") << "2" << true << true << true << 0;
        QTest::newRow("no server") << "1" << false << true << true << 0;
    }

    void menuItemAndPopupAfterTheWorker()
    {
        QFETCH(QString, showUpdate);
        QFETCH(bool, serverAnswers);
        QFETCH(bool, enabled);
        QFETCH(bool, checked);
        QFETCH(int, popups);
        QSettings(storePath(), QSettings::IniFormat).setValue(QStringLiteral("Settings/ShowUpdate"), showUpdate);
        UpdateCheckEnvironment env = environment();
        if (!serverAnswers)
            env.httpsHost = QStringLiteral("127.0.0.1:%1").arg(closedPort());

        auto window = startWindow(env);
        finish(*window);

        QCOMPARE(window->notificationsAction.isEnabled(), enabled);
        QCOMPARE(window->notificationsAction.isChecked(), checked);
        QCOMPARE(window->popups, popups);
        QVERIFY(m_state->workerStarted);
    }

    void theMenuItemStoresTheChoiceForTheNextRun()
    {
        auto window = startWindow(environment());
        finish(*window);
        QVERIFY(window->notificationsAction.isEnabled());

        window->notificationsAction.trigger();
        QVERIFY(!window->notificationsAction.isChecked());
        QCOMPARE(QSettings(storePath(), QSettings::IniFormat).value("Settings/ShowUpdate").toString(), "0");
        QVERIFY(m_state->announceUpdates);

        window->notificationsAction.trigger();
        QVERIFY(window->notificationsAction.isChecked());
        QCOMPARE(QSettings(storePath(), QSettings::IniFormat).value("Settings/ShowUpdate").toString(), "1");
    }

    void theImportantMessageWaitsForTheUser()
    {
        m_https->setReply("200 OK", answer("Please <b>update</b> now & then"));

        // The box runs its own event loop on the main thread, so the user is played by a timer.
        struct Seen
        {
            QString text;
            Qt::TextFormat format = Qt::AutoText;
            QMessageBox::Icon icon = QMessageBox::NoIcon;
            QString title;
            QWidget* owner = nullptr;
            int ticks = 0;
            bool publishedWhileOpen = false;
        } seen;
        std::unique_ptr<Window> window;
        QTimer user;
        connect(&user, &QTimer::timeout, this, [&] {
            QMessageBox* box = openMessageBox();
            if (!box)
                return;
            if (seen.ticks++ == 0) {
                seen.text = box->text();
                seen.format = box->textFormat();
                seen.icon = box->icon();
                seen.title = box->windowTitle();
                seen.owner = box->parentWidget();
            }
            // While the box is open the popup waits.
            if (window->popups != 0)
                seen.publishedWhileOpen = true;
            // The worker does not wait for the user: the box is closed only once the worker has ended.
            if (seen.ticks >= 10 && window->worker()->isFinished())
                box->button(QMessageBox::Ok)->click();
        });
        user.start(20);
        window = startWindow(environment());
        finish(*window);
        user.stop();

        QVERIFY(seen.ticks >= 10);
        QCOMPARE(seen.text, QStringLiteral("Please <b>update</b> now & then"));
        QCOMPARE(seen.format, Qt::PlainText);
        QCOMPARE(seen.icon, QMessageBox::Warning);
        QCOMPARE(seen.title, QStringLiteral("IMPORTANT"));
        QCOMPARE(seen.owner, &window->widget);
        QVERIFY(!seen.publishedWhileOpen);
        QVERIFY(window->notificationsAction.isEnabled());
        QCOMPARE(window->popups, 1);
        QCOMPARE(window->announcedVersion, QStringLiteral("1.5"));
    }

    // The choice is the user's from the start: made before the first contact, "off" means none is made; made
    // while the check waits for the server, the check stops and announces nothing.
    void theChoiceCanBeMadeBeforeOrDuringTheCheck()
    {
        {
            auto window = startWindow(environment(), 60000);
            QVERIFY(window->notificationsAction.isEnabled());
            QVERIFY(window->notificationsAction.isChecked());
            window->notificationsAction.trigger();
            QVERIFY(!window->notificationsAction.isChecked());
            QCOMPARE(QSettings(storePath(), QSettings::IniFormat).value("Settings/ShowUpdate").toString(), "0");
            window->updateCheck->checkProgress();
            QTRY_VERIFY(window->worker()->isFinished());
            window->updateCheck->checkProgress();
            QCOMPARE(m_https->requests().size(), 0);
            QCOMPARE(window->popups, 0);
        }
        {
            // The next run shows the stored choice; turned on, the check contacts the server again.
            m_state = std::make_shared<UpdateCheckState>();
            m_https->setSilent(true);
            UpdateCheckEnvironment env = environment();
            env.timeoutMs = 60000;
            auto window = startWindow(env, 60000);
            QVERIFY(!window->notificationsAction.isChecked());
            window->notificationsAction.trigger();
            window->updateCheck->checkProgress();
            QTRY_COMPARE_WITH_TIMEOUT(m_https->requests().size(), 1, 30000);
            window->notificationsAction.trigger();
            QTRY_VERIFY_WITH_TIMEOUT(window->worker()->isFinished(), 5000);
            window->updateCheck->checkProgress();
            QCOMPARE(window->popups, 0);
            QCOMPARE(QSettings(storePath(), QSettings::IniFormat).value("Settings/ShowUpdate").toString(), "0");
        }
    }

    // The owner goes while the worker waits for the server: the request is aborted and the worker has ended
    // before the owner is gone.
    void theWorkerEndsWithItsOwnerMidRequest()
    {
        m_https->setSilent(true);
        UpdateCheckEnvironment env = environment();
        // Only the owner's stop can end the request before the owner gives up waiting.
        env.timeoutMs = 60000;
        auto window = startWindow(env);
        QTRY_COMPARE_WITH_TIMEOUT(m_https->requests().size(), 1, 30000);
        const QPointer<UpdateCheckThread> worker = window->worker();
        QVERIFY(worker);
        std::atomic<bool> ended{false};
        connect(
            worker, &QThread::finished, worker, [&ended] { ended = true; }, Qt::DirectConnection);

        window.reset();

        QVERIFY(ended);
        // Destroyed with its owner, not let go to run on.
        QVERIFY(worker.isNull());
        QVERIFY(m_state->checkFinished.load());
        QVERIFY(!m_state->checkSucceeded);
    }

    // A worker that has not ended kStopWaitMs after its owner's end is given up, not destroyed: it runs on with
    // the state, which it alone keeps alive until it has finished and is deleted.
    void aWorkerGivenUpAtTheEndKeepsTheState()
    {
        // The worker is held before its request, where a stop does not reach it.
        const auto held = std::make_shared<std::atomic<bool>>(true);
        UpdateCheckEnvironment env = environment();
        env.machineGuid = [held] {
            while (held->load())
                QThread::msleep(5);
            return QString();
        };
        auto window = startWindow(env);
        QTRY_VERIFY(window->worker());
        const QPointer<UpdateCheckThread> worker = window->worker();
        const std::weak_ptr<UpdateCheckState> watched = m_state;
        m_state.reset();

        window.reset();

        QVERIFY(worker);
        QVERIFY(!worker->isFinished());
        QVERIFY(!watched.expired());
        held->store(false);
        QTRY_VERIFY_WITH_TIMEOUT(worker.isNull(), 30000);
        QVERIFY(watched.expired());
        QCOMPARE(m_https->requests().size(), 0);
    }
};

QTEST_MAIN(TestUpdateCheckUi)
#include "test_update_check_ui.moc"
