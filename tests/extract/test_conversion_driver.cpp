/*
 * Tests convertFiles, which reads a list of PDF files through an engine, appends their text to a
 * TextDocument and reports progress to a BatchView. RecordingView implements that view by
 * recording every status, file start, event round and password prompt, and whether the batch
 * finished; it answers prompts from a queue the test fills. The cases check that text is appended
 * in file order, that a failing file ends the batch but keeps the text before it, and what an
 * empty list does. The rest cover password handling with the pdfium and the xpdf engine, including
 * that no password is left on an engine afterwards.
 */
#include "core/TextDocument.h"
#include "extract/ConsoleLog.h"
#include "extract/ConversionDriver.h"
#include "extract/PasswordError.h"
#include "extract/PdfiumEngine.h"
#include "extract/XpdfEngine.h"
#include "platform/Exception.h"
#include "support/Fixtures.h"

#include <QDir>
#include <QTemporaryDir>

#include <deque>
#include <gtest/gtest.h>

namespace {

// Each override only records its call, so a test can compare the exact sequence the driver
// produced against an expected list.
class RecordingView : public BatchView
{
public:
    void setStatusText(const QString& text) override { statuses.append(text); }
    void fileStarted(int index, int count) override { started.append(QStringLiteral("%1/%2").arg(index).arg(count)); }
    void deliverPendingEvents() override { ++eventRounds; }
    void batchFinished() override { finished = true; }
    // Answers with the next of `answers`, and gives up when they run out.
    std::optional<QString> askPassword(const QString& fileName, bool wasWrong) override
    {
        // Only the bare file name is kept, plus " again" when the driver says the last password
        // was wrong, so expectations don't depend on where the fixtures live.
        asked.append(QFileInfo(fileName).fileName() + (wasWrong ? QStringLiteral(" again") : QString()));
        if (answers.empty())
            return std::nullopt;
        // A queued nullopt is handed back as is; the "cancelled" case shows the driver treats it
        // as giving up, the same as an empty queue.
        const std::optional<QString> answer = answers.front();
        answers.pop_front();
        return answer;
    }

