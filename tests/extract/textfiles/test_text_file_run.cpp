#include "core/TextDocument.h"
#include "extract/engines/PdfiumEngine.h"
#include "extract/textfiles/TextFileRun.h"
#include "platform/Exception.h"
#include "platform/FileSystem.h"
#include "platform/RegularFile.h"
#include "support/Fixtures.h"
#include "support/PdfTree.h"

#include <QDirIterator>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <vector>

namespace {

using Status = TextFileRun::Status;
using TextFilePlacement::ExistingFile;
using TextFilePlacement::Place;

struct Finished
{
    BatchConverter::Outcome outcome = BatchConverter::Outcome::Completed;
    std::vector<TextFileRun::FileResult> results;
    int total = 0;
    int notPdfFiles = 0;
};

BatchSetup setupWith(const char* workerProgram = QUILLORY_EXTRACT)
{
    BatchSetup setup;
    setup.workerProgram = QString::fromUtf8(workerProgram);
    setup.conversion.pdfiumLibrary = QStringLiteral(PDFIUM_LIBRARY);
    setup.failures = BatchSetup::Failures::SkipFile;
    return setup;
}

TextFileRun::Options inFolder(const QString& folder, ExistingFile existing = ExistingFile::Replace)
{
    TextFileRun::Options options;
    options.choices.place = Place::InFolder;
    options.choices.folder = folder;
    options.choices.existingFile = existing;
    return options;
}

// Runs to the end; `started` is called with the run as each file's text comes next.
Finished runTextFiles(const BatchSetup& setup, const TextFileRun::Options& options, const QStringList& sources,
                      const std::function<void(TextFileRun&, const QString& pdf)>& started = {})
{
    Finished finished;
    TextFileRun run(setup, options);
    QEventLoop loop;
    bool done = false;
    QObject::connect(&run, &TextFileRun::fileStarted, [&](const QString& pdf) {
        if (started)
            started(run, pdf);
    });
    QObject::connect(&run, &TextFileRun::fileFinished,
                     [&](const TextFileRun::FileResult& result) { finished.results.push_back(result); });
    QObject::connect(&run, &TextFileRun::finished, [&](BatchConverter::Outcome outcome) {
        finished.outcome = outcome;
        finished.total = run.total();
        finished.notPdfFiles = run.notPdfFiles();
        done = true;
        loop.quit();
    });
    run.start(sources);
    if (!done)
        loop.exec();
    return finished;
}

// The text file of a PDF converted alone: the text as it stands alone in the editor, as Linux or Windows text.
QByteArray aloneText(const QString& pdf, TextFileFormat format = TextFileFormat::Linux)
{
    TextDocument document;
    document.appendText(PdfiumEngine(QStringLiteral(PDFIUM_LIBRARY)).convert(pdf));
    if (format == TextFileFormat::Linux)
        return document.lines().toUtf8();
    return "\xEF\xBB\xBF" + QString(document.lines()).replace(QLatin1Char('\n'), QLatin1String("\r\n")).toUtf8();
}

QByteArray contentOf(const QString& path)
{
    try {
        return readRegularFile(path);
    } catch (const Exception&) {
        return "(missing)";
    }
}

// Files of a folder and its subfolders, the hidden ones too.
QStringList filesBelow(const QString& folder)
{
    QStringList files;
    QDirIterator entries(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (entries.hasNext())
        files << QDir(folder).relativeFilePath(entries.next());
    return files;
}

// Every PDF of a tree gets its text file below the folder, where the tree keeps its subfolders, with the text the
// PDF has when converted alone; the results come in the walk's order with the failures' reasons, and the files
// that are not PDF files are counted. Beside each PDF and as Windows text alike.
TEST(TextFileRunTest, EveryPdfGetsTheTextOfItsOwnConversion)
{
    PdfTree tree;
    ASSERT_TRUE(tree.isValid());
    QTemporaryDir out;
    BatchSetup setup = setupWith();
    setup.workers = 3;
    const Finished run = runTextFiles(setup, inFolder(out.path()), {tree.root()});
    EXPECT_EQ(run.outcome, BatchConverter::Outcome::Completed);
    EXPECT_EQ(run.total, PdfTree::pdfFiles().size());
    EXPECT_EQ(run.notPdfFiles, PdfTree::notPdfFiles());
    ASSERT_EQ(run.results.size(), size_t(PdfTree::pdfFiles().size()));
    for (size_t i = 0; i < run.results.size(); ++i) {
        const TextFileRun::FileResult& result = run.results[i];
        const QString name = PdfTree::pdfFiles()[int(i)];
        const QString pdf = tree.root() + QLatin1Char('/') + name;
        EXPECT_EQ(result.source, pdf);
        if (PdfTree::failingFiles().contains(name)) {
            EXPECT_EQ(result.status, Status::Failed) << qPrintable(name);
            EXPECT_FALSE(result.error.isEmpty()) << qPrintable(name);
            EXPECT_EQ(result.output, QString()) << qPrintable(name);
            continue;
        }
        const QString textFile = out.path() + QStringLiteral("/papers/") + TextFilePlacement::textFileName(name);
        EXPECT_EQ(result.status, Status::Converted) << qPrintable(name) << qPrintable(result.error);
        EXPECT_EQ(result.output, textFile);
        EXPECT_EQ(contentOf(textFile), aloneText(pdf)) << qPrintable(name);
        EXPECT_EQ(result.characters, QString::fromUtf8(aloneText(pdf)).toUcs4().size()) << qPrintable(name);
        EXPECT_GT(result.pages, 0) << qPrintable(name);
    }
    EXPECT_EQ(run.results[6].errorKind, WorkerProtocol::ErrorKind::PasswordNeeded);
    EXPECT_EQ(filesBelow(out.path()).filter(QStringLiteral(".part")), QStringList());

    TextFileRun::Options beside;
    beside.choices.format = TextFileFormat::Windows;
    const Finished besideRun = runTextFiles(setup, beside, {tree.root() + QStringLiteral("/sub/deeper")});
    const QString inner = tree.root() + QStringLiteral("/sub/deeper/inner");
    EXPECT_EQ(besideRun.results.size(), 1u);
    EXPECT_EQ(contentOf(inner + QStringLiteral(".txt")),
              aloneText(inner + QStringLiteral(".pdf"), TextFileFormat::Windows));
}

// A text file that is there is skipped without a conversion (the stand-in worker would crash on a file named
// "abort"), replaced, or kept beside the new one; a run started again with Skip does no file twice, and only the
// text files that are missing are made.
TEST(TextFileRunTest, ExistingTextFilesAreSkippedReplacedOrKept)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("abort.pdf"));
    const QString other = dir.filePath(QStringLiteral("other.pdf"));
    ASSERT_TRUE(QFile::copy(fixturePath("corpus/pdfium/hello_world.pdf"), pdf));
    ASSERT_TRUE(QFile::copy(fixturePath("made/scan-then-text.pdf"), other));
    const QString out = dir.filePath(QStringLiteral("out"));
    const QString text = out + QStringLiteral("/abort.txt");
    const QString otherText = out + QStringLiteral("/other.txt");

