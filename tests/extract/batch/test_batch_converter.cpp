#include "core/TextDocument.h"
#include "extract/analysis/PageLines.h"
#include "extract/batch/BatchConverter.h"
#include "extract/engines/PdfiumEngine.h"
#include "support/Fixtures.h"
#include "support/StandIns.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

namespace {

// What a batch reported, signal by signal.
struct BatchRun
{
    BatchConverter::Outcome outcome = BatchConverter::Outcome::Completed;
    QList<int> indexes;
    TextDocument document;
    // Each converted file's text and facts.
    QStringList texts;
    QList<BatchConverter::FileFacts> facts;
    // The names of the files announced as each one's text came next.
    QStringList started;
    QString error;
    WorkerProtocol::ErrorKind errorKind = WorkerProtocol::ErrorKind::Failure;
    // Each failure as its file's index, its kind and its message.
    QStringList failures;
    // The OCR progress as "page/pages", and the pages left unread with OCR off.
    QStringList ocrProgress;
    int skippedPages = 0;
    // The console log of the Xpdf engine.
    QString log;
    // Signals that came after finished(), which must be none.
    int lateSignals = 0;
};

// Keeps the event loop running for a while, as a modal box or dialog does.
void runModalLoop(int milliseconds)
{
    QEventLoop nested;
    QTimer::singleShot(milliseconds, &nested, &QEventLoop::quit);
    nested.exec();
}

BatchSetup setupWith(const char* workerProgram = QUILLORY_EXTRACT)
{
    BatchSetup setup;
    setup.workerProgram = QString::fromUtf8(workerProgram);
    setup.conversion.pdfiumLibrary = QStringLiteral(PDFIUM_LIBRARY);
    return setup;
}

// Runs a batch to its end; `converted` is called with the batch after each file's text. With modalMs, every
// receiver keeps the event loop running that long before it returns (finished() ten times as long), as a
// window that opens a box on any signal would.
BatchRun runBatch(const BatchSetup& setup, const QStringList& files,
                  const std::function<void(BatchConverter&, int index)>& converted = {}, int modalMs = 0,
                  BatchConverter::FileList list = BatchConverter::FileList::Complete)
{
    BatchRun run;
    BatchConverter batch(setup);
    QEventLoop loop;
    bool done = false;
    const auto received = [&] {
        if (done)
            ++run.lateSignals;
        if (modalMs > 0)
            runModalLoop(modalMs);
    };
    QObject::connect(&batch, &BatchConverter::fileStarted, [&](int, int, const QString& name) {
        run.started << name;
        received();
    });
    QObject::connect(&batch, &BatchConverter::pageProgress, [&] { received(); });
    QObject::connect(&batch, &BatchConverter::logAppended, [&](const QString& text) {
        run.log += text;
        received();
    });
    QObject::connect(&batch, &BatchConverter::ocrProgress, [&](int page, int pages) {
        run.ocrProgress << QStringLiteral("%1/%2").arg(page).arg(pages);
        received();
    });
    QObject::connect(&batch, &BatchConverter::fileConverted,
                     [&](int index, const QString& text, const BatchConverter::FileFacts& facts) {
                         run.indexes << index;
                         run.document.appendText(text);
                         run.texts << text;
                         run.facts << facts;
                         if (converted)
                             converted(batch, index);
                         received();
                     });
    QObject::connect(&batch, &BatchConverter::fileFailed,
                     [&](int index, const QString& message, WorkerProtocol::ErrorKind kind) {
                         run.failures << QStringLiteral("%1 %2 %3").arg(index).arg(int(kind)).arg(message);
                         received();
                     });
    QObject::connect(&batch, &BatchConverter::finished, [&](BatchConverter::Outcome outcome) {
        received();
        run.outcome = outcome;
        run.error = batch.errorMessage();
        run.errorKind = batch.errorKind();
        run.skippedPages = batch.skippedPages();
        done = true;
        if (modalMs > 0)
            runModalLoop(10 * modalMs);
        loop.quit();
    });
    batch.start(files, list);
    if (!done)
        loop.exec();
    // Whatever the workers still had to say arrives now, and must not reach the receivers.
    runModalLoop(10 * modalMs);
    return run;
}

QString sequentialText(const QStringList& files)
{
    PdfiumEngine engine(QStringLiteral(PDFIUM_LIBRARY));
    TextDocument document;
    for (const QString& file : files)
        document.appendText(engine.convert(file));
    return document.text();
}

// Waits, with the events flowing, until the condition holds; gives up after a minute.
template <typename Condition> bool waitFor(Condition condition)
{
    const QDeadlineTimer deadline(60000);
    while (!condition() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(10);
    }
    return condition();
}

// Copies a fixture under another name into the folder.
QString copyAs(const QTemporaryDir& dir, const char* fixture, const char* name)
{
    const QString path = dir.filePath(QLatin1String(name));
    QFile::copy(fixturePath(fixture), path);
    return path;
}

const QString kHello = QStringLiteral("Hello, world!\r\nGoodbye, world!");

// The ways a batch is spread over workers: one worker, several, and files split into pages across them.
struct Layout
{
    const char* what;
    int workers;
    qint64 splitFileSize;
};
const Layout kLayouts[] = {{"one worker", 1, 0}, {"three workers", 3, 0}, {"three workers, split by pages", 3, 1}};

BatchSetup setupWith(const Layout& layout)
{
    BatchSetup setup = setupWith();
    setup.workers = layout.workers;
    setup.splitFileSize = layout.splitFileSize;
    setup.fewestRangePages = 1;
    return setup;
}

// A user who answers the password questions with `answers` in turn and gives up after them; each question
// goes to `questions` as the file's name, with " again" after a wrong password.
std::function<std::optional<QString>(const QString&, bool)>
answering(const std::vector<std::optional<QString>>& answers, QStringList& questions)
{
    auto answered = std::make_shared<size_t>(0);
    return [&answers, &questions, answered](const QString& fileName, bool wasWrong) -> std::optional<QString> {
        questions << QFileInfo(fileName).fileName() + (wasWrong ? QStringLiteral(" again") : QString());
        return *answered < answers.size() ? answers[(*answered)++] : std::nullopt;
    };
}

TEST(BatchConverterTest, FilesConvertedInParallelComeOutInOrder)
{
    const QStringList files = {
        fixturePath("corpus/pdfminer/font-size-test.pdf"),
        fixturePath("corpus/pdfium/hello_world.pdf"),
        fixturePath("made/scan-then-text.pdf"),
        fixturePath("corpus/qpdf/page-no-content.pdf"),
        fixturePath("made/hyphenated-lines.pdf"),
        fixturePath("corpus/pdfium/hello_world.pdf"),
        fixturePath("corpus/pdfjs/two_paragraphs.pdf"),
    };
    const QString expected = sequentialText(files);
    for (const Layout& c : kLayouts) {
        const BatchSetup setup = setupWith(c);
        const BatchRun run = runBatch(setup, files);
        EXPECT_EQ(run.outcome, BatchConverter::Outcome::Completed) << c.what << ' ' << run.error.toStdString();
        EXPECT_EQ(run.indexes, QList<int>({0, 1, 2, 3, 4, 5, 6})) << c.what;
        EXPECT_EQ(run.document.text(), expected) << c.what;
        EXPECT_EQ(run.started, files) << c.what;
    }
}

// The text of a file split into page ranges is byte for byte that of the whole file, hyphens joined or not;
// R's manuals, where installed, are the large case.
TEST(BatchConverterTest, SplitFilesGiveTheTextOfTheWholeFile)
{
    QStringList files = {fixturePath("made/hyphenated-lines.pdf"), fixturePath("corpus/qpdf/page-no-content.pdf")};
    for (const char* manual : {"/usr/share/R/doc/manual/R-exts.pdf", "/usr/share/R/doc/manual/R-intro.pdf"}) {
        if (QFile::exists(QLatin1String(manual)))
            files << QLatin1String(manual);
    }
    for (const bool join : {false, true}) {
        BatchSetup setup = setupWith();
        setup.joinHyphenatedWords = join;
        setup.workers = 1;
        const BatchRun whole = runBatch(setup, files);
        setup.workers = 3;
        setup.splitFileSize = 1;
        setup.fewestRangePages = 1;
        const BatchRun split = runBatch(setup, files);
        ASSERT_EQ(whole.outcome, BatchConverter::Outcome::Completed);
        ASSERT_EQ(split.outcome, BatchConverter::Outcome::Completed);
        EXPECT_TRUE(whole.document.text() == split.document.text()) << "join " << join;
    }
}

// Each file's facts tell how its engine's text parts its pages, so that its lines find their pages: PDFium's
// text, whole or in ranges, and pdftotext's, or the PDF library's when the tool leaves no text.
TEST(BatchConverterTest, FilesTellThePageBreakOfTheirEnginesText)
{
    using PageBreak = RunningHeads::PageBreak;
    QTemporaryDir dir;
    const QString silentTools = dir.filePath(QStringLiteral("silent"));
    ASSERT_TRUE(QDir().mkpath(silentTools) && writeTool(silentTools, QStringLiteral("pdftotext"), "exit 0\n"));
    const struct
    {
        const char* what;
        PdfEngine engine;
        QString toolFolder;
        qint64 splitFileSize;
        PageBreak pageBreak;
    } cases[] = {
        {"pdfium", PdfEngine::Pdfium, QString(), 0, PageBreak::DoubleCarriageReturn},
        {"pdfium in ranges", PdfEngine::Pdfium, QString(), 1, PageBreak::DoubleCarriageReturn},
        {"pdftotext", PdfEngine::Xpdf, dir.path(), 0, PageBreak::FormFeed},
        {"no text from pdftotext", PdfEngine::Xpdf, silentTools, 0, PageBreak::FormFeed},
    };
    // Its second page has no text.
    const QString file = fixturePath("corpus/qpdf/page-no-content.pdf");
    for (const auto& c : cases) {
        BatchSetup setup = setupWith();
        setup.workers = 2;
        setup.splitFileSize = c.splitFileSize;
        setup.fewestRangePages = 1;
        setup.conversion.engine = c.engine;
        setup.conversion.toolFolder = c.toolFolder;
        setup.conversion.dataFolder = dir.path() + QLatin1Char('/');
        const BatchRun run = runBatch(setup, {file});
        ASSERT_EQ(run.outcome, BatchConverter::Outcome::Completed) << c.what << ' ' << run.error.toStdString();
        ASSERT_EQ(run.facts.size(), 1) << c.what;
        EXPECT_EQ(run.facts[0].pageBreak, c.pageBreak) << c.what;
        const QString& text = run.texts[0];
        const std::vector<int> pages =
            PageLines::pageOfEachLineOfFile(text, run.facts[0].pageBreak, run.facts[0].leadingEmptyPages);
        QList<int> potatoPages;
        // The lines as the editor has them: CR LF, CR and LF each end one.
        const QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
        for (qsizetype i = 0; i < lines.size() && i < qsizetype(pages.size()); ++i) {
            if (lines[i].contains(QLatin1String("Potato")))
                potatoPages << pages[size_t(i)];
        }
        EXPECT_EQ(potatoPages, QList<int>({1, 3})) << c.what << ' ' << text.toStdString();
    }
}

// A batch with an open list of files waits for more after its last one, and ends only once the list is closed.
TEST(BatchConverterTest, AnOpenFileListWaitsForMoreFiles)
{
    const QString hello = fixturePath("corpus/pdfium/hello_world.pdf");
    const QString scan = fixturePath("made/scan-then-text.pdf");
    bool closed = false;
    const BatchRun run = runBatch(
        setupWith(), {hello},
        [&](BatchConverter& batch, int index) {
            if (index == 0)
                QTimer::singleShot(300, &batch, [&batch, scan] { batch.addFiles({scan}); });
            else
                QTimer::singleShot(300, &batch, [&batch, &closed] {
                    closed = true;
                    batch.closeFileList();
                });
        },
        0, BatchConverter::FileList::Open);
    EXPECT_TRUE(closed);
    EXPECT_EQ(run.outcome, BatchConverter::Outcome::Completed);
    EXPECT_EQ(run.indexes, QList<int>({0, 1}));
    EXPECT_EQ(run.document.text(), kHello + "\r\n\r\nText after a scan");
}

TEST(BatchConverterTest, FilesAddedDuringTheBatchJoinItsEnd)
{
    const QString hello = fixturePath("corpus/pdfium/hello_world.pdf");
    const QString scan = fixturePath("made/scan-then-text.pdf");
    BatchSetup setup = setupWith();
    setup.workers = 2;
    const BatchRun run = runBatch(setup, {hello, scan}, [&](BatchConverter& batch, int index) {
        if (index == 0)
            batch.addFiles({hello});
    });
    EXPECT_EQ(run.outcome, BatchConverter::Outcome::Completed);
    EXPECT_EQ(run.indexes, QList<int>({0, 1, 2}));
    EXPECT_EQ(run.document.text(), kHello + "\r\n\r\nText after a scan\r\n\r\n" + kHello);
}

// An error ends the batch at its file, as if the files had gone one by one: the text before it comes, none
// after it, and the status names the failed file. The workers may have started later files already. Where
// failures skip their file, the same error is reported in its turn and the batch goes on.
TEST(BatchConverterTest, AnErrorEndsTheBatchAndKeepsEarlierText)
{
    QTemporaryDir dir;
    const struct
    {
        const char* what;
        QString failing;
        QString message;
        WorkerProtocol::ErrorKind kind;
    } cases[] = {
        {"protected", fixturePath("corpus/pdfium/encrypted.pdf"), "Password required oder invalid password",
         WorkerProtocol::ErrorKind::PasswordNeeded},
        {"missing", dir.filePath(QStringLiteral("missing.pdf")), "System Error.  Code: 2.\r\nNo such file or directory",
         WorkerProtocol::ErrorKind::Failure},
        {"damaged", fixturePath("made/truncated-before-pages.pdf"), "File is not a PDF document or is corrupted",
         WorkerProtocol::ErrorKind::Failure},
        {"page tree in a loop", fixturePath("made/page-tree-loop.pdf"), "Page does not exist or data error",
         WorkerProtocol::ErrorKind::Failure},
    };
    for (const auto& c : cases) {
        const QStringList files{fixturePath("corpus/pdfium/hello_world.pdf"), c.failing,
                                fixturePath("made/scan-then-text.pdf"), fixturePath("made/scan-then-text.pdf")};
        BatchSetup setup = setupWith();
        setup.workers = 3;
        const QString failure = QStringLiteral("1 %1 %2").arg(int(c.kind)).arg(c.message);
        const BatchRun run = runBatch(setup, files);
        EXPECT_EQ(run.outcome, BatchConverter::Outcome::Failed) << c.what;
        EXPECT_EQ(run.error, c.message) << c.what;
        EXPECT_EQ(run.errorKind, c.kind) << c.what;
        EXPECT_EQ(run.failures, QStringList{failure}) << c.what;
        EXPECT_EQ(run.document.text(), kHello) << c.what;
        EXPECT_EQ(run.started.last(), c.failing) << c.what;

        // Where failures skip their file, the batch goes on after it.
        setup.failures = BatchSetup::Failures::SkipFile;
        const BatchRun goingOn = runBatch(setup, files);
        EXPECT_EQ(goingOn.outcome, BatchConverter::Outcome::Completed) << c.what;
        EXPECT_EQ(goingOn.failures, QStringList{failure}) << c.what;
        EXPECT_EQ(goingOn.indexes, QList<int>({0, 2, 3})) << c.what;
        EXPECT_EQ(goingOn.document.text(), kHello + "\r\n\r\nText after a scan\r\n\r\nText after a scan") << c.what;
    }
}

// A receiver may keep the event loop running on any signal, as the window does with its error box or the
// password dialog: while it runs, workers end and others answer. Nothing the batch owns may be freed or reused
// under it, and after finished() nothing more is reported. The case that matters is a first file that fails
// with more files behind it, whose workers end while the box is open.
TEST(BatchConverterTest, ReceiversMayRunTheEventLoopOnAnySignal)
{
    QTemporaryDir dir;
    const QString hello = fixturePath("corpus/pdfium/hello_world.pdf");
    const QString scan = fixturePath("made/scan-then-text.pdf");
    const struct
    {
        const char* what;
        QString first;
        bool cancel;
        BatchConverter::Outcome outcome;
    } cases[] = {
        {"missing", dir.filePath(QStringLiteral("missing.pdf")), false, BatchConverter::Outcome::Failed},
        {"damaged", fixturePath("made/truncated-before-pages.pdf"), false, BatchConverter::Outcome::Failed},
        {"protected, the password dialog cancelled", fixturePath("corpus/pdfium/encrypted.pdf"), false,
         BatchConverter::Outcome::Failed},
        {"cancelled", hello, true, BatchConverter::Outcome::Cancelled},
    };
    for (const Layout& layout : kLayouts) {
        for (const auto& c : cases) {
            BatchSetup setup = setupWith(layout);
            setup.askPassword = [](const QString&, bool) -> std::optional<QString> {
                runModalLoop(200);
                return std::nullopt;
            };
            const BatchRun run = runBatch(
                setup, {c.first, hello, scan, hello},
                [&](BatchConverter& batch, int) {
                    if (c.cancel)
                        batch.cancel();
                },
                20);
            EXPECT_EQ(run.outcome, c.outcome) << layout.what << ", " << c.what;
            EXPECT_EQ(run.lateSignals, 0) << layout.what << ", " << c.what;
            EXPECT_EQ(run.document.text(), c.cancel ? kHello : QString()) << layout.what << ", " << c.what;
        }
    }
}

// A protected file asks for its password in the batch's order, again after a wrong one, and the password given
// opens the batch's later protected files without a question; giving up ends the batch at the file. So it goes
// with one worker, with several, and with files split into page ranges.
TEST(BatchConverterTest, ProtectedFilesAskForTheirPasswordOnce)
{
    const QString hello = fixturePath("corpus/pdfium/hello_world.pdf");
    const QString encrypted = fixturePath("corpus/pdfium/encrypted.pdf");
    PdfiumEngine engine(QStringLiteral(PDFIUM_LIBRARY));
    engine.setPassword(QStringLiteral("1234"));
    TextDocument expected;
    for (const QString& file : {encrypted, hello, encrypted})
        expected.appendText(engine.convert(file));

    const QString wrong = QStringLiteral("Wr0ng-Secret");
    const struct
    {
        const char* what;
        std::vector<std::optional<QString>> answers;
        QStringList questions;
        bool opens;
    } cases[] = {
        {"right after wrong", {wrong, QStringLiteral("1234")}, {"encrypted.pdf", "encrypted.pdf again"}, true},
        {"wrong twice",
         {wrong, wrong, QStringLiteral("1234")},
         {"encrypted.pdf", "encrypted.pdf again", "encrypted.pdf again"},
         true},
        {"given up", {std::nullopt}, {"encrypted.pdf"}, false},
        {"given up after wrong", {wrong, std::nullopt}, {"encrypted.pdf", "encrypted.pdf again"}, false},
    };
    for (const Layout& s : kLayouts) {
        for (const auto& c : cases) {
            BatchSetup setup = setupWith(s);
            QStringList questions;
            setup.askPassword = answering(c.answers, questions);
            const BatchRun run = runBatch(setup, {encrypted, hello, encrypted});
            EXPECT_EQ(questions, c.questions) << s.what << ", " << c.what;
            if (c.opens) {
                EXPECT_EQ(run.outcome, BatchConverter::Outcome::Completed) << s.what << ", " << c.what;
                EXPECT_EQ(run.document.text(), expected.text()) << s.what << ", " << c.what;
            } else {
                EXPECT_EQ(run.outcome, BatchConverter::Outcome::Failed) << s.what << ", " << c.what;
                EXPECT_EQ(run.error, QStringLiteral("Password required oder invalid password")) << s.what;
                EXPECT_EQ(run.errorKind, WorkerProtocol::ErrorKind::PasswordNeeded) << s.what << ", " << c.what;
                EXPECT_EQ(run.document.text(), QString()) << s.what << ", " << c.what;
            }
        }
    }
}

// A password given once in a batch is tried on its later protected files, newest first, before anyone is asked:
// a file with another password asks once more, and both open the files after it silently. With pdftotext too,
// where a file with an empty user password opens as it is, and the log never shows a password.
TEST(BatchConverterTest, PasswordsGivenInTheBatchOpenItsLaterFiles)
{
    const QString hello = fixturePath("corpus/pdfium/hello_world.pdf");
    const QString encrypted = fixturePath("corpus/pdfium/encrypted.pdf");
    const QString r2 = fixturePath("corpus/pdfium/encrypted_hello_world_r2.pdf");
    const QString r6 = fixturePath("corpus/pdfium/encrypted_hello_world_r6.pdf");
    const QString emptyUserPassword = fixturePath("corpus/pdfjs/empty_protected.pdf");
    const QString scanned = QStringLiteral("file:///C|/Users/User/Desktop/1.txt[5/21/2016 6:24:00 AM]");
    QTemporaryDir toolFolder;
    ASSERT_TRUE(toolFolder.isValid());
    const struct
    {
        const char* what;
        PdfEngine engine;
        QStringList files;
        std::vector<std::optional<QString>> answers;
        QStringList questions;
        int openedEncrypted; // the texts of encrypted.pdf
        QStringList texts;   // what each file's text starts with, where its text has no empty lines
    } cases[] = {
        {"the owner password",
         PdfEngine::Pdfium,
         {encrypted, hello},
         {"5678"},
         {"encrypted.pdf"},
         1,
         {scanned, kHello}},
        {"a file with another password asks again; both are tried silently later",
         PdfEngine::Pdfium,
         {encrypted, r6, encrypted, r2},
         {"1234", QStringLiteral("hôtel")},
         {"encrypted.pdf", "encrypted_hello_world_r6.pdf"},
         2,
         {scanned, kHello, scanned, kHello}},
        {"pdftotext",
         PdfEngine::Xpdf,
         {encrypted, emptyUserPassword, encrypted},
         {"wrong", "5678"},
         {"encrypted.pdf", "encrypted.pdf again"},
         2,
         {}},
    };
    for (const auto& c : cases) {
        BatchSetup setup = setupWith();
        setup.conversion.engine = c.engine;
        // The tool folder has no pdftotext, so the one on PATH runs.
        setup.conversion.toolFolder = toolFolder.path();
        setup.conversion.dataFolder = toolFolder.path() + QLatin1Char('/');
        setup.workers = 1;
        QStringList questions;
        setup.askPassword = answering(c.answers, questions);
        const BatchRun run = runBatch(setup, c.files);
        EXPECT_EQ(run.outcome, BatchConverter::Outcome::Completed) << c.what << qPrintable(run.error);
        EXPECT_EQ(questions, c.questions) << c.what;
        EXPECT_EQ(run.document.text().count(QStringLiteral("file:///C|/Users/User/Desktop/1.txt")), c.openedEncrypted)
            << c.what;
        const QStringList texts = run.document.text().split(QStringLiteral("\r\n\r\n"));
        for (qsizetype i = 0; i < c.texts.size(); ++i)
            EXPECT_TRUE(texts.value(i).startsWith(c.texts[i])) << c.what << ' ' << i << qPrintable(run.document.text());
        for (const auto& answer : c.answers)
            EXPECT_FALSE(run.log.contains(*answer)) << c.what;
        if (setup.conversion.engine == PdfEngine::Xpdf) {
            EXPECT_TRUE(run.log.contains(QStringLiteral(" -opw *** -upw *** "))) << qPrintable(run.log);
        }
    }
}

// Pages without text are read by OCR in the workers, with the progress of the pages read; with OCR off they are
// counted, whole or in page ranges, with the same text.
TEST(BatchConverterTest, ScannedPagesAreReadOrCounted)
{
    const QString scanned = fixturePath("made/scanned-pages.pdf");
    QString wholeText;
    for (const qint64 splitFileSize : {qint64(0), qint64(1)}) {
        BatchSetup setup = setupWith();
        setup.workers = 2;
        setup.splitFileSize = splitFileSize;
        setup.fewestRangePages = 1;
        setup.conversion.ocrModule = QStringLiteral(OCR_MODULE);
        setup.conversion.ocr = true;
        const BatchRun read = runBatch(setup, {scanned, scanned});
        ASSERT_EQ(read.outcome, BatchConverter::Outcome::Completed) << read.error.toStdString();
        EXPECT_EQ(read.document.text().count(QStringLiteral("by the recognition engine")), 2);
        // Whole, both scanned pages are read in one count; in ranges of a page, each in a count of its own.
        const QString lastStep = splitFileSize == 0 ? QStringLiteral("2/2") : QStringLiteral("1/1");
        EXPECT_TRUE(read.ocrProgress.contains(lastStep)) << read.ocrProgress.join(' ').toStdString();
        // The log tells which pages were read by OCR and why, file by file, in page order.
        const QString fileLog = QStringLiteral("Page 1 read by OCR: no text\nPage 3 read by OCR: no text\n");
        EXPECT_EQ(read.log, fileLog + fileLog) << splitFileSize;
        if (splitFileSize == 0)
            wholeText = read.document.text();
        else
            EXPECT_EQ(read.document.text(), wholeText);
        EXPECT_EQ(read.skippedPages, 0);

        setup.conversion.ocr = false;
        const BatchRun counted = runBatch(setup, {scanned, scanned});
        ASSERT_EQ(counted.outcome, BatchConverter::Outcome::Completed) << counted.error.toStdString();
        EXPECT_FALSE(counted.document.text().contains(QStringLiteral("by the recognition engine")));
        EXPECT_EQ(counted.ocrProgress, QStringList());
        EXPECT_EQ(counted.skippedPages, 4) << splitFileSize;
    }
}

// A worker that crashes, one that gives no text in time, and a cancel in the middle of a file: the text of
// the files before stays, and where failures skip their file, the batch goes on with the next.
TEST(BatchConverterTest, AFileThatCrashesOrStallsEndsOnlyItsBatch)
{
    QTemporaryDir dir;
    const QString hello = fixturePath("corpus/pdfium/hello_world.pdf");
    const QString abort = copyAs(dir, "corpus/pdfium/hello_world.pdf", "abort.pdf");
    const QString stall = copyAs(dir, "corpus/qpdf/page-no-content.pdf", "stall.pdf");
    const struct
    {
        const char* what;
        QString fault;
        int timeout;
        bool cancel;
        BatchConverter::Outcome outcome;
        QString message;
    } cases[] = {
        {"crash", abort, 0, false, BatchConverter::Outcome::Failed,
         "The conversion of " + abort + " stopped unexpectedly: the converter crashed or ran out of memory"},
        {"timeout", stall, 1, false, BatchConverter::Outcome::Failed, stall + ": gave no text within 1 s"},
        {"cancel", stall, 0, true, BatchConverter::Outcome::Cancelled, QString()},
    };
    for (const auto& c : cases) {
        BatchSetup setup = setupWith(STAND_IN_WORKER);
        setup.workers = 2;
        setup.fileTimeoutSeconds = c.timeout;
        const BatchRun run = runBatch(setup, {hello, c.fault, hello}, [&](BatchConverter& batch, int) {
            if (c.cancel)
                batch.cancel();
        });
        EXPECT_EQ(run.outcome, c.outcome) << c.what;
        EXPECT_EQ(run.error, c.message) << c.what;
        EXPECT_EQ(run.document.text(), kHello) << c.what;
        if (c.cancel)
            continue;
        // Where failures skip their file, a new worker takes the next one.
        setup.failures = BatchSetup::Failures::SkipFile;
        const BatchRun goingOn = runBatch(setup, {hello, c.fault, hello});
        EXPECT_EQ(goingOn.outcome, BatchConverter::Outcome::Completed) << c.what;
        EXPECT_EQ(goingOn.failures.size(), 1) << c.what;
        EXPECT_TRUE(goingOn.failures.value(0).endsWith(c.message)) << c.what;
        EXPECT_EQ(goingOn.document.text(), kHello + "\r\n\r\n" + kHello) << c.what;
    }
}

// Cancelling an Xpdf conversion ends the tool with its worker and leaves none of its files in the data folder:
// pdftotext's text, or pdftoppm's picture of a page for OCR.
TEST(BatchConverterTest, CancelledXpdfBatchLeavesNoToolAndNoFile)
{
    for (const QString& stalling : {QStringLiteral("pdftotext"), QStringLiteral("pdftoppm")}) {
        QTemporaryDir dir;
        const QString tools = dir.filePath(QStringLiteral("xpdf"));
        const QString data = dir.filePath(QStringLiteral("data"));
        ASSERT_TRUE(QDir().mkpath(tools) && QDir().mkpath(data));
        const QString pidFile = dir.filePath(QStringLiteral("tool.pid"));
        BatchSetup setup = setupWith();
        setup.conversion.engine = PdfEngine::Xpdf;
        setup.conversion.toolFolder = tools;
        setup.conversion.dataFolder = data + QLatin1Char('/');
        QString stall;
        QString pattern;
        if (stalling == QLatin1String("pdftotext")) {
            ASSERT_TRUE(writeStallingPdftotext(tools, pidFile));
            stall = copyAs(dir, "corpus/pdfium/hello_world.pdf", "stall.pdf");
            pattern = QStringLiteral("temp-*.txt");
        } else {
            ASSERT_TRUE(writeStallingPdftoppm(tools, pidFile));
            stall = fixturePath("made/scanned-pages.pdf");
            pattern = QStringLiteral("temp-*.pgm");
            setup.conversion.ocr = true;
            setup.conversion.ocrModule = QStringLiteral(OCR_MODULE);
        }
        const auto files = [&data](const QString& pattern) {
            return QDir(data).entryList({pattern},
                                        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        };

        BatchConverter batch(setup);
        bool done = false;
        BatchConverter::Outcome outcome = BatchConverter::Outcome::Completed;
        QObject::connect(&batch, &BatchConverter::finished, [&](BatchConverter::Outcome result) {
            outcome = result;
            done = true;
        });
        batch.start({stall});
        ASSERT_TRUE(waitFor([&] { return readPid(pidFile) > 0; })) << stalling.toStdString();
        const qint64 tool = readPid(pidFile);
        EXPECT_TRUE(processIsRunning(tool));
        EXPECT_EQ(files(pattern).size(), 1) << stalling.toStdString();
        batch.cancel();
        ASSERT_TRUE(waitFor([&] { return done; }));
        EXPECT_EQ(outcome, BatchConverter::Outcome::Cancelled);
        EXPECT_EQ(files(QStringLiteral("*")), QStringList()) << stalling.toStdString();
        EXPECT_TRUE(waitFor([&] { return !processIsRunning(tool); })) << stalling.toStdString();
    }
}

} // namespace
