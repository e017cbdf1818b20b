#include "support/Fixtures.h"
#include "support/StandIns.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cerrno>
#include <csignal>
#include <gtest/gtest.h>
#include <memory>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

struct Outcome
{
    int status;
    QByteArray out;
    QByteArray err;
};

// Runs the program (quillory-extract, or that of another program folder) to its end.
Outcome extract(const QStringList& arguments,
                const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment(),
                const QString& program = QStringLiteral(QUILLORY_EXTRACT))
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForFinished(60000));
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

// The text is written as Linux text unless --windows-text is given.
const QByteArray kHello = "Hello, world!\nGoodbye, world!";
const QByteArray kWindowsHello = "Hello, world!\r\nGoodbye, world!";
// made/hyphenated-lines.pdf as printed, and with its split words joined: "user-level" is known with its hyphen,
// a capital, a digit and the end of the text keep theirs.
const QByteArray kHyphenatedAsPrinted = "Every user-level setting and its environ-\nment are kept; a user-\n"
                                        "level choice stays. Rhein-\nMain, area 51-\nb, and a hyphen at the end-";
const QByteArray kHyphenatedJoined = "Every user-level setting and its environment\nare kept; a user-level\n"
                                     "choice stays. Rhein-\nMain, area 51-\nb, and a hyphen at the end-";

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
        {"files joined by an empty line", {hello, scan, hello}, kHello + "\n\nText after a scan\n\n" + kHello},
        {"two one-line texts", {scan, scan}, "Text after a scan\n\nText after a scan"},
        {"--windows-text: files joined by CR CR, written with the text's line break",
         {QStringLiteral("--windows-text"), hello, scan, hello},
         kWindowsHello + "\r\n\r\nText after a scan\r\n\r\n" + kWindowsHello},
        {"--windows-text: two one-line texts, where only CRs were seen",
         {QStringLiteral("--windows-text"), scan, scan},
         "Text after a scan\r\rText after a scan"},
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

// The page analysis with both engines: the PDF library's text in reading order unless the stored order is asked
// for (pdftotext reads columns by itself), page heads and footers left out, the page's layout kept.
TEST(QuilloryExtractTest, PageAnalysisOptions)
{
    const QString columns = fixturePath("made/columns-across.pdf");
    const QString heads = fixturePath("made/running-heads.pdf");
    const QString table = fixturePath("made/table-by-columns.pdf");
    QByteArray leftThenRight = "A heading across both columns";
    for (const char* side : {"left", "right"}) {
        for (int i = 1; i <= 10; ++i)
            leftThenRight += QStringLiteral("\n%1 line %2 of the column text").arg(QLatin1String(side)).arg(i).toUtf8();
    }
    const struct
    {
        QStringList arguments;
        QByteArray starts;
        QByteArray lacks;
    } cases[] = {
        {{columns}, leftThenRight, {}},
        {{QStringLiteral("--stored-order"), columns}, "left line 1 of the column text right line 1", {}},
        {{QStringLiteral("--engine"), QStringLiteral("xpdf"), columns},
         "A heading across both columns",
         "right line 1 of the column text\nleft"},
        {{QStringLiteral("--no-headers-footers"), heads},
         "page a opens here\na runs on\nand a ends\n\npage b",
         "Handbook"},
        {{QStringLiteral("--no-headers-footers"), QStringLiteral("--engine"), QStringLiteral("xpdf"), heads},
         "page a opens here\na runs on\nand a ends\n\fpage b",
         "- 2 -"},
        {{QStringLiteral("--layout"), table}, "Name", "Name\nAnn"},
        {{QStringLiteral("--layout"), QStringLiteral("--engine"), QStringLiteral("xpdf"), table}, "Name", "Name\nAnn"},
    };
    for (const auto& c : cases) {
        QStringList arguments{QStringLiteral("--ocr"), QStringLiteral("off")};
        const Outcome run = extract(arguments + c.arguments);
        const std::string what = c.arguments.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(run.status, 0) << what << run.err.constData();
        EXPECT_TRUE(run.out.startsWith(c.starts)) << what << '\n' << run.out.constData();
        if (!c.lacks.isEmpty()) {
            EXPECT_FALSE(run.out.contains(c.lacks)) << what << '\n' << run.out.constData();
        }
    }
    // Laid out, a table's rows stay rows, their cells in the order of the columns.
    const QByteArray laidOut = extract({QStringLiteral("--layout"), table}).out;
    for (const QRegularExpression& row :
         {QRegularExpression(QStringLiteral("Name +Score +Note")), QRegularExpression(QStringLiteral("Ann +91 +top")),
          QRegularExpression(QStringLiteral("Cy +45 +kept"))})
        EXPECT_TRUE(row.match(QString::fromUtf8(laidOut)).hasMatch()) << laidOut.constData();
}

