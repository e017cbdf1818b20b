#include "support/Fixtures.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <memory>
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
    EXPECT_EQ(extract({QStringLiteral("--ocr"), QStringLiteral("off"), scanned}).out, textLayer + "\r\r");
    const QByteArray read = extract({scanned}).out;
    EXPECT_TRUE(read.contains("\r\n\r\n" + textLayer + "\r\n\r\n")) << read.constData();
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

} // namespace
