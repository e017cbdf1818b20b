#include "support/Fixtures.h"
#include "support/StandIns.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <csignal>
#include <gtest/gtest.h>
#include <memory>
#include <thread>
#include <vector>

namespace {

struct Outcome
{
    int status;
    QByteArray out;
    QByteArray err;
};

Outcome extract(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral(QUILLORY_EXTRACT), arguments);
    EXPECT_TRUE(process.waitForFinished(60000));
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

const QByteArray kHello = "Hello, world!\r\nGoodbye, world!";
// made/hyphenated-lines.pdf as printed, and with its split words joined: "user-level" is known with its hyphen,
// a capital, a digit and the end of the text keep theirs.
const QByteArray kHyphenatedAsPrinted = "Every user-level setting and its environ-\r\nment are kept; a user-\r\n"
                                        "level choice stays. Rhein-\r\nMain, area 51-\r\nb, and a hyphen at the end-";
const QByteArray kHyphenatedJoined = "Every user-level setting and its environment\r\nare kept; a user-level\r\n"
                                     "choice stays. Rhein-\r\nMain, area 51-\r\nb, and a hyphen at the end-";

TEST(QuilloryExtractTest, WritesTheTextOfItsFiles)
{
    const QString hello = fixturePath("corpus/pdfium/hello_world.pdf");
    const QString scan = fixturePath("made/scan-then-text.pdf");
    const QString hyphenated = fixturePath("made/hyphenated-lines.pdf");
    const struct
    {
        const char* what;
        QStringList arguments;
        QByteArray out;
    } cases[] = {
        {"one file", {hello}, kHello},
        {"files joined by CR CR, written with the text's line break",
         {hello, scan, hello},
         kHello + "\r\n\r\nText after a scan\r\n\r\n" + kHello},
        {"two one-line texts: only CRs were seen", {scan, scan}, "Text after a scan\r\rText after a scan"},
        {"the engine named", {QStringLiteral("--engine"), QStringLiteral("pdfium"), scan}, "Text after a scan"},
        {"words split at line ends stay as printed", {hyphenated}, kHyphenatedAsPrinted},
        {"--join-hyphens joins them", {QStringLiteral("--join-hyphens"), hyphenated}, kHyphenatedJoined},
    };
    for (const auto& c : cases) {
        const Outcome run = extract(c.arguments);
        EXPECT_EQ(run.status, 0) << c.what << run.err.constData();
        EXPECT_EQ(run.out, c.out) << c.what;
        EXPECT_EQ(run.err, QByteArray()) << c.what;
    }
}

TEST(QuilloryExtractTest, OutputFileIsWrittenAsTheWindowSavesText)
{
    QTemporaryDir dir;
    const QString output = dir.filePath(QStringLiteral("text.txt"));
    const Outcome run = extract({QStringLiteral("--output"), output, fixturePath("corpus/pdfium/hello_world.pdf")});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, QByteArray());
    QFile file(output);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "\xEF\xBB\xBF" + kHello);
}

TEST(QuilloryExtractTest, AnErrorEndsTheBatchAndKeepsEarlierText)
{
    QTemporaryDir dir;
    const struct
    {
        QString failing;
        QByteArray message;
    } cases[] = {
        {fixturePath("corpus/pdfium/encrypted.pdf"), "Password required oder invalid password."},
        {dir.filePath(QStringLiteral("missing.pdf")), "System Error.  Code: 2.\r\nNo such file or directory."},
    };
    for (const auto& c : cases) {
        const Outcome run =
            extract({fixturePath("corpus/pdfium/hello_world.pdf"), c.failing, fixturePath("made/scan-then-text.pdf")});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, kHello);
        EXPECT_EQ(run.err, "quillory-extract: " + c.message + "\n");
    }
}

TEST(QuilloryExtractTest, VersionHelpAndUsage)
{
    const Outcome version = extract({QStringLiteral("--version")});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "Quillory 1.4\n");
    const Outcome help = extract({QStringLiteral("--help")});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.startsWith("usage: quillory-extract"));
    for (const QStringList& arguments :
         {QStringList{}, QStringList{QStringLiteral("--engine"), QStringLiteral("x"), QStringLiteral("a.pdf")},
          QStringList{QStringLiteral("--bogus")}, QStringList{QStringLiteral("--output")}}) {
        const Outcome run = extract(arguments);
        EXPECT_EQ(run.status, 2) << qPrintable(arguments.join(' '));
        EXPECT_TRUE(run.err.startsWith("quillory-extract: ")) << run.err.constData();
        EXPECT_EQ(run.out, QByteArray());
    }
}

