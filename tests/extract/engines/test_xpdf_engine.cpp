#include "extract/engines/PdfLibrarySupport.h"
#include "extract/engines/XpdfEngine.h"
#include "extract/pdf/PasswordError.h"
#include "extract/tools/ConsoleLog.h"
#include "platform/OsError.h"
#include "support/Fixtures.h"
#include "support/StandIns.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cerrno>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>
#include <vector>

// Every test runs in a program folder of its own, in a temporary directory, with an "xpdf" tool folder and a
// data folder. The tool is the real pdftotext or a shell script written into the tool folder.

namespace {

const QString kClosing = QStringLiteral("Processing completed successfully.\n**********************************\n\n");

// The PDF library's part, recording which files fall back to it; no test here reads pictures by OCR.
class RecordingLibrary : public PdfLibrarySupport
{
public:
    QString libraryText(const QString& fileName, const QString& password) override
    {
        files.append(fileName);
        passwords.append(password);
        return QStringLiteral("fallback text");
    }
    std::vector<PagePictureOfText> picturesOfTextIn(const QString&, const QString&, const QList<int>&) override
    {
        return {};
    }
    GrayImage renderPicture(const PagePictureOfText&) override { return {}; }
    std::vector<PageAdditions> pageAdditionsIn(const QString&, const QString&) override { return {}; }
    QStringList files;
    QStringList passwords;
};

class XpdfEngineTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("xpdf")));
        ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("data folder")));
    }

    QString toolFolder() const { return root.filePath(QStringLiteral("xpdf")); }
    QString dataFolder() const { return root.filePath(QStringLiteral("data folder")) + QLatin1Char('/'); }
    // The text file of the last conversion, as the command line in the log names it: a name of its own in
    // the data folder.
    QString output() const
    {
        static const QRegularExpression commandEnd(
            QStringLiteral("\"([^\"\\n]*)\"\\nCommencing processing\\.\\.\\.\\n"));
        const QString name = commandEnd.match(log.text()).captured(1);
        const QRegularExpression expected(QRegularExpression::anchoredPattern(
            QRegularExpression::escape(dataFolder()) + QStringLiteral("temp-[A-Za-z0-9]{6}\\.txt")));
        EXPECT_TRUE(expected.match(name).hasMatch()) << qPrintable(log.text());
        return name;
    }

    // The first lines of the log for a conversion of `pdf`; options are what the log shows after the encoding.
    QString logStart(const QString& pdf, const QString& options = QString()) const
    {
        return QStringLiteral("pdftotext.exe -enc UTF-8%1 \"%2\" \"%3\"\nCommencing processing...\n")
            .arg(options, pdf, output());
    }

    // What the data folder holds.
    QStringList dataFolderEntries() const
    {
        QStringList entries =
            QDir(dataFolder())
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
        entries.sort();
        return entries;
    }

    void writeTool(const QByteArray& body)
    {
        ASSERT_TRUE(::writeTool(toolFolder(), QStringLiteral("pdftotext"), body + "\n"));
    }

    void linkRealTool()
    {
        const QString real = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        ASSERT_FALSE(real.isEmpty()) << "pdftotext (poppler-utils) is not installed";
        ASSERT_TRUE(QFile::link(real, toolFolder() + QStringLiteral("/pdftotext")));
    }

    QString convert(const QString& pdf, const QString& password = QString())
    {
        XpdfEngine engine(toolFolder(), dataFolder(), log, fallback);
        engine.setPassword(password);
        return engine.convert(pdf);
    }

    QTemporaryDir root;
    TextConsoleLog log;
    RecordingLibrary fallback;
};