    const Finished first = runTextFiles(setupWith(), inFolder(out, ExistingFile::Skip), {pdf, other});
    ASSERT_EQ(first.results.size(), 2u);
    EXPECT_EQ(first.results[0].status, Status::Converted);
    EXPECT_EQ(first.results[1].status, Status::Converted);
    struct stat before = {};
    ASSERT_EQ(::stat(QFile::encodeName(text).constData(), &before), 0);

    ASSERT_TRUE(QFile::remove(otherText));
    const Finished again = runTextFiles(setupWith(STAND_IN_WORKER), inFolder(out, ExistingFile::Skip), {pdf, other});
    ASSERT_EQ(again.results.size(), 2u);
    EXPECT_EQ(again.results[0].status, Status::Skipped);
    EXPECT_EQ(again.results[0].output, text);
    EXPECT_EQ(again.results[1].status, Status::Converted);
    EXPECT_EQ(contentOf(otherText), aloneText(other));
    struct stat after = {};
    ASSERT_EQ(::stat(QFile::encodeName(text).constData(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);

    QFile old(otherText);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly | QIODevice::Truncate));
    old.write("old");
    old.close();
    const Finished replaced = runTextFiles(setupWith(), inFolder(out, ExistingFile::Replace), {other});
    EXPECT_EQ(replaced.results.at(0).status, Status::Converted);
    EXPECT_EQ(contentOf(otherText), aloneText(other));
    const Finished kept = runTextFiles(setupWith(), inFolder(out, ExistingFile::KeepBoth), {other, other});
    EXPECT_EQ(kept.results.at(0).output, out + QStringLiteral("/other (2).txt"));
    EXPECT_EQ(kept.results.at(1).output, out + QStringLiteral("/other (3).txt"));
    EXPECT_EQ(contentOf(out + QStringLiteral("/other (3).txt")), aloneText(other));
    EXPECT_EQ(contentOf(otherText), aloneText(other));
}

