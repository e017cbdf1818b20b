/*
 * Exercises WindowGeometryKeeper on a plain QWidget against a Settings object writing settings.ini
 * in a temporary folder. init() removes the file, installs a MessageBox test hook that records
 * each message text and answers OK, and opens a fresh Settings; cleanup() removes the hook.
 * showAndWait places and shows the window, waits past kQuietMs so the save of its first placement
 * has settled, then removes the file, so each test sees only the saves it causes itself. Expected
 * contents are compared byte for byte, including the UTF-8 byte order mark and CRLF line ends.
 */
#include "core/Settings.h"
#include "gui/common/MessageBox.h"
#include "gui/main/WindowGeometryKeeper.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>

// The window's geometry in the settings file: written once the window is still, at once when asked, and a
// failing write reported once.
class TestWindowGeometryKeeper : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void aStillWindowIsSavedOnceAfterTheQuietPeriod();
    void flushSavesAtOnce();
    void theNormalSizeOfAMomentBeforeMaximisingIsKept();
    void nothingIsSavedWhileHiddenOrDisabled();
    void aFailingWriteIsShownOnceForManyMoves();

private:
    QString settingsPath() const { return m_dir.filePath(QStringLiteral("settings.ini")); }
    QByteArray readSettings() const;
    void showAndWait(QWidget& window);

    // The folder lives as long as the test object, so files from an earlier test function remain
    // unless init() removes them.
    QTemporaryDir m_dir;
    std::unique_ptr<Settings> m_settings;
    QStringList m_errors;
};

void TestWindowGeometryKeeper::init()
{
    QFile::remove(settingsPath());
    m_errors.clear();
    MessageBox::setTestHook([this](const MessageBox::Shown& box) {
        m_errors.append(box.text);
        return QMessageBox::Ok;
    });
    // Settings gets the folder path ending in a slash.
    m_settings = std::make_unique<Settings>(m_dir.path() + QLatin1Char('/'));
    m_settings->open();
}

void TestWindowGeometryKeeper::cleanup()
{
    MessageBox::setTestHook({});
}

QByteArray TestWindowGeometryKeeper::readSettings() const
{
    QFile file(settingsPath());
    // A missing file reads as "(missing)", which matches no expected content.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

void TestWindowGeometryKeeper::showAndWait(QWidget& window)
{
    window.resize(400, 300);
    window.move(40, 50);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Whatever the platform reports about the window's first placement has been saved or dropped.
    QTest::qWait(WindowGeometryKeeper::kQuietMs + 200);
    QFile::remove(settingsPath());
}

void TestWindowGeometryKeeper::aStillWindowIsSavedOnceAfterTheQuietPeriod()
{
    QWidget window;
    WindowGeometryKeeper keeper(&window, *m_settings);
    keeper.setEnabled(true);
    showAndWait(window);

    for (int step = 1; step <= 10; ++step)
        window.move(100 + step, 120);
    QVERIFY(keeper.hasPendingSave());
    QVERIFY(!QFile::exists(settingsPath()));
    // The ten moves fall within one quiet period and give a single save holding only the last
    // position, 110,120.
    QTRY_COMPARE(readSettings(), QByteArray("\xEF\xBB\xBF[Settings]\r\nLeft=110\r\nTop=120\r\n\r\n"));
    QVERIFY(!keeper.hasPendingSave());
}

void TestWindowGeometryKeeper::flushSavesAtOnce()
{
    QWidget window;
    WindowGeometryKeeper keeper(&window, *m_settings);
    keeper.setEnabled(true);
    showAndWait(window);

    window.move(100, 120);
    window.resize(700, 450);
    keeper.flush();
    // flush() writes without waiting for the quiet period, here with the size and the window state
    // as well.
    QCOMPARE(readSettings(),
             QByteArray("\xEF\xBB\xBF[Settings]\r\nLeft=100\r\nTop=120\r\nHeight=450\r\n"
                        "Width=700\r\nWindowState=Normal\r\n\r\n"));
    QVERIFY(!keeper.hasPendingSave());
}

void TestWindowGeometryKeeper::theNormalSizeOfAMomentBeforeMaximisingIsKept()
{
    QWidget window;
    WindowGeometryKeeper keeper(&window, *m_settings);
    keeper.setEnabled(true);
    showAndWait(window);

    window.resize(700, 450);
    window.showMaximized();
    // The file is read again until the maximised state appears; the saved width and height must
    // still be the 700x450 normal size set just before.
    QTRY_VERIFY(readSettings().contains("WindowState=Maximized\r\n"));
    const QByteArray saved = readSettings();
    QVERIFY2(saved.contains("Width=700\r\n") && saved.contains("Height=450\r\n"), saved.constData());
}

void TestWindowGeometryKeeper::nothingIsSavedWhileHiddenOrDisabled()
{
    QWidget window;
    WindowGeometryKeeper keeper(&window, *m_settings);
    keeper.setEnabled(true);
    window.move(10, 20);
    window.resize(500, 400);
    // Moving and resizing a hidden window schedules nothing.
    QVERIFY(!keeper.hasPendingSave());

    showAndWait(window);
    window.move(100, 120);
    QVERIFY(keeper.hasPendingSave());
    // Switching off drops what is pending.
    keeper.setEnabled(false);
    QVERIFY(!keeper.hasPendingSave());
    window.move(150, 160);
    window.resize(600, 500);
    QVERIFY(!keeper.hasPendingSave());
    // Waiting past the quiet period and then flushing would write anything still pending, so a
    // missing file shows nothing was kept.
    QTest::qWait(WindowGeometryKeeper::kQuietMs + 200);
    keeper.flush();
    QVERIFY(!QFile::exists(settingsPath()));
}

void TestWindowGeometryKeeper::aFailingWriteIsShownOnceForManyMoves()
{
    QWidget window;
    WindowGeometryKeeper keeper(&window, *m_settings);
    keeper.setEnabled(true);
    showAndWait(window);
    // A folder in the settings file's place can be neither written nor replaced, whoever runs the test.
    QVERIFY(QDir().mkdir(settingsPath()));

    for (int step = 1; step <= 20; ++step) {
        window.move(100 + step, 120);
        window.resize(400 + step, 300);
    }
    QTRY_VERIFY(!keeper.hasPendingSave());
    // Twenty moves and twenty resizes against the same failure bring up a single message.
    QCOMPARE(m_errors.size(), 1);
    QVERIFY2(m_errors[0].startsWith(QStringLiteral("Cannot create file \"%1\". ").arg(settingsPath())),
             qPrintable(m_errors[0]));

    // Later failures stay quiet, after the quiet period and on closing alike.
    window.move(200, 220);
    QTRY_VERIFY(!keeper.hasPendingSave());
    window.move(210, 220);
    keeper.flush();
    QCOMPARE(m_errors.size(), 1);

    // Once a write succeeds again, the next failure is news again.
    QVERIFY(QDir().rmdir(settingsPath()));
    window.move(220, 220);
    keeper.flush();
    QVERIFY(readSettings().contains("Left=220\r\n"));
    QVERIFY(QFile::remove(settingsPath()));
    QVERIFY(QDir().mkdir(settingsPath()));
    window.move(230, 220);
    keeper.flush();
    QCOMPARE(m_errors.size(), 2);
    QVERIFY(QDir().rmdir(settingsPath()));
}

QTEST_MAIN(TestWindowGeometryKeeper)
#include "test_window_geometry_keeper.moc"
