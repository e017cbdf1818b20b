#include "extract/pdf/PdfDocument.h"
#include "ocr/PageRecognizer.h"
#include "support/Fixtures.h"
#include "support/ScannedPages.h"

#include <gtest/gtest.h>

namespace {

// Pages read in parallel come back in the order asked for, with no more pictures held than one per thread and
// one more, however many pages there are.
TEST(PageRecognizerTest, ParallelReadingKeepsTheOrderAndBoundsThePictures)
{
    PageRecognizer recognizer{QStringLiteral(OCR_MODULE)};
    QList<QPair<int, int>> progress;
    recognizer.setProgress([&progress](int page, int pages) { progress.append({page, pages}); });
    const QStringList known = knownScannedPages();
    PdfDocument document{QStringLiteral(PDFIUM_LIBRARY)};
    document.openFile(fixturePath("made/scanned-pages.pdf"));
    const QList<int> pages{1, 3, 3, 1, 3, 1};
    recognizer.setThreadCount(2);
    int rendered = 0;
    int mostHeld = 0;
    const QStringList texts = recognizer.recognise(pages, [&](int page) {
        const int finished = progress.isEmpty() ? 0 : progress.last().first - 1;
        mostHeld = std::max(mostHeld, ++rendered - finished);
        return document.renderPage(page - 1, 150);
    });
    ASSERT_EQ(texts.size(), pages.size());
    for (int i = 0; i < pages.size(); ++i)
        EXPECT_GE(wordF1(texts[i], known[pages[i] - 1]), 0.9) << i << qPrintable(texts[i]);
    EXPECT_LE(mostHeld, 3);
}

} // namespace