// Two PDFs of one run with the same text file, "a.PDF" beside "a.pdf" or two source folders of one name: the first
// one's text stays and the second fails, naming the text file, unless Keep Both gives it a name of its own.
TEST(TextFileRunTest, APdfDoesNotReplaceTheTextFileOfAnotherOfTheRun)
{
    QTemporaryDir dir;
    const QString hello = fixturePath("corpus/pdfium/hello_world.pdf");
    const QString scan = fixturePath("made/scan-then-text.pdf");
    for (const char* folder : {"same", "x/papers", "y/papers"})
        ASSERT_TRUE(QDir(dir.path()).mkpath(QLatin1String(folder)));
    ASSERT_TRUE(QFile::copy(hello, dir.filePath(QStringLiteral("same/a.PDF"))));
    ASSERT_TRUE(QFile::copy(scan, dir.filePath(QStringLiteral("same/a.pdf"))));
    ASSERT_TRUE(QFile::copy(hello, dir.filePath(QStringLiteral("x/papers/h.pdf"))));
    ASSERT_TRUE(QFile::copy(scan, dir.filePath(QStringLiteral("y/papers/h.pdf"))));
    const struct
    {
        QStringList sources;
        TextFileRun::Options options;
        QString textFile;
    } cases[] = {
        {{dir.filePath(QStringLiteral("same"))}, {}, dir.filePath(QStringLiteral("same/a.txt"))},
        {{dir.filePath(QStringLiteral("x/papers")), dir.filePath(QStringLiteral("y/papers"))},
         inFolder(dir.filePath(QStringLiteral("out"))),
         dir.filePath(QStringLiteral("out/papers/h.txt"))},
    };
    for (const auto& c : cases) {
        for (const ExistingFile existing : {ExistingFile::Replace, ExistingFile::Skip, ExistingFile::KeepBoth}) {
            QFile::remove(c.textFile);
            QFile::remove(TextFilePlacement::numberedPath(c.textFile, 2));
            TextFileRun::Options options = c.options;
            options.choices.existingFile = existing;
            const Finished run = runTextFiles(setupWith(), options, c.sources);
            const std::string what = c.textFile.toStdString() + " " + std::to_string(int(existing));
            ASSERT_EQ(run.results.size(), 2u) << what;
            EXPECT_EQ(run.results[0].status, Status::Converted) << what;
            EXPECT_EQ(contentOf(c.textFile), aloneText(hello)) << what;
            if (existing == ExistingFile::KeepBoth) {
                EXPECT_EQ(run.results[1].status, Status::Converted) << what;
                EXPECT_EQ(contentOf(TextFilePlacement::numberedPath(c.textFile, 2)), aloneText(scan)) << what;
                continue;
            }
            EXPECT_EQ(run.results[1].status, Status::Failed) << what;
            EXPECT_EQ(run.results[1].error,
                      QStringLiteral("Its text file %1 holds the text of another PDF of this run").arg(c.textFile))
                << what;
        }
    }
}

// A cancel in the middle leaves the text files written so far whole and nothing of the file in work; a failure
// ends the run the same way where failures end the batch, a text file that cannot be written included.
TEST(TextFileRunTest, AnEndInTheMiddleLeavesOnlyWholeFiles)
{
    QTemporaryDir dir;
    const QString hello = fixturePath("corpus/pdfium/hello_world.pdf");
    const QString stall = dir.filePath(QStringLiteral("stall.pdf"));
    ASSERT_TRUE(QFile::copy(fixturePath("corpus/qpdf/page-no-content.pdf"), stall));
    const QString out = dir.filePath(QStringLiteral("out"));
    BatchSetup setup = setupWith(STAND_IN_WORKER);
    setup.workers = 1;
    const Finished cancelled =
        runTextFiles(setup, inFolder(out), {hello, stall, hello}, [](TextFileRun& run, const QString& pdf) {
            if (pdf.endsWith(QLatin1String("stall.pdf")))
                QTimer::singleShot(500, &run, &TextFileRun::cancel);
        });
    EXPECT_EQ(cancelled.outcome, BatchConverter::Outcome::Cancelled);
    ASSERT_EQ(cancelled.results.size(), 1u);
    EXPECT_EQ(filesBelow(out), QStringList{QStringLiteral("hello_world.txt")});
    EXPECT_EQ(contentOf(out + QStringLiteral("/hello_world.txt")), aloneText(hello));

    BatchSetup endingSetup = setupWith();
    endingSetup.failures = BatchSetup::Failures::EndBatch;
    const QString damaged = fixturePath("made/truncated-before-pages.pdf");
    const QString scan = fixturePath("made/scan-then-text.pdf");
    QTemporaryDir blocked;
    // A file where the text file's folder would go.
    QFile(blocked.filePath(QStringLiteral("sub"))).open(QIODevice::WriteOnly);
    const struct
    {
        const char* what;
        QStringList sources;
        QString folder;
    } failures[] = {
        {"damaged", {hello, damaged, scan}, dir.filePath(QStringLiteral("damaged"))},
        {"not writable", {hello, scan}, blocked.filePath(QStringLiteral("sub/x"))},
    };
    for (const auto& c : failures) {
        const Finished failed = runTextFiles(endingSetup, inFolder(c.folder), c.sources);
        EXPECT_EQ(failed.outcome, BatchConverter::Outcome::Failed) << c.what;
        EXPECT_EQ(failed.results.back().status, Status::Failed) << c.what;
        EXPECT_EQ(contentOf(c.folder + QStringLiteral("/scan-then-text.txt")), "(missing)") << c.what;
    }
}

} // namespace