// Form fields' values and comments join the text of both engines unless left out; link addresses only when asked.
TEST(QuilloryExtractTest, AnnotationOptions)
{
    const QString form = fixturePath("made/filled-form.pdf");
    const QString notes = fixturePath("made/notes-and-links.pdf");
    const struct
    {
        QStringList arguments;
        QByteArray holds;
        QByteArray lacks;
    } cases[] = {
        {{form}, "Name:\nAda Lovelace\n", {}},
        {{QStringLiteral("--no-annotations"), form}, "Name:\n", "Ada Lovelace"},
        {{notes}, "[Comment, R. Diver: Check the depth again in May.]", "<https://example.org/ferries>"},
        {{QStringLiteral("--engine"), QStringLiteral("xpdf"), notes}, "[Highlight: northern channel]", "<https"},
        {{QStringLiteral("--no-annotations"), notes}, "March.\nTwo buoys", "[Comment"},
        {{QStringLiteral("--no-annotations"), QStringLiteral("--link-addresses"), notes},
         "project website <https://example.org/ferries> for",
         "[Comment"},
        {{QStringLiteral("--link-addresses"), QStringLiteral("--engine"), QStringLiteral("xpdf"), notes},
         "harbour master <mailto:master@example.org> at",
         {}},
    };
    for (const auto& c : cases) {
        const Outcome run = extract(QStringList{QStringLiteral("--ocr"), QStringLiteral("off")} + c.arguments);
        const std::string what = c.arguments.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(run.status, 0) << what << run.err.constData();
        EXPECT_TRUE(run.out.contains(c.holds)) << what << '\n' << run.out.constData();
        if (!c.lacks.isEmpty()) {
            EXPECT_FALSE(run.out.contains(c.lacks)) << what << '\n' << run.out.constData();
        }
    }
}

// The output file is Linux text, or with --windows-text what the window's Save as TXT writes.
TEST(QuilloryExtractTest, OutputFileIsLinuxTextOrAsTheWindowSavesText)
{
    QTemporaryDir dir;
    const QString output = dir.filePath(QStringLiteral("text.txt"));
    const QString hello = fixturePath("corpus/pdfium/hello_world.pdf");
    const struct
    {
        QStringList arguments;
        QByteArray content;
    } cases[] = {
        {{QStringLiteral("--output"), output, hello}, kHello},
        {{QStringLiteral("--windows-text"), QStringLiteral("--output"), output, hello}, "\xEF\xBB\xBF" + kWindowsHello},
    };
    for (const auto& c : cases) {
        const Outcome run = extract(c.arguments);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out, QByteArray());
        QFile file(output);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), c.content);
    }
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
    EXPECT_TRUE(help.out.startsWith("Usage: quillory-extract"));
    for (const QStringList& arguments :
         {QStringList{}, QStringList{QStringLiteral("--engine"), QStringLiteral("x"), QStringLiteral("a.pdf")},
          QStringList{QStringLiteral("--bogus")}, QStringList{QStringLiteral("--output")},
          QStringList{QStringLiteral("--password-file")}}) {
        const Outcome run = extract(arguments);
        EXPECT_EQ(run.status, 2) << qPrintable(arguments.join(' '));
        EXPECT_TRUE(run.err.startsWith("quillory-extract: ")) << run.err.constData();
        EXPECT_EQ(run.out, QByteArray());
    }
}