TEST_F(XpdfEngineTest, RealToolGivesEveryLineWithCarriageReturnLineFeed)
{
    // The tool folder is empty, so the tool comes from PATH.
    const struct
    {
        const char* file;
        const char* text;
        const char* printed;
    } cases[] = {
        // The tool's complaints about the file reach the log.
        {"corpus/pdfium/hello_world.pdf", "Goodbye, world!\r\nHello, world!\r\n\r\n\f\r\n",
         "Syntax Error (533): Bad 'Length' attribute in stream\n"
         "Syntax Error (626): Missing 'endstream' or incorrect stream length\n"
         "Syntax Error: Unknown operator 'endstream'\n"},
        {"made/scan-then-text.pdf", "\fText after a scan\r\n\r\n\f\r\n", ""},
        {"corpus/qpdf/page-no-content.pdf", "Potato\r\n\r\n\f\fPotato\r\n\r\n\f\r\n", ""},
    };
    for (const auto& c : cases) {
        const QString pdf = fixturePath(c.file);
        log.clear();
        EXPECT_EQ(convert(pdf), c.text) << c.file;
        EXPECT_EQ(log.text(), logStart(pdf) + c.printed + kClosing);
        EXPECT_FALSE(QFileInfo::exists(output()));
    }
    EXPECT_TRUE(fallback.files.isEmpty());
}

TEST_F(XpdfEngineTest, RealToolWithoutTextLeavesTheFileToTheFallback)
{
    linkRealTool();
    const QString pdf = fixturePath("made/truncated-before-pages.pdf");
    EXPECT_EQ(convert(pdf), "fallback text");
    EXPECT_EQ(fallback.files, QStringList{pdf});
    EXPECT_TRUE(log.text().startsWith(logStart(pdf)));
    EXPECT_TRUE(log.text().endsWith(QStringLiteral("Couldn't read xref table\n") + kClosing)) << qPrintable(log.text());
}

// The tool gets the password as owner and user password, so that either opens the file; the log shows ***
// instead. A missing or wrong password is a PasswordError, not a file for the fallback, except a password
// the tool cannot pass on to an older encryption (not ASCII): the fallback gets it.
TEST_F(XpdfEngineTest, RealToolTakesThePasswordAndTheLogHidesIt)
{
    linkRealTool();
    const char* scanned = "test\r\n\r\nfile:///C|/Users/User/Desktop/1.txt";
    const char* goodbye = "Goodbye, world!\r\nHello, world!\r\n";
    const struct
    {
        const char* file;
        const char* password;
        const char* textStart; // null: the password error
        bool fallback;
    } cases[] = {
        {"corpus/pdfium/encrypted.pdf", "", nullptr, false},
        {"corpus/pdfium/encrypted.pdf", "123", nullptr, false},
        {"corpus/pdfium/encrypted.pdf", "1234", scanned, false},
        {"corpus/pdfium/encrypted.pdf", "5678", scanned, false},
        {"corpus/pdfium/encrypted_hello_world_r6.pdf", "hôtel", goodbye, false},
        {"corpus/pdfium/encrypted_hello_world_r2.pdf", "hôtel", "fallback text", true},
        {"corpus/pdfium/hello_world.pdf", "1234", goodbye, false},
        // A file with an empty user password opens without one.
        {"corpus/pdfjs/empty_protected.pdf", "", "\f", false},
    };
    for (const auto& c : cases) {
        log.clear();
        fallback.files.clear();
        fallback.passwords.clear();
        const QString pdf = fixturePath(c.file);
        const QString password = QString::fromUtf8(c.password);
        if (!c.textStart) {
            EXPECT_THROW(convert(pdf, password), PasswordError) << c.file << ' ' << c.password;
            EXPECT_TRUE(log.text().endsWith(QStringLiteral("Incorrect password\n") + kClosing))
                << qPrintable(log.text());
        } else {
            EXPECT_TRUE(convert(pdf, password).startsWith(QString::fromUtf8(c.textStart)))
                << c.file << ' ' << c.password;
        }
        EXPECT_EQ(fallback.files, c.fallback ? QStringList{pdf} : QStringList()) << c.file << ' ' << c.password;
        EXPECT_EQ(fallback.passwords, c.fallback ? QStringList{password} : QStringList());
        const QString options = password.isEmpty() ? QString() : QStringLiteral(" -opw *** -upw ***");
        EXPECT_TRUE(log.text().startsWith(logStart(pdf, options))) << qPrintable(log.text());
        if (!password.isEmpty()) {
            EXPECT_FALSE(log.text().contains(password)) << qPrintable(log.text());
        }
    }
}

