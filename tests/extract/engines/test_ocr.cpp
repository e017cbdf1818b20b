#include "extract/engines/PdfiumEngine.h"
#include "extract/engines/XpdfEngine.h"
#include "extract/tools/ConsoleLog.h"
#include "ocr/OcrCancelled.h"
#include "ocr/PageRecognizer.h"
#include "support/Fixtures.h"
#include "support/ScannedPages.h"
#include "support/StandIns.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <memory>

// OCR of pages without text in both engines, with the real Tesseract module and language data, on
// made/scanned-pages.pdf (support/ScannedPages.h).

namespace {

class OcrTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("xpdf")));
        recognizer.setProgress([this](int page, int pages) { progress.append({page, pages}); });
    }

    QString toolFolder() const { return root.filePath(QStringLiteral("xpdf")); }
    QString dataFolder() const { return root.path() + QLatin1Char('/'); }

    // Converts with the engine named, the recogniser attached.
    QString convert(const QString& engineName, const QString& file)
    {
        pdfium.setPageRecognizer(&recognizer);
        if (engineName == QLatin1String("pdfium"))
            return pdfium.convert(file);
        XpdfEngine xpdf(toolFolder(), dataFolder(), log, pdfium);
        xpdf.setPageRecognizer(&recognizer);
        return xpdf.convert(file);
    }

    // The pages of an engine's text, split at its own page separator: CR CR between PDFium's pages, a form feed
    // after each of pdftotext's.
    static QStringList pagesOf(const QString& engineName, const QString& text, int count)
    {
        return engineName == QLatin1String("pdfium") ? text.split(QStringLiteral("\r\r"))
                                                     : text.split(QLatin1Char('\f')).mid(0, count);
    }

    QTemporaryDir root;
    PageRecognizer recognizer{QStringLiteral(OCR_MODULE)};
    PdfiumEngine pdfium{QStringLiteral(PDFIUM_LIBRARY)};
    TextConsoleLog log;
    QList<QPair<int, int>> progress;
};

const char* const kEngines[] = {"pdfium", "xpdf"};

TEST_F(OcrTest, PagesWithoutTextAreReadAndTheTextLayerIsKept)
{
    const QStringList known = knownScannedPages();
    ASSERT_EQ(known.size(), 3);
    for (const char* engine : kEngines) {
        progress.clear();
        const QString text = convert(QLatin1String(engine), fixturePath("made/scanned-pages.pdf"));
        const QStringList pages = pagesOf(QLatin1String(engine), text, 3);
        ASSERT_EQ(pages.size(), 3) << engine << qPrintable(text);
        EXPECT_GE(wordF1(pages[0], known[0]), 0.9) << engine << qPrintable(pages[0]);
        EXPECT_GE(wordF1(pages[2], known[2]), 0.9) << engine << qPrintable(pages[2]);
        EXPECT_EQ(pages[1].trimmed(), known[1].trimmed()) << engine;
        // Lines keep the engine's line break, and no bare LF of Tesseract's is left.
        EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("[^\r]\n")))) << engine;
        // The page with a text layer is no page for OCR: two pages were read.
        ASSERT_FALSE(progress.isEmpty()) << engine;
        EXPECT_EQ(progress.first(), qMakePair(1, 2)) << engine;
        EXPECT_EQ(progress.last(), qMakePair(2, 2)) << engine;
        EXPECT_EQ(recognizer.skippedPages(), 0);
    }
    // No picture of pdftoppm's stays in the data folder.
    EXPECT_EQ(QDir(dataFolder()).entryList(QDir::Files), QStringList());
}

