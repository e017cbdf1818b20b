#include "platform/Exception.h"
#include "platform/FileSystem.h"
#include "platform/RegularFile.h"
#include "support/Fixtures.h"
#include "support/PdfTree.h"

#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

struct Outcome
{
    int status;
    QByteArray out;
    QByteArray err;
};

Outcome extract(const QStringList& arguments, const QString& workingFolder = {})
{
    QProcess process;
    process.setWorkingDirectory(workingFolder);
    process.start(QStringLiteral(QUILLORY_EXTRACT), arguments);
    EXPECT_TRUE(process.waitForFinished(60000));
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

QByteArray contentOf(const QString& path)
{
    try {
        return readRegularFile(path);
    } catch (const Exception&) {
        return "(missing)";
    }
}

// The text file of a PDF of the tree, as quillory-extract writes the PDF's fixture converted alone.
QByteArray aloneText(const QString& pdf)
{
    return extract({QStringLiteral("--ocr"), QStringLiteral("off"), fixturePath(PdfTree::fixtureOf(pdf))}).out;
}

QString textFileOf(const QString& pdf)
{
    return pdf.left(pdf.lastIndexOf(QLatin1Char('.'))) + QStringLiteral(".txt");
}

const QStringList kTreeRun{QStringLiteral("--recursive"), QStringLiteral("--keep-going"), QStringLiteral("--ocr"),
                           QStringLiteral("off"),         QStringLiteral("--output-dir"), QStringLiteral("out"),
                           QStringLiteral("--report"),    QStringLiteral("report.jsonl")};

// A folder given with --recursive: every PDF in it and its subfolders gets the text it has converted alone, below
// the output folder where the folder's path is kept; a file given after "--" with a leading dash too. The
// failures are told on standard error, the status says there were some, and the report has a line per file.
TEST(QuilloryExtractTextFilesTest, AFolderTreeBecomesATreeOfTextFiles)
{
    PdfTree tree;
    ASSERT_TRUE(tree.isValid());
    ASSERT_TRUE(QFile::copy(fixturePath("corpus/pdfium/hello_world.pdf"), tree.base() + QStringLiteral("/-lone.pdf")));
    const Outcome run =
        extract(kTreeRun + QStringList{QStringLiteral("papers"), QStringLiteral("--"), QStringLiteral("-lone.pdf")},
                tree.base());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, QByteArray());
    EXPECT_EQ(run.err,
              "quillory-extract: papers/damaged.pdf: File is not a PDF document or is corrupted.\n"
              "quillory-extract: papers/locked.pdf: Password required oder invalid password.\n");
    for (const QString& pdf : PdfTree::pdfFiles()) {
        const QString textFile = tree.base() + QStringLiteral("/out/papers/") + textFileOf(pdf);
        const QByteArray expected = PdfTree::failingFiles().contains(pdf) ? "(missing)" : aloneText(pdf);
        EXPECT_EQ(contentOf(textFile), expected) << qPrintable(pdf);
    }
    EXPECT_EQ(contentOf(tree.base() + QStringLiteral("/out/-lone.txt")), "Hello, world!\nGoodbye, world!");

    const QByteArray report = contentOf(tree.base() + QStringLiteral("/report.jsonl"));
    EXPECT_EQ(report.count('\n'), PdfTree::pdfFiles().size() + 1);
    for (const char* line :
         {"{\"source\":\"papers/2 report.pdf\",\"output\":\"out/papers/2 report.txt\",\"status\":\"converted\","
          "\"pages\":1,\"characters\":29,\"seconds\":",
          "{\"source\":\"papers/sub/b\\nline.pdf\",\"output\":\"out/papers/sub/b\\nline.txt\",\"status\":\"converted\"",
          "{\"source\":\"papers/sub/caf\\udce9.pdf\",\"output\":\"out/papers/sub/caf\\udce9.txt\",\"status\":"
          "\"converted\"",
          "{\"source\":\"papers/locked.pdf\",\"output\":null,\"status\":\"failed\",\"pages\":null,\"characters\":null,"
          "\"seconds\":null,\"error\":\"Password required oder invalid password\"}\n",
          "{\"source\":\"-lone.pdf\",\"output\":\"out/-lone.txt\",\"status\":\"converted\""}) {
        EXPECT_TRUE(report.contains(line)) << line << "\n" << report.constData();
    }
}

// A run stopped by a signal and started again with --skip-existing converts each file once: the report, to which
// both runs add their lines, has each file converted in one of them, and no file is left half written.
TEST(QuilloryExtractTextFilesTest, ARunStartedAgainDoesNoFileTwice)
{
    PdfTree tree;
    ASSERT_TRUE(tree.isValid());
    const QStringList arguments = kTreeRun
        + QStringList{QStringLiteral("--skip-existing"), QStringLiteral("--jobs"), QStringLiteral("1"),
                      QStringLiteral("papers")};
    const QString reportFile = tree.base() + QStringLiteral("/report.jsonl");
    QProcess first;
    first.setWorkingDirectory(tree.base());
    first.start(QStringLiteral(QUILLORY_EXTRACT), arguments);
    ASSERT_TRUE(first.waitForStarted());
    while (contentOf(reportFile).count('\n') < 3 && first.state() == QProcess::Running)
        first.waitForFinished(5);
    ::kill(pid_t(first.processId()), SIGTERM);
    ASSERT_TRUE(first.waitForFinished(60000));
    EXPECT_TRUE(first.exitCode() == 143 || first.exitCode() == 1) << first.exitCode();

    const Outcome second = extract(arguments, tree.base());
    EXPECT_EQ(second.status, 1);
    const QList<QByteArray> lines = contentOf(reportFile).split('\n');
    for (const QString& pdf : PdfTree::pdfFiles()) {
        // The name as the report's JSON writes it.
        const QString json = QString(pdf)
                                 .replace(QLatin1Char('\n'), QLatin1String("\\n"))
                                 .replace(QChar(0xDCE9), QLatin1String("\\udce9"));
        const QByteArray source = "{\"source\":\"papers/" + json.toUtf8() + '"';
        int converted = 0;
        for (const QByteArray& line : lines) {
            if (line.startsWith(source) && line.contains("\"status\":\"converted\""))
                ++converted;
        }
        EXPECT_EQ(converted, PdfTree::failingFiles().contains(pdf) ? 0 : 1) << qPrintable(pdf);
    }
    QDirIterator files(tree.base() + QStringLiteral("/out"), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext())
        EXPECT_FALSE(files.next().endsWith(QLatin1String(".part")));
}