TEST_F(XpdfEngineTest, ReadsWhateverTextTheToolLeaves)
{
    const struct
    {
        const char* name;
        const char* tool;
        const char* text;
        const char* printed; // what the log shows between its opening and closing lines
    } cases[] = {
        {"empty text", R"(: > "$4")", "", ""},
        {"every line break", R"(printf 'one\r\ntwo\rthree\n\nfour' > "$4")", "one\r\ntwo\r\nthree\r\n\r\nfour\r\n", ""},
        {"UTF-8 mark", R"(printf '\357\273\277Z\303\274rich\n' > "$4")", "Zürich\r\n", ""},
        {"UTF-16 LE mark", R"(printf '\377\376\251\003\n\000x\000' > "$4")", "Ω\r\nx\r\n", ""},
        {"not UTF-8, so Windows-1252", R"(printf '\223quoted\224 caf\351\n' > "$4")", "“quoted” café\r\n", ""},
        // A tool stopped in the middle of a character leaves a file that is not UTF-8; every byte of it stays.
        {"UTF-8 cut off at the end, so Windows-1252", R"(printf 'caf\303\251 caf\303' > "$4")", "cafÃ© cafÃ\r\n", ""},
        {"failing exit code", R"(printf 'partial\n' > "$4"; echo 'Error: damaged'; exit 3)", "partial\r\n",
         "Error: damaged\n"},
        {"crash", R"(echo 'before the crash'; printf kept > "$4"; kill -SEGV $$)", "kept\r\n", "before the crash\n"},
        {"standard error too", R"(echo out; echo err >&2; echo out again; printf x > "$4")", "x\r\n",
         "out\nerr\nout again\n"},
        // The closing lines start on a line of their own.
        {"output without a final break", R"(printf 'no break'; printf x > "$4")", "x\r\n", "no break\n"},
        // One write of 260 bytes is read as a chunk of 255 and one of 5; the NUL hides the rest of the first.
        {"NUL in a chunk",
         R"(p=$(mktemp); { printf 'A\000'; printf '%253s' '' | tr ' ' x; printf 'tail\n'; } > "$p")"
         "\n"
         R"(cat "$p"; rm "$p"; printf x > "$4")",
         "x\r\n", "Atail\n"},
    };
    const QString pdf = fixturePath("corpus/pdfium/hello_world.pdf");
    for (const auto& c : cases) {
        writeTool(c.tool);
        log.clear();
        EXPECT_EQ(convert(pdf), QString::fromUtf8(c.text)) << c.name;
        EXPECT_EQ(log.text(), logStart(pdf) + c.printed + kClosing) << c.name;
        EXPECT_FALSE(QFileInfo::exists(output())) << c.name;
    }
    EXPECT_TRUE(fallback.files.isEmpty());
}

TEST_F(XpdfEngineTest, FileWithoutTextGoesToTheFallback)
{
    const struct
    {
        const char* name;
        std::function<void(XpdfEngineTest&)> setUp;
    } cases[] = {
        {"tool writes nothing", [](XpdfEngineTest& t) { t.writeTool("exit 0"); }},
        {"tool fails before writing", [](XpdfEngineTest& t) { t.writeTool("exit 1"); }},
        {"tool removes the file", [](XpdfEngineTest& t) { t.writeTool(R"(rm "$4")"); }},
        {"tool found nowhere",
         [](XpdfEngineTest& t) {
             t.writeTool("printf x > \"$4\"");
             ASSERT_TRUE(QFile::setPermissions(t.toolFolder() + QStringLiteral("/pdftotext"),
                                               QFile::ReadOwner | QFile::WriteOwner));
             // A file that may not be run is no tool, and PATH has none either.
             qputenv("PATH", t.toolFolder().toLocal8Bit());
         }},
        // pdftotext is on PATH, but without its working folder the tool is not started.
        {"no tool folder", [](XpdfEngineTest& t) { ASSERT_TRUE(QDir(t.toolFolder()).removeRecursively()); }},
    };
    const QByteArray path = qgetenv("PATH");
    const QString pdf = fixturePath("corpus/pdfium/hello_world.pdf");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.setUp(*this);
        // A text left under the name every conversion once shared is never taken for this file's text.
        {
            QFile stale(dataFolder() + QStringLiteral("temp.txt"));
            ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
            stale.write("stale text\n");
        }
        fallback.files.clear();
        log.clear();
        EXPECT_EQ(convert(pdf), "fallback text");
        qputenv("PATH", path);
        EXPECT_EQ(fallback.files, QStringList{pdf});
        EXPECT_EQ(log.text(), logStart(pdf) + kClosing);
        EXPECT_EQ(dataFolderEntries(), QStringList{"temp.txt"});
    }
}

