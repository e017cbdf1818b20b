#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>
#include <gtest/gtest.h>
#include <sys/types.h>

namespace {

// The processes whose executable is the given file.
QList<pid_t> processesOf(const QString& executable)
{
    QList<pid_t> found;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool ok = false;
        const pid_t pid = entry.toInt(&ok);
        if (ok && QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget() == executable)
            found.append(pid);
    }
    return found;
}

TEST(RestartTest, ResetToDefaultsEndsTheProgramAndStartsANewOneWithoutSettings)
{
    QTemporaryDir program;
    QTemporaryDir userData;
    // A copy, not a link, so that the new process can be told by its executable's path.
    const QString executable = program.filePath(QStringLiteral("quillory"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(QUILLORY_EXECUTABLE), executable));
    ASSERT_TRUE(QFile::link(QStringLiteral(PDFIUM_LIBRARY), program.filePath(QStringLiteral("libpdfium.so"))));
    const QString settings = program.filePath(QStringLiteral("settings.ini"));
    {
        QFile file(settings);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Settings]\r\nEngine=PDFium\r\n");
    }

    // The restarted program is the real one, with the vendor's server of this build: its per-user store says
    // that update notifications are off, so it contacts nobody in the moment it lives.
    QTemporaryDir config;
    ASSERT_TRUE(QDir(config.path()).mkpath(QStringLiteral("KALVARO")));
    {
        QFile store(config.filePath(QStringLiteral("KALVARO/Quillory.conf")));
        ASSERT_TRUE(store.open(QIODevice::WriteOnly));
        store.write("[Settings]\nShowUpdate=0\n");
    }
    QProcess driver;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
    driver.setProcessEnvironment(environment);
    driver.start(QStringLiteral(RESET_DRIVER), {program.path(), userData.path()});
    ASSERT_TRUE(driver.waitForFinished(60000)) << "the old program did not end";
    EXPECT_EQ(driver.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(driver.exitCode(), 0) << driver.readAllStandardError().constData();
    EXPECT_FALSE(QFile::exists(settings));

    QList<pid_t> started;
    QElapsedTimer waited;
    waited.start();
    while ((started = processesOf(executable)).isEmpty() && waited.elapsed() < 20000)
        QThread::msleep(50);
    ASSERT_EQ(started.size(), 1) << "no new program was started";
    EXPECT_FALSE(QFile::exists(settings));
    for (const pid_t pid : started)
        ::kill(pid, SIGKILL);
}

} // namespace