// "auto" reads each page in the language it is written in, as well as that language chosen by hand: made/language-
// scans.pdf has a paragraph in German and one in Arabic, two languages of two scripts, and the German one read as
// English loses its umlauts. The log names each page's language.
TEST_F(OcrTest, AutomaticReadsEachPageInItsOwnLanguage)
{
    const QStringList known = knownText("made/language-scans.txt").split(QLatin1Char('\f'));
    ASSERT_EQ(known.size(), 2);
    const QString file = fixturePath("made/language-scans.pdf");
    const QString byHand[] = {QStringLiteral("deu"), QStringLiteral("ara")};
    pdfium.setLog(&log);
    for (const char* engine : kEngines) {
        recognizer.setLanguages(QStringLiteral("auto"));
        log.clear();
        const QStringList automatic = pagesOf(QLatin1String(engine), convert(QLatin1String(engine), file), 2);
        ASSERT_EQ(automatic.size(), 2) << engine;
        const QStringList logLines = log.text().split(QLatin1Char('\n')).filter(QStringLiteral("read by OCR"));
        EXPECT_EQ(logLines,
                  QStringList({QStringLiteral("Page 1 read by OCR: no text, German"),
                               QStringLiteral("Page 2 read by OCR: no text, Arabic")}))
            << engine << qPrintable(log.text());
        for (int page = 0; page < 2; ++page) {
            recognizer.setLanguages(byHand[page]);
            const QString hand = pagesOf(QLatin1String(engine), convert(QLatin1String(engine), file), 2).value(page);
            EXPECT_GE(wordF1(automatic[page], known[page]), wordF1(hand, known[page]) - 0.01)
                << engine << " page " << page + 1 << qPrintable(automatic[page]);
        }
        recognizer.setLanguages(QStringLiteral("eng"));
        const QString english = pagesOf(QLatin1String(engine), convert(QLatin1String(engine), file), 2).value(0);
        EXPECT_GT(wordF1(automatic[0], known[0]), wordF1(english, known[0])) << engine << qPrintable(english);
    }
    pdfium.setLog(nullptr);
}

// Scans of paper that lay turned or a few degrees askew on the glass are read as if upright: made/turned-scans.pdf
// has one page of known text turned 90, 180 and 270 degrees counterclockwise, and 4 degrees askew.
TEST_F(OcrTest, TurnedAndAskewScansAreReadUpright)
{
    const QString known = knownText("made/turned-scans.txt");
    ASSERT_FALSE(known.isEmpty());
    const char* const turns[] = {"90 degrees", "180 degrees", "270 degrees", "4 degrees askew"};
    for (const char* engine : kEngines) {
        const QString text = convert(QLatin1String(engine), fixturePath("made/turned-scans.pdf"));
        const QStringList pages = pagesOf(QLatin1String(engine), text, 4);
        ASSERT_EQ(pages.size(), 4) << engine << qPrintable(text);
        for (int i = 0; i < 4; ++i)
            EXPECT_GE(wordF1(pages[i], known), 0.95) << engine << ", " << turns[i] << ":\n" << qPrintable(pages[i]);
    }
    // The log tells why each page was read and what it took; Tesseract reads a page lying sideways as it lies, mostly.
    log.clear();
    pdfium.setLog(&log);
    convert(QStringLiteral("pdfium"), fixturePath("made/turned-scans.pdf"));
    pdfium.setLog(nullptr);
    const QStringList lines = log.text().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4) << qPrintable(log.text());
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Page 1 read by OCR: no text"))) << qPrintable(lines[0]);
    EXPECT_EQ(lines[1], QStringLiteral("Page 2 read by OCR: no text, turned 180 degrees"));
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("Page 3 read by OCR: no text"))) << qPrintable(lines[2]);
    EXPECT_TRUE(lines[3].contains(
        QRegularExpression(QStringLiteral("^Page 4 read by OCR: no text, skewed [345]\\.\\d degrees$"))))
        << qPrintable(lines[3]);
}

// A text layer that does not read, here a font whose map to Unicode gives each letter as the next one, is read by
// OCR instead; with OCR off it is kept as it is, and the page does not count as one without text.
TEST_F(OcrTest, ATextLayerThatDoesNotReadIsReadByOcr)
{
    const QString known = knownText("made/shifted-unicode-map.txt");
    ASSERT_FALSE(known.isEmpty());
    for (const char* engine : kEngines) {
        recognizer.setEnabled(true);
        log.clear();
        const QString text = convert(QLatin1String(engine), fixturePath("made/shifted-unicode-map.pdf"));
        EXPECT_GE(wordF1(text, known), 0.95) << engine << ":\n" << qPrintable(text);
        if (QLatin1String(engine) == QLatin1String("xpdf")) {
            EXPECT_TRUE(log.text().endsWith(QStringLiteral("Page 1 read by OCR: the text layer does not read\n")))
                << qPrintable(log.text());
        }

        recognizer.setEnabled(false);
        recognizer.resetSkippedPages();
        const QString layer = convert(QLatin1String(engine), fixturePath("made/shifted-unicode-map.pdf"));
        EXPECT_TRUE(layer.startsWith(QStringLiteral("Tdboofe mfuufst"))) << engine << qPrintable(layer);
        EXPECT_EQ(recognizer.skippedPages(), 0) << engine;
    }
}