// Without a data folder to make the text file in, the tool is not run: the file goes to the fallback.
TEST_F(XpdfEngineTest, NoPlaceForTheTextFileGoesToTheFallback)
{
    writeTool(R"(printf x > "$4")");
    ASSERT_TRUE(QDir(dataFolder()).removeRecursively());
    const QString pdf = fixturePath("corpus/pdfium/hello_world.pdf");
    EXPECT_EQ(convert(pdf), "fallback text");
    EXPECT_EQ(fallback.files, QStringList{pdf});
    EXPECT_EQ(log.text(), QString());
    EXPECT_FALSE(QFileInfo::exists(dataFolder()));
}

// The text of a document is the user's alone while it lies in the data folder, whatever the umask: the tool
// prints the name, mode and size of the file it finds, empty and made before it runs, and gives the mode of
// the file it wrote as the text.
TEST_F(XpdfEngineTest, TheTextFileIsForTheUserAlone)
{
    const mode_t oldMask = ::umask(0);
    writeTool(R"(stat -c '%n %a %s' "$4"; printf x > "$4"; m=$(stat -c %a "$4"); printf '%s' "$m" > "$4")");
    const QString pdf = fixturePath("corpus/pdfium/hello_world.pdf");
    const QString text = convert(pdf);
    ::umask(oldMask);
    EXPECT_EQ(text, "600\r\n");
    EXPECT_EQ(log.text(), logStart(pdf) + output() + QStringLiteral(" 600 0\n") + kClosing);
    EXPECT_FALSE(QFileInfo::exists(output()));
}

TEST_F(XpdfEngineTest, FileNamesReachTheToolAsTheyAre)
{
    linkRealTool();
    const QStringList names = {
        "with blanks.pdf", "double \"quotes\".pdf", "single 'quotes'.pdf",     "$(touch x).pdf",  "`touch y`.pdf",
        "a; touch z.pdf",  "line\nbreak.pdf",       "Ünïcödé ğüşıöç 日本.pdf", "-enc Latin1.pdf",
    };
    const QString pdfFolder = root.filePath(QStringLiteral("pdfs"));
    ASSERT_TRUE(QDir().mkpath(pdfFolder));
    for (const QString& name : names) {
        const QString pdf = pdfFolder + QLatin1Char('/') + name;
        ASSERT_TRUE(QFile::copy(fixturePath("made/scan-then-text.pdf"), pdf)) << qPrintable(name);
        log.clear();
        EXPECT_EQ(convert(pdf), "\fText after a scan\r\n\r\n\f\r\n") << qPrintable(name);
        EXPECT_EQ(log.text(), logStart(pdf) + kClosing);
    }
    // Nothing but the files the test made: no shell ran any part of a name.
    const auto listing = [](const QString& folder) {
        QStringList entries =
            QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
        entries.sort();
        return entries;
    };
    QStringList sortedNames = names;
    sortedNames.sort();
    EXPECT_EQ(listing(pdfFolder), sortedNames);
    EXPECT_EQ(listing(toolFolder()), QStringList{"pdftotext"});
    EXPECT_EQ(listing(dataFolder()), QStringList{});
    EXPECT_EQ(listing(root.path()), (QStringList{"data folder", "pdfs", "xpdf"}));
    EXPECT_TRUE(fallback.files.isEmpty());
}

// The tool runs in its own folder: a name relative to the current folder, one that starts like an option too,
// still reaches it as that file.
TEST_F(XpdfEngineTest, RelativeNamesAreFilesOfTheCurrentFolder)
{
    linkRealTool();
    const QString pdfFolder = root.filePath(QStringLiteral("pdfs"));
    ASSERT_TRUE(QDir().mkpath(pdfFolder));
    const QString name = QStringLiteral("-enc Latin1.pdf");
    ASSERT_TRUE(QFile::copy(fixturePath("made/scan-then-text.pdf"), pdfFolder + QLatin1Char('/') + name));
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(pdfFolder));
    const QString text = convert(name);
    QDir::setCurrent(previous);
    EXPECT_EQ(text, "\fText after a scan\r\n\r\n\f\r\n");
    EXPECT_EQ(log.text(), logStart(pdfFolder + QLatin1Char('/') + name) + kClosing);
    EXPECT_TRUE(fallback.files.isEmpty());
}

