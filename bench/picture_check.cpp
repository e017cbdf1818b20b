// Which pages of the files given have pictures that OCR would read beside their text layer, and what finding them
// costs a page: the listing of the page's objects, timed on its own after the page's text is read, as the engine
// does it, and the check of the page's resources that spares the Xpdf engine the run of pages without an image (a
// page with pictures to read that the check passes over is named). For choosing the share of the page a picture
// must cover and for going over a corpus of real files.
//   picture_check LIBPDFIUM FILE.pdf...

#include "extract/analysis/PicturesOfText.h"
#include "extract/pdf/PdfDocument.h"
#include "platform/Exception.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 3) {
        std::fprintf(stderr, "usage: %s LIBPDFIUM FILE.pdf...\n", argv[0]);
        return 2;
    }
    PdfDocument document(arguments[1]);
    long long pages = 0;
    qint64 textNanoseconds = 0;
    qint64 listingNanoseconds = 0;
    qint64 mostNanoseconds = 0;
    qint64 precheckNanoseconds = 0;
    long long pagesToRun = 0;
    long long missed = 0;
    QString slowest;
    for (const QString& file : arguments.mid(2)) {
        try {
            document.openFile(file);
        } catch (const Exception& error) {
            std::printf("%s: %s\n", qPrintable(file), error.what());
            continue;
        }
        for (int i = 0; i < document.pageCount(); ++i) {
            try {
                // Going to another page first loads the page afresh.
                document.goToPage(i == 0 ? 1 : 0);
                document.goToPage(i);
                QElapsedTimer timer;
                timer.start();
                const bool may =
                    document.pageMayDrawImage(i, kSmallestPictureOfTextPixels, kSmallestPictureOfTextPixels);
                precheckNanoseconds += timer.nsecsElapsed();
                pagesToRun += may ? 1 : 0;
                timer.restart();
                const QString text = document.currentPageText();
                textNanoseconds += timer.nsecsElapsed();
                timer.restart();
                const std::vector<PagePicture> pictures = document.currentPagePictures();
                const qint64 listing = timer.nsecsElapsed();
                listingNanoseconds += listing;
                ++pages;
                if (listing > mostNanoseconds) {
                    mostNanoseconds = listing;
                    slowest = QStringLiteral("%1 page %2").arg(file).arg(i + 1);
                }
                double largest = 0;
                for (const PagePicture& picture : pictures)
                    largest = std::max(largest, picture.pageShare);
                if (largest < 0.05 || text.trimmed().isEmpty())
                    continue;
                const std::vector<PictureOfText> read = picturesOfText(pictures, document.currentPageCharacters());
                std::printf("%s page %d: %zu pictures, largest %.2f of the page, %zu to read%s\n", qPrintable(file),
                            i + 1, pictures.size(), largest, read.size(),
                            may ? "" : ", passed over by the resource check");
                missed += !may && !read.empty() ? 1 : 0;
            } catch (const Exception& error) {
                std::printf("%s page %d: %s\n", qPrintable(file), i + 1, error.what());
            }
        }
    }
    if (pages > 0)
        std::printf("%lld pages: text %.3f ms a page, listing of objects %.3f ms a page, at most %.3f ms (%s)\n", pages,
                    double(textNanoseconds) / 1e6 / double(pages), double(listingNanoseconds) / 1e6 / double(pages),
                    double(mostNanoseconds) / 1e6, qPrintable(slowest));
    if (pages > 0)
        std::printf("resource check %.3f ms a page; %lld of the pages run for their pictures; %lld pages with pictures "
                    "to read passed over\n",
                    double(precheckNanoseconds) / 1e6 / double(pages), pagesToRun, missed);
    return 0;
}