    std::deque<std::optional<QString>> answers;
    QStringList asked;
    QStringList statuses;
    QStringList started;
    int eventRounds = 0;
    bool finished = false;
};

// The text the hello-world fixture yields, with CRLF line ends; a batch joins the files' texts
// with an empty line, "\r\n\r\n".
const QString kHello = QStringLiteral("Hello, world!\r\nGoodbye, world!");

TEST(ConversionDriverTest, AppendsEachFileInOrder)
{
    PdfiumEngine engine(QStringLiteral(PDFIUM_LIBRARY));
    TextDocument document;
    RecordingView view;
    const QString hello = fixturePath("corpus/pdfium/hello_world.pdf");
    const QString scan = fixturePath("made/scan-then-text.pdf");
    convertFiles({hello, scan, hello}, engine, document, view);

    EXPECT_EQ(document.text(), kHello + "\r\n\r\nText after a scan\r\n\r\n" + kHello);
    // One "Loading ..." status per file in order, then an empty status once the batch is done.
    EXPECT_EQ(view.statuses,
              QStringList({"Loading " + hello + "...", "Loading " + scan + "...", "Loading " + hello + "...", ""}));
    // One round of pending events per file, and fileStarted gets a zero-based index with the
    // batch's count, so three files give "0/3" to "2/3".
    EXPECT_EQ(view.eventRounds, 3);
    EXPECT_EQ(view.started, QStringList({"0/3", "1/3", "2/3"}));
    EXPECT_TRUE(view.finished);
}

TEST(ConversionDriverTest, AnErrorEndsTheBatchAndKeepsEarlierText)
{
    PdfiumEngine engine(QStringLiteral(PDFIUM_LIBRARY));
    TextDocument document;
    RecordingView view;
    const QString encrypted = fixturePath("corpus/pdfium/encrypted.pdf");
    try {
        convertFiles({fixturePath("corpus/pdfium/hello_world.pdf"), encrypted, fixturePath("made/scan-then-text.pdf")},
                     engine, document, view);
        FAIL() << "no error";
    } catch (const Exception& error) {
        EXPECT_EQ(error.message(), "Password required oder invalid password");
    }
    // Only the first file's text is in the document: the encrypted second file threw, so the third
    // was never read.
    EXPECT_EQ(document.text(), kHello);
    // The last status still names the file that failed, with no clearing empty status after it,
    // and batchFinished is never called.
    EXPECT_EQ(view.statuses.last(), "Loading " + encrypted + "...");
    EXPECT_FALSE(view.finished);
}

// A hostile file ends the batch like any other failure: its error propagates and the earlier text stays.
TEST(ConversionDriverTest, AHostileFileEndsTheBatchAndKeepsEarlierText)
{
    // Each hostile fixture with the error message pdfium's engine reports for it.
    const struct
    {
        const char* file;
        const char* message;
    } cases[] = {
        {"made/truncated-before-pages.pdf", "File is not a PDF document or is corrupted"},
        {"made/page-tree-loop.pdf", "Page does not exist or data error"},
    };
    PdfiumEngine engine(QStringLiteral(PDFIUM_LIBRARY));
    for (const auto& c : cases) {
        TextDocument document;
        RecordingView view;
        const QString hostile = fixturePath(c.file);
        try {
            convertFiles(
                {fixturePath("corpus/pdfium/hello_world.pdf"), hostile, fixturePath("made/scan-then-text.pdf")}, engine,
                document, view);
            ADD_FAILURE() << c.file << ": no error";
        } catch (const Exception& error) {
            EXPECT_EQ(error.message(), c.message) << c.file;
        }
        EXPECT_EQ(document.text(), kHello) << c.file;
        EXPECT_EQ(view.statuses.last(), "Loading " + hostile + "...");
        EXPECT_FALSE(view.finished);
    }
}

TEST(ConversionDriverTest, AnEmptyListOnlyClearsTheStatus)
{
    PdfiumEngine engine(QStringLiteral(PDFIUM_LIBRARY));
    TextDocument document;
    document.appendText(QStringLiteral("kept"));
    RecordingView view;
    // With no files, the document keeps its text, and the only call besides batchFinished is the
    // status being cleared.
    convertFiles({}, engine, document, view);
    EXPECT_EQ(document.text(), "kept");
    EXPECT_EQ(view.statuses, QStringList{""});
    EXPECT_TRUE(view.finished);
}

// A protected file is tried with the passwords given before in the batch, then the view is asked until the
// file opens or the view gives up, which ends the batch with the password error. No password stays on the
// engine afterwards.
TEST(ConversionDriverTest, AsksForPasswordsAndTriesThemAgainInTheBatch)
{
    const QString hello = fixturePath("corpus/pdfium/hello_world.pdf");
    const QString encrypted = fixturePath("corpus/pdfium/encrypted.pdf");
    const QString r2 = fixturePath("corpus/pdfium/encrypted_hello_world_r2.pdf");
    const QString r6 = fixturePath("corpus/pdfium/encrypted_hello_world_r6.pdf");
    // The start of the text the encrypted fixture yields once it opens.
    const QString scanned = QStringLiteral("file:///C|/Users/User/Desktop/1.txt[5/21/2016 6:24:00 AM]");
    const struct
    {
        const char* what;
        QStringList files;
        std::deque<std::optional<QString>> answers;
        QStringList asked;
        QStringList texts; // what the document's text starts with, file by file; empty when the batch fails
    } cases[] = {
        {"the right password", {hello, encrypted}, {"1234"}, {"encrypted.pdf"}, {kHello, scanned}},
        {"the owner password", {encrypted}, {"5678"}, {"encrypted.pdf"}, {scanned}},
        {"wrong, then right",
         {encrypted},
         {"bad", "bad", "1234"},
         {"encrypted.pdf", "encrypted.pdf again", "encrypted.pdf again"},
         {scanned}},
        {"cancelled", {hello, encrypted, hello}, {std::nullopt}, {"encrypted.pdf"}, {}},
        {"wrong, then cancelled", {encrypted}, {"bad"}, {"encrypted.pdf", "encrypted.pdf again"}, {}},
        {"a password given once opens the next files silently",
         {encrypted, hello, encrypted},
         {"1234"},
         {"encrypted.pdf"},
         {scanned, kHello, scanned}},
        {"a file with another password asks again; both are tried silently later",
         {encrypted, r6, encrypted, r2},
         {"1234", QStringLiteral("hôtel")},
         {"encrypted.pdf", "encrypted_hello_world_r6.pdf"},
         {scanned, kHello, scanned, kHello}},
    };
    PdfiumEngine engine(QStringLiteral(PDFIUM_LIBRARY));
    for (const auto& c : cases) {
        TextDocument document;
        RecordingView view;
        view.answers = c.answers;
        bool failed = false;
        try {
            convertFiles(c.files, engine, document, view);
        } catch (const PasswordError& error) {
            failed = true;
            EXPECT_EQ(error.message(), "Password required oder invalid password");
        }
        EXPECT_EQ(view.asked, c.asked) << c.what;
        EXPECT_EQ(failed, c.texts.isEmpty()) << c.what;
        EXPECT_EQ(view.finished, !failed) << c.what;
        if (failed) {
            // A failed batch leaves only the text of files read before the protected one, which is
            // the hello file when it comes first.
            EXPECT_EQ(document.text(), c.files.first() == hello ? kHello : QString()) << c.what;
        }
        // QStringList::value returns an empty string past the end, so a file whose text is missing
        // fails the startsWith check instead of indexing out of range.
        const QStringList texts = document.text().split(QStringLiteral("\r\n\r\n"));
        for (qsizetype i = 0; i < c.texts.size(); ++i)
            EXPECT_TRUE(texts.value(i).startsWith(c.texts[i])) << c.what << ' ' << i << qPrintable(document.text());
        // The engine is reused across cases, so this also proves no password leaks from one batch
        // into the next.
        EXPECT_EQ(engine.password(), QString()) << c.what;
    }
}

// With pdftotext, a password given once is tried on the later protected files too, a file with an empty
// user password still opens, and the log never shows the password.
TEST(ConversionDriverTest, XpdfBatchReusesThePasswordAndTheLogHidesIt)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    TextConsoleLog log;
    PdfiumEngine pdfium(QStringLiteral(PDFIUM_LIBRARY));
    // The tool folder has no pdftotext, so the one on PATH runs.
    XpdfEngine engine(folder.path(), folder.path() + QLatin1Char('/'), log, pdfium);
    TextDocument document;
    RecordingView view;
    // The first file gets "wrong" and then "5678"; the empty-protected file opens without a
    // prompt, and the third file reuses "5678", so only two prompts are made.
    view.answers = {"wrong", "5678"};
    const QString encrypted = fixturePath("corpus/pdfium/encrypted.pdf");
    convertFiles({encrypted, fixturePath("corpus/pdfjs/empty_protected.pdf"), encrypted}, engine, document, view);
    EXPECT_EQ(view.asked, QStringList({"encrypted.pdf", "encrypted.pdf again"}));
    // Both encrypted files contributed their text.
    EXPECT_EQ(document.text().count(QStringLiteral("file:///C|/Users/User/Desktop/1.txt")), 2);
    EXPECT_FALSE(log.text().contains(QStringLiteral("5678")));
    EXPECT_FALSE(log.text().contains(QStringLiteral("wrong")));
    // Both password options appear in the logged command line with their values masked as "***".
    EXPECT_TRUE(log.text().contains(QStringLiteral(" -opw *** -upw *** ")));
    EXPECT_EQ(engine.password(), QString());
    EXPECT_EQ(pdfium.password(), QString());
}

} // namespace