TEST_F(XpdfEngineTest, TextThatCannotBeReadIsAnErrorAndTheFileGoes)
{
    // Tests run as root, where permission bits do not stop reading; a folder in the text file's place does.
    const struct
    {
        const char* name;
        const char* tool;
    } cases[] = {
        {"a folder", R"(rm "$4"; mkdir "$4")"},
        // The link goes, the tool folder it points to stays.
        {"a link to a folder", R"(rm "$4"; ln -s "$PWD" "$4")"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeTool(c.tool);
        log.clear();
        try {
            convert(fixturePath("corpus/pdfium/hello_world.pdf"));
            ADD_FAILURE() << "no error";
        } catch (const OsError& error) {
            EXPECT_EQ(error.code(), EISDIR);
            EXPECT_EQ(error.message(), osErrorMessage(EISDIR));
        }
        EXPECT_FALSE(QFileInfo(output()).exists() || QFileInfo(output()).isSymLink());
        EXPECT_EQ(dataFolderEntries(), QStringList{});
        EXPECT_TRUE(QFileInfo(toolFolder() + QStringLiteral("/pdftotext")).isExecutable());
    }
    EXPECT_TRUE(fallback.files.isEmpty());
}

// What the tool prints reaches the log up to its last 64 KiB; "yes" prints "line" and a line feed again and
// again, cut after the number of bytes given.
TEST_F(XpdfEngineTest, TheLogKeepsTheEndOfALongOutput)
{
    const qsizetype limit = 64 * 1024;
    const QString pdf = fixturePath("corpus/pdfium/hello_world.pdf");
    for (const qsizetype size : {limit - 1, limit, limit + 1, qsizetype(1000003)}) {
        SCOPED_TRACE(size);
        writeTool(QStringLiteral(R"(yes line | head -c %1; printf x > "$4")").arg(size).toUtf8());
        log.clear();
        EXPECT_EQ(convert(pdf), "x\r\n");
        QString printed = QStringLiteral("line\n").repeated(size / 5 + 1).left(size).right(limit);
        if (!printed.endsWith(QLatin1Char('\n')))
            printed += QLatin1Char('\n');
        EXPECT_EQ(log.text(), logStart(pdf) + printed + kClosing);
    }
}

// Conversions at the same time in the same data folder, as two windows or a batch of scripts run them, each
// get the text of their own file from the real tool.
TEST_F(XpdfEngineTest, ConversionsAtTheSameTimeGetTheirOwnText)
{
    const struct
    {
        const char* file;
        const char* text;
    } files[] = {
        {"made/scan-then-text.pdf", "\fText after a scan\r\n\r\n\f\r\n"},
        {"corpus/qpdf/page-no-content.pdf", "Potato\r\n\r\n\f\fPotato\r\n\r\n\f\r\n"},
        {"made/hyphenated-lines.pdf", nullptr},
    };
    linkRealTool();
    const int rounds = 10;
    std::vector<QStringList> texts(std::size(files));
    std::vector<std::thread> threads;
    for (size_t i = 0; i < std::size(files); ++i) {
        threads.emplace_back([this, &texts, pdf = fixturePath(files[i].file), i] {
            TextConsoleLog threadLog;
            RecordingLibrary threadFallback;
            XpdfEngine engine(toolFolder(), dataFolder(), threadLog, threadFallback);
            for (int round = 0; round < rounds; ++round) {
                try {
                    texts[i].append(engine.convert(pdf));
                } catch (const Exception& error) {
                    texts[i].append(error.message());
                }
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    // The text of a file converted alone.
    QString hyphenated = convert(fixturePath(files[2].file));
    ASSERT_TRUE(hyphenated.contains(QStringLiteral("user-level")));
    for (size_t i = 0; i < std::size(files); ++i) {
        const QString expected = files[i].text ? QString::fromUtf8(files[i].text) : hyphenated;
        EXPECT_EQ(texts[i], QStringList(rounds, expected)) << files[i].file;
    }
    EXPECT_EQ(dataFolderEntries(), QStringList{});
    EXPECT_TRUE(fallback.files.isEmpty());
}

} // namespace