// A page with a text layer and a picture of a typed paragraph between its heading and its closing line
// (made/picture-of-text.pdf): the picture's text is read into its place; the small logo beside the heading is not.
// With OCR off the page's text is its text layer alone.
TEST_F(OcrTest, APictureOfTextOnAPageWithTextIsReadIntoItsPlace)
{
    const QString known = knownText("made/picture-of-text.txt");
    ASSERT_FALSE(known.isEmpty());
    const QString file = fixturePath("made/picture-of-text.pdf");
    pdfium.setLog(&log);
    for (const char* engine : kEngines) {
        recognizer.setEnabled(true);
        log.clear();
        const QString text = convert(QLatin1String(engine), file);
        EXPECT_GE(wordF1(text, known), 0.95) << engine << ":\n" << qPrintable(text);
        QStringList lines = text.split(QRegularExpression(QStringLiteral("[\r\n\f]+")), Qt::SkipEmptyParts);
        ASSERT_FALSE(lines.isEmpty()) << engine;
        EXPECT_EQ(lines.first(), QStringLiteral("Report on the Harbour Survey")) << engine << ":\n" << qPrintable(text);
        EXPECT_EQ(lines.last(), QStringLiteral("Filed by the port office in March")) << engine << ":\n"
                                                                                     << qPrintable(text);
        EXPECT_FALSE(text.contains(QStringLiteral("ACME"))) << engine << ":\n" << qPrintable(text);
        EXPECT_TRUE(log.text().endsWith(QStringLiteral("Page 1 read by OCR: a picture of text\n")))
            << engine << qPrintable(log.text());

        recognizer.setEnabled(false);
        lines = convert(QLatin1String(engine), file)
                    .split(QRegularExpression(QStringLiteral("[\r\n\f]+")), Qt::SkipEmptyParts);
        EXPECT_EQ(lines,
                  QStringList({QStringLiteral("Report on the Harbour Survey"),
                               QStringLiteral("Filed by the port office in March")}))
            << engine;
        EXPECT_EQ(recognizer.skippedPages(), 0) << engine;
    }
    pdfium.setLog(nullptr);
}

TEST_F(OcrTest, WithOcrOffTheTextIsTheEnginesAloneAndThePagesAreCounted)
{
    recognizer.setEnabled(false);
    for (const char* engine : kEngines) {
        recognizer.resetSkippedPages();
        const QString withOcrOff = convert(QLatin1String(engine), fixturePath("made/scanned-pages.pdf"));
        EXPECT_EQ(recognizer.skippedPages(), 2) << engine;

        PdfiumEngine plainPdfium(QStringLiteral(PDFIUM_LIBRARY));
        XpdfEngine plainXpdf(toolFolder(), dataFolder(), log, plainPdfium);
        TextEngine& plain =
            QLatin1String(engine) == QLatin1String("pdfium") ? static_cast<TextEngine&>(plainPdfium) : plainXpdf;
        EXPECT_EQ(withOcrOff, plain.convert(fixturePath("made/scanned-pages.pdf"))) << engine;
        EXPECT_TRUE(progress.isEmpty()) << engine;
    }
}

TEST_F(OcrTest, FailuresNameThePageOrTheLanguage)
{
    // A language without data fails before any page is read, in both engines.
    recognizer.setLanguages(QStringLiteral("xx+eng"));
    for (const char* engine : kEngines) {
        try {
            convert(QLatin1String(engine), fixturePath("made/scanned-pages.pdf"));
            ADD_FAILURE() << engine << " did not throw";
        } catch (const Exception& error) {
            EXPECT_EQ(error.message(), QStringLiteral("OCR language \"xx\" is not installed")) << engine;
        }
    }

    // A pdftoppm that fails leaves no picture: the error names the first page without text.
    recognizer.setLanguages(QStringLiteral("eng"));
    ASSERT_TRUE(writeTool(toolFolder(), QStringLiteral("pdftoppm"), "exit 1\n"));
    try {
        convert(QStringLiteral("xpdf"), fixturePath("made/scanned-pages.pdf"));
        ADD_FAILURE() << "did not throw";
    } catch (const Exception& error) {
        EXPECT_EQ(error.message(), QStringLiteral("Cannot render page 1 for OCR"));
    }
    EXPECT_EQ(QDir(dataFolder()).entryList(QDir::Files), QStringList());
}

TEST_F(OcrTest, ACancelFlagEndsTheReading)
{
    std::atomic_bool cancel{false};
    recognizer.setCancelFlag(&cancel);
    // The flag is set as the first page starts, as a Cancel button handled during the progress would.
    recognizer.setProgress([&](int, int) { cancel = true; });
    for (const char* engine : kEngines) {
        cancel = false;
        EXPECT_THROW(convert(QLatin1String(engine), fixturePath("made/scanned-pages.pdf")), OcrCancelled) << engine;
    }
}

} // namespace