// Without --keep-going the first failure ends the run: the files before it are written, none after it. A text
// file that would land outside the output folder is refused; --windows-text writes what Save as TXT writes.
TEST(QuilloryExtractTextFilesTest, FailuresRefusalsAndWindowsText)
{
    PdfTree tree;
    ASSERT_TRUE(tree.isValid());
    const QString papers = tree.root();
    const Outcome stopped =
        extract({QStringLiteral("--output-dir"), QStringLiteral("out"), QStringLiteral("2 report.pdf"),
                 QStringLiteral("damaged.pdf"), QStringLiteral("Annual.PDF")},
                papers);
    EXPECT_EQ(stopped.status, 1);
    EXPECT_EQ(stopped.err, "quillory-extract: damaged.pdf: File is not a PDF document or is corrupted.\n");
    EXPECT_EQ(contentOf(papers + QStringLiteral("/out/2 report.txt")), "Hello, world!\nGoodbye, world!");
    EXPECT_EQ(contentOf(papers + QStringLiteral("/out/Annual.txt")), "(missing)");

    const Outcome outside = extract(
        {QStringLiteral("--output-dir"), QStringLiteral("out"), QStringLiteral("../papers/2 report.pdf")}, papers);
    EXPECT_EQ(outside.status, 1);
    EXPECT_EQ(outside.err, "quillory-extract: ../papers/2 report.pdf: Its text file would land outside out.\n");

    const Outcome windows =
        extract({QStringLiteral("--windows-text"), QStringLiteral("--jobs"), QStringLiteral("2"),
                 QStringLiteral("--output-dir"), QStringLiteral("win"), QStringLiteral("2 report.pdf")},
                papers);
    EXPECT_EQ(windows.status, 0);
    EXPECT_EQ(contentOf(papers + QStringLiteral("/win/2 report.txt")), "\xEF\xBB\xBFHello, world!\r\nGoodbye, world!");
}

// The Xpdf engine's tools get a file whose name is not UTF-8 too, and give the text they give for its content.
TEST(QuilloryExtractTextFilesTest, TheXpdfEngineReadsEveryName)
{
    PdfTree tree;
    ASSERT_TRUE(tree.isValid());
    const QStringList xpdf{QStringLiteral("--engine"), QStringLiteral("xpdf"), QStringLiteral("--ocr"),
                           QStringLiteral("off")};
    // The folder's link back to "papers" brings in its damaged and protected files, which fail.
    extract(xpdf
                + QStringList{QStringLiteral("--recursive"), QStringLiteral("--keep-going"),
                              QStringLiteral("--output-dir"), QStringLiteral("out"), QStringLiteral("papers/sub")},
            tree.base());
    const QString latin1 = PdfTree::pdfFiles()[8];
    const QByteArray alone = extract(xpdf + QStringList{fixturePath(PdfTree::fixtureOf(latin1))}).out;
    EXPECT_TRUE(alone.contains("Potato"));
    EXPECT_EQ(contentOf(tree.base() + QStringLiteral("/out/papers/") + textFileOf(latin1)), alone);
}

TEST(QuilloryExtractTextFilesTest, UsageErrors)
{
    PdfTree tree;
    ASSERT_TRUE(tree.isValid());
    const struct
    {
        QStringList arguments;
        QByteArray message;
    } cases[] = {
        {{QStringLiteral("papers")}, "papers is a folder: --recursive converts the PDF files in it"},
        {{QStringLiteral("--output"), QStringLiteral("a.txt"), QStringLiteral("--output-dir"), QStringLiteral("out"),
          QStringLiteral("x.pdf")},
         "--output and --output-dir cannot go together"},
        {{QStringLiteral("--skip-existing"), QStringLiteral("x.pdf")}, "--skip-existing goes with --output-dir"},
        {{QStringLiteral("--report"), QStringLiteral("r"), QStringLiteral("x.pdf")}, "--report goes with --output-dir"},
        {{QStringLiteral("--jobs"), QStringLiteral("0"), QStringLiteral("x.pdf")},
         "--jobs needs a whole number above 0"},
        {{QStringLiteral("--output-dir"), QString(), QStringLiteral("x.pdf")}, "--output-dir needs a folder"},
    };
    for (const auto& c : cases) {
        const Outcome run = extract(c.arguments, tree.base());
        EXPECT_EQ(run.status, 2) << c.message.constData();
        EXPECT_TRUE(run.err.startsWith("quillory-extract: " + c.message + "\nUsage:")) << run.err.constData();
    }
}

} // namespace
