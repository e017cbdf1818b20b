#include "core/TextDocument.h"
#include "extract/ConversionDriver.h"
#include "extract/PdfiumEngine.h"
#include "platform/Exception.h"
#include "support/Fixtures.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

class RecordingView : public BatchView
{
public:
    void setStatusText(const QString& text) override { statuses.append(text); }
    void fileStarted(int index, int count) override { started.append(QStringLiteral("%1/%2").arg(index).arg(count)); }
    void deliverPendingEvents() override { ++eventRounds; }
    void batchFinished() override { finished = true; }

    QStringList statuses;
    QStringList started;
    int eventRounds = 0;
    bool finished = false;
};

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
    EXPECT_EQ(view.statuses,
              QStringList({"Loading " + hello + "...", "Loading " + scan + "...", "Loading " + hello + "...", ""}));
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
    EXPECT_EQ(document.text(), kHello);
    EXPECT_EQ(view.statuses.last(), "Loading " + encrypted + "...");
    EXPECT_FALSE(view.finished);
}

// A hostile file ends the batch like any other failure: its error propagates and the earlier text stays.
TEST(ConversionDriverTest, AHostileFileEndsTheBatchAndKeepsEarlierText)
{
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
    convertFiles({}, engine, document, view);
    EXPECT_EQ(document.text(), "kept");
    EXPECT_EQ(view.statuses, QStringList{""});
    EXPECT_TRUE(view.finished);
}

} // namespace