// Pages without text are read by OCR unless --ocr off is given; a language without data is a usage error.
TEST(QuilloryExtractTest, OcrOptions)
{
    const QString scanned = fixturePath("made/scanned-pages.pdf");
    const QByteArray textLayer = "This page has a text layer";
    const struct
    {
        const char* what;
        QStringList arguments;
        int status;
        QByteArray outStart;
        QByteArray err;
    } cases[] = {
        {"on by default", {scanned}, 0, "The quick brown fox", ""},
        {"on, with the Xpdf engine",
         {QStringLiteral("--engine"), QStringLiteral("xpdf"), scanned},
         0,
         "The quick brown fox",
         ""},
        {"each page in its own language",
         {QStringLiteral("--ocr-lang"), QStringLiteral("auto"), scanned},
         0,
         "The quick brown fox",
         ""},
        {"German by default", {fixturePath("made/language-scans.pdf")}, 0, "Danksagungen", ""},
        {"two languages",
         {QStringLiteral("--ocr-lang"), QStringLiteral("deu+eng"), scanned},
         0,
         "The quick brown fox",
         ""},
        {"off: the text layer alone", {QStringLiteral("--ocr"), QStringLiteral("off"), scanned}, 0, textLayer, ""},
        {"off: no language needed",
         {QStringLiteral("--ocr"), QStringLiteral("off"), QStringLiteral("--ocr-lang"), QStringLiteral("xx"), scanned},
         0,
         textLayer,
         ""},
        {"a language without data",
         {QStringLiteral("--ocr-lang"), QStringLiteral("xx"), scanned},
         2,
         "",
         "quillory-extract: OCR language \"xx\" is not installed\n"},
        {"the second language without data",
         {QStringLiteral("--ocr-lang"), QStringLiteral("eng+zz"), scanned},
         2,
         "",
         "quillory-extract: OCR language \"zz\" is not installed\n"},
        {"an empty language",
         {QStringLiteral("--ocr-lang"), QString(), scanned},
         2,
         "",
         "quillory-extract: OCR language \"\" is not installed\n"},
    };
    for (const auto& c : cases) {
        const Outcome run = extract(c.arguments);
        EXPECT_EQ(run.status, c.status) << c.what << run.err.constData();
        EXPECT_TRUE(run.out.startsWith(c.outStart)) << c.what << run.out.constData();
        EXPECT_EQ(run.err, c.err) << c.what;
    }
    // Off gives exactly the text layer; on adds the two pages read before and after it.
    EXPECT_EQ(extract({QStringLiteral("--ocr"), QStringLiteral("off"), scanned}).out, textLayer + "\n\n");
    const QByteArray read = extract({scanned}).out;
    EXPECT_TRUE(read.contains("\n\n" + textLayer + "\n\n")) << read.constData();
    EXPECT_TRUE(read.contains("recognition engine")) << read.constData();

    for (const QStringList& arguments : {QStringList{QStringLiteral("--ocr"), QStringLiteral("maybe"), scanned},
                                         QStringList{scanned, QStringLiteral("--ocr-lang")}}) {
        const Outcome run = extract(arguments);
        EXPECT_EQ(run.status, 2) << qPrintable(arguments.join(' '));
        EXPECT_TRUE(run.err.startsWith("quillory-extract: --ocr")) << run.err.constData();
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
        {"corpus/pdfium/hello_world.pdf", "Goodbye, world!\nHello, world!\n\n\f\n"},
        {"made/scan-then-text.pdf", "\fText after a scan\n\n\f\n"},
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

const char kScannedStart[] = "file:///C|/Users/User/Desktop/1.txt";

void writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// The password file's first line, without its line end, opens protected files with either engine; a wrong one
// is the usual error of the file, after the text of the files before it.
TEST(QuilloryExtractTest, PasswordFileOpensProtectedFiles)
{
    QTemporaryDir dir;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), dir.path());
    const QString hello = fixturePath("corpus/pdfium/hello_world.pdf");
    const QString encrypted = fixturePath("corpus/pdfium/encrypted.pdf");
    const QString passwordFile = dir.filePath(QStringLiteral("password"));
    const struct
    {
        QByteArray content;
        bool opens;
    } cases[] = {
        {"1234\n", true},   {"1234", true},   {"5678\r\n", true},  {"1234\nsecond line\n", true},
        {"1234 \n", false}, {"bad\n", false}, {"\n1234\n", false},
    };
    for (const char* engine : {"pdfium", "xpdf"}) {
        for (const auto& c : cases) {
            writeFile(passwordFile, c.content);
            const Outcome run = extract({QStringLiteral("--engine"), QString::fromLatin1(engine),
                                         QStringLiteral("--password-file"), passwordFile, hello, encrypted, encrypted},
                                        environment);
            EXPECT_EQ(run.status, c.opens ? 0 : 1) << engine << ' ' << c.content.constData();
            EXPECT_TRUE(run.out.contains("Hello, world!")) << engine;
            EXPECT_EQ(run.out.count(kScannedStart), c.opens ? 2 : 0) << engine << ' ' << c.content.constData();
            EXPECT_EQ(run.err, c.opens ? QByteArray() : "quillory-extract: Password required oder invalid password.\n")
                << engine << ' ' << c.content.constData();
        }
    }

    const Outcome missing = extract({QStringLiteral("--password-file"), dir.filePath(QStringLiteral("none")),
                                     fixturePath("corpus/pdfium/hello_world.pdf")});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.out, QByteArray());
    EXPECT_TRUE(missing.err.startsWith("quillory-extract: Cannot read the password file ")) << missing.err.constData();
}