// Runs with the Xpdf engine at the same time, as a batch under "xargs -P" starts them, share the data folder
// (the program folder, which the build makes the user's own, or else the per-user folder, here in a folder of
// the test's); each prints the text of its own file, and no text file of the tool stays behind.
TEST(QuilloryExtractTest, XpdfRunsAtTheSameTimeGetTheirOwnText)
{
    QTemporaryDir userData;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), userData.path());
    const struct
    {
        const char* file;
        QByteArray out;
    } files[] = {
        {"corpus/pdfium/hello_world.pdf", "Goodbye, world!\r\nHello, world!\r\n\r\n\f\r\n"},
        {"made/scan-then-text.pdf", "\fText after a scan\r\n\r\n\f\r\n"},
    };
    for (int round = 0; round < 10; ++round) {
        std::vector<std::unique_ptr<QProcess>> runs;
        for (const auto& f : files) {
            runs.push_back(std::make_unique<QProcess>());
            runs.back()->setProcessEnvironment(environment);
            runs.back()->start(QStringLiteral(QUILLORY_EXTRACT),
                               {QStringLiteral("--engine"), QStringLiteral("xpdf"), fixturePath(f.file)});
        }
        for (size_t i = 0; i < runs.size(); ++i) {
            QProcess& run = *runs[i];
            EXPECT_TRUE(run.waitForFinished(60000));
            EXPECT_EQ(run.exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(run.exitCode(), 0) << round << ' ' << files[i].file;
            EXPECT_EQ(run.readAllStandardOutput(), files[i].out) << round << ' ' << files[i].file;
            EXPECT_EQ(run.readAllStandardError(), QByteArray());
        }
    }
    for (const QString& folder : {QFileInfo(QStringLiteral(QUILLORY_EXTRACT)).path(), userData.path()}) {
        QDirIterator texts(folder, {QStringLiteral("temp*.txt")}, QDir::AllEntries | QDir::Hidden | QDir::System,
                           QDirIterator::Subdirectories);
        EXPECT_FALSE(texts.hasNext()) << qPrintable(texts.next());
    }
}

// A program folder of the test's own: a copy of quillory-extract (which finds its folder by its real path), the
// PDF library, and a pdftotext that stalls on files whose names start with "stall".
class StallingProgramFolder
{
public:
    StallingProgramFolder()
    {
        const QString program = m_folder.filePath(QStringLiteral("quillory-extract"));
        EXPECT_TRUE(QFile::copy(QStringLiteral(QUILLORY_EXTRACT), program));
        EXPECT_TRUE(
            QFile::link(QFileInfo(QStringLiteral(QUILLORY_EXTRACT)).dir().filePath(QStringLiteral("libpdfium.so")),
                        m_folder.filePath(QStringLiteral("libpdfium.so"))));
        EXPECT_TRUE(QDir(m_folder.path()).mkdir(QStringLiteral("xpdf")));
        writeStallingPdftotext(m_folder.filePath(QStringLiteral("xpdf")), pidFile());
        EXPECT_TRUE(QFile::copy(fixturePath("corpus/pdfium/hello_world.pdf"), stall()));
    }

    QString program() const { return m_folder.filePath(QStringLiteral("quillory-extract")); }
    QString pidFile() const { return m_folder.filePath(QStringLiteral("tool.pid")); }
    QString stall() const { return m_folder.filePath(QStringLiteral("stall.pdf")); }
    // The program folder is the user's own, so it is the data folder too.
    QString dataFolder() const { return m_folder.path(); }

private:
    QTemporaryDir m_folder;
};

// Ctrl+C and SIGTERM stop a batch in the middle of a file: the tool ends, its text file goes, the text of the
// finished files is written (none here, as the first file stalls) and the status tells the signal.
TEST(QuilloryExtractTest, SignalsStopTheBatchCleanly)
{
    const struct
    {
        int signal;
        int status;
    } cases[] = {{SIGINT, 130}, {SIGTERM, 143}};
    for (const auto& c : cases) {
        StallingProgramFolder folder;
        QTemporaryDir outputDir;
        const QString output = outputDir.filePath(QStringLiteral("text.txt"));
        QProcess run;
        run.start(folder.program(),
                  {QStringLiteral("--engine"), QStringLiteral("xpdf"), QStringLiteral("--output"), output,
                   folder.stall(), fixturePath("corpus/pdfium/hello_world.pdf")});
        ASSERT_TRUE(run.waitForStarted());
        while (readPid(folder.pidFile()) == 0 && run.state() == QProcess::Running)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        const qint64 tool = readPid(folder.pidFile());
        ASSERT_GT(tool, 0) << run.readAllStandardError().constData();
        ::kill(pid_t(run.processId()), c.signal);
        ASSERT_TRUE(run.waitForFinished(60000));
        EXPECT_EQ(run.exitStatus(), QProcess::NormalExit) << c.signal;
        EXPECT_EQ(run.exitCode(), c.status) << c.signal;
        EXPECT_EQ(run.readAllStandardError(), QByteArray()) << c.signal;
        EXPECT_TRUE(QFile::exists(output)) << c.signal;
        EXPECT_EQ(temporaryTextFiles(folder.dataFolder()), QStringList()) << c.signal;
        for (int i = 0; i < 3000 && processIsRunning(tool); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_FALSE(processIsRunning(tool)) << c.signal;
    }
}

TEST(QuilloryExtractTest, TimeoutEndsAFileThatGivesNoText)
{
    StallingProgramFolder folder;
    QProcess run;
    run.start(folder.program(),
              {QStringLiteral("--engine"), QStringLiteral("xpdf"), QStringLiteral("--timeout"), QStringLiteral("1"),
               folder.stall(), fixturePath("corpus/pdfium/hello_world.pdf")});
    ASSERT_TRUE(run.waitForFinished(60000));
    EXPECT_EQ(run.exitCode(), 1);
    EXPECT_EQ(run.readAllStandardOutput(), QByteArray());
    EXPECT_EQ(run.readAllStandardError(),
              "quillory-extract: " + folder.stall().toUtf8() + ": gave no text within 1 s\n");
    EXPECT_EQ(temporaryTextFiles(folder.dataFolder()), QStringList());

    // A limit that is not a whole number of seconds above 0 is a usage error.
    for (const char* limit : {"0", "-3", "x"}) {
        const Outcome bad = extract({QStringLiteral("--timeout"), QLatin1String(limit), folder.stall()});
        EXPECT_EQ(bad.status, 2) << limit;
    }
}

} // namespace