// A program run on a pseudo-terminal, as a user at a terminal runs it: what it prints is read from the
// terminal's other side, where the user's typing goes too.
class TerminalRun
{
public:
    explicit TerminalRun(const QStringList& arguments)
    {
        std::vector<QByteArray> encoded{QByteArray(QUILLORY_EXTRACT)};
        for (const QString& argument : arguments)
            encoded.push_back(argument.toLocal8Bit());
        std::vector<char*> argv;
        for (QByteArray& argument : encoded)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        m_pid = ::forkpty(&m_terminal, nullptr, nullptr, nullptr);
        if (m_pid == 0) {
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
    }
    ~TerminalRun()
    {
        if (m_terminal >= 0)
            ::close(m_terminal);
    }
    TerminalRun(const TerminalRun&) = delete;
    TerminalRun& operator=(const TerminalRun&) = delete;

    bool started() const { return m_pid > 0; }
    // Reads until the program has shown `text`; false when it ended before.
    bool waitFor(const QByteArray& text)
    {
        while (!m_shown.contains(text)) {
            if (!readSome())
                return false;
        }
        return true;
    }
    // Whether the terminal echoes what is typed now.
    bool echoes() const
    {
        struct termios settings = {};
        return ::tcgetattr(m_terminal, &settings) == 0 && (settings.c_lflag & ECHO) != 0;
    }
    void type(const QByteArray& keys) { ASSERT_EQ(::write(m_terminal, keys.constData(), keys.size()), keys.size()); }
    // Reads to the end and returns the exit status.
    int finish()
    {
        while (readSome()) {
        }
        int status = 0;
        ::waitpid(m_pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    const QByteArray& shown() const { return m_shown; }

private:
    bool readSome()
    {
        char buffer[4096];
        for (;;) {
            const ssize_t count = ::read(m_terminal, buffer, sizeof buffer);
            if (count < 0 && errno == EINTR)
                continue;
            if (count <= 0)
                return false;
            m_shown.append(buffer, count);
            return true;
        }
    }

    int m_terminal = -1;
    pid_t m_pid = -1;
    QByteArray m_shown;
};

// Without a password file, a user at a terminal is asked, with the terminal's echo off while typing, and
// asked again after a wrong password; an empty answer gives up with the file's error.
TEST(QuilloryExtractTest, AtATerminalThePasswordIsAskedWithoutEcho)
{
    QTemporaryDir dir;
    const QString output = dir.filePath(QStringLiteral("text.txt"));
    const QString encrypted = fixturePath("corpus/pdfium/encrypted.pdf");
    {
        TerminalRun run({QStringLiteral("--output"), output, encrypted});
        ASSERT_TRUE(run.started());
        ASSERT_TRUE(run.waitFor("Password for encrypted.pdf")) << run.shown().constData();
        EXPECT_FALSE(run.echoes());
        run.type("Wr0ng-Secret\n");
        ASSERT_TRUE(run.waitFor("Wrong password. Password for encrypted.pdf")) << run.shown().constData();
        EXPECT_FALSE(run.echoes());
        run.type("1234\n");
        EXPECT_EQ(run.finish(), 0) << run.shown().constData();
        EXPECT_FALSE(run.shown().contains("Wr0ng-Secret")) << run.shown().constData();
        EXPECT_FALSE(run.shown().contains("1234")) << run.shown().constData();
        QFile text(output);
        ASSERT_TRUE(text.open(QIODevice::ReadOnly));
        EXPECT_TRUE(text.readAll().contains(kScannedStart));
    }
    {
        TerminalRun run({QStringLiteral("--output"), output, encrypted});
        ASSERT_TRUE(run.started());
        ASSERT_TRUE(run.waitFor("Password for encrypted.pdf")) << run.shown().constData();
        run.type("\n");
        EXPECT_EQ(run.finish(), 1);
        EXPECT_TRUE(run.shown().contains("quillory-extract: Password required oder invalid password."))
            << run.shown().constData();
    }
}

// Ctrl+C while the password is asked stops the batch as it does elsewhere: the text of the files finished before
// it is written, the terminal echoes again and the status tells the signal.
TEST(QuilloryExtractTest, CtrlCAtThePasswordQuestionKeepsTheFinishedText)
{
    QTemporaryDir dir;
    const QString output = dir.filePath(QStringLiteral("text.txt"));
    TerminalRun run({QStringLiteral("--output"), output, fixturePath("corpus/pdfium/hello_world.pdf"),
                     fixturePath("corpus/pdfium/encrypted.pdf"), fixturePath("corpus/pdfium/hello_world.pdf")});
    ASSERT_TRUE(run.started());
    ASSERT_TRUE(run.waitFor("Password for encrypted.pdf")) << run.shown().constData();
    run.type("\x03");
    EXPECT_EQ(run.finish(), 130) << run.shown().constData();
    QFile text(output);
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    EXPECT_EQ(text.readAll(), kHello);
}

// A reader that goes away before the text is read ends the program as it ends other tools in a pipe: by SIGPIPE,
// without a message.
TEST(QuilloryExtractTest, AReaderThatGoesAwayEndsItQuietly)
{
    // More text than a pipe holds, so that the program writes while nobody reads.
    QStringList files;
    for (int i = 0; i < 12; ++i)
        files << fixturePath("corpus/pdfjs/standard_fonts.pdf");
    const QStringList arguments =
        QStringList{QStringLiteral("-c"),
                    QStringLiteral("\"$0\" \"$@\" | head -c 10 >/dev/null; echo \"${PIPESTATUS[0]}\""),
                    QStringLiteral(QUILLORY_EXTRACT), QStringLiteral("--ocr"), QStringLiteral("off")}
        + files;
    QProcess shell;
    shell.start(QStringLiteral("/bin/bash"), arguments);
    ASSERT_TRUE(shell.waitForFinished(60000));
    EXPECT_EQ(shell.readAllStandardOutput(), "141\n");
    EXPECT_EQ(shell.readAllStandardError(), QByteArray());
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
        EXPECT_TRUE(writeStallingPdftotext(m_folder.filePath(QStringLiteral("xpdf")), pidFile()));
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
        // Waiting on the process itself sees it end, should it end before its tool starts.
        while (readPid(folder.pidFile()) == 0 && run.state() == QProcess::Running)
            run.waitForFinished(20);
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

// Markdown from either engine: headings of three sizes at three levels, emphasis, a link, a nested bullet list, a
// table without rules, a numbered list, a listing in code; with --output-dir the file is report.md.
TEST(QuilloryExtractTest, WritesMarkdownWithEitherEngine)
{
    const QString pdf = fixturePath("made/structured-document.pdf");
    const QByteArray markdown = "# Field Notes\n\n"
                                "The notes of one **long walk** along the *north shore,* written the same evening; the "
                                "tide tables are on [the harbour site.](https://harbour.example.org/tides)\n\n"
                                "## Birds Seen\n\n"
                                "- Reed warbler, singing\n  - two near the sluice\n- Water rail\n\n"
                                "## Counts\n\n"
                                "| Bird | Morning | Evening |\n| --- | --- | --- |\n| Reed warbler | 3 | 5 |\n"
                                "| Water rail | 1 | 0 |\n| Grey heron | 2 | 2 |\n\n"
                                "## Steps\n\n"
                                "1. Note the time.\n2. Walk the path.\n\n"
                                "## Listing\n\n"
                                "```\ncount = 12\n```\n";
    for (const char* engine : {"pdfium", "xpdf"}) {
        const Outcome run =
            extract({QStringLiteral("--engine"), QLatin1String(engine), QStringLiteral("--markdown"), pdf});
        EXPECT_EQ(run.status, 0) << engine << run.err.toStdString();
        EXPECT_EQ(run.out.toStdString(), markdown.toStdString()) << engine;
    }
    QTemporaryDir dir;
    const Outcome files = extract({QStringLiteral("--markdown"), QStringLiteral("--output-dir"), dir.path(), pdf});
    EXPECT_EQ(files.status, 0) << files.err.toStdString();
    QFile written(dir.filePath(QStringLiteral("structured-document.md")));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll().toStdString(), markdown.toStdString());
}

TEST(QuilloryExtractTest, TimeoutEndsAFileThatGivesNoText)
{
    StallingProgramFolder folder;
    const Outcome run = extract({QStringLiteral("--engine"), QStringLiteral("xpdf"), QStringLiteral("--timeout"),
                                 QStringLiteral("1"), folder.stall(), fixturePath("corpus/pdfium/hello_world.pdf")},
                                QProcessEnvironment::systemEnvironment(), folder.program());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, QByteArray());
    EXPECT_EQ(run.err, "quillory-extract: " + folder.stall().toUtf8() + ": gave no text within 1 s\n");
    EXPECT_EQ(temporaryTextFiles(folder.dataFolder()), QStringList());

    // A limit that is not a whole number of seconds above 0 is a usage error.
    for (const char* limit : {"0", "-3", "x"}) {
        const Outcome bad = extract({QStringLiteral("--timeout"), QLatin1String(limit), folder.stall()});
        EXPECT_EQ(bad.status, 2) << limit;
    }
}

} // namespace
