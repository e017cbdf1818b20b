// Shows how the reading-order analysis sees the pages of a PDF file: the cut into columns and bands, each
// segment with its stored position, and whether the stored order is found wrong. For tuning the analysis.
//
// usage: reading_order_probe LIBPDFIUM FILE.pdf [PAGE]      PAGE from 1; all pages without it
//        reading_order_probe LIBPDFIUM FILE.pdf time        the time of each step over all pages

#include "extract/analysis/ReadingOrder.h"
#include "extract/pdf/PdfDocument.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s LIBPDFIUM FILE.pdf [PAGE]\n", argv[0]);
        return 1;
    }
    PdfDocument document(QString::fromLocal8Bit(argv[1]));
    document.openFile(QString::fromLocal8Bit(argv[2]));
    if (argc > 3 && QByteArray(argv[3]) == "time") {
        qint64 text = 0, characters = 0, analysis = 0;
        int reordered = 0;
        QElapsedTimer timer;
        for (int page = 0; page < document.pageCount(); ++page) {
            timer.start();
            document.goToPage(page);
            document.currentPageText();
            text += timer.nsecsElapsed();
            timer.start();
            const PageCharacters& pageCharacters = document.currentPageCharacters();
            characters += timer.nsecsElapsed();
            timer.start();
            reordered += ReadingOrder::reorder(pageCharacters).has_value();
            analysis += timer.nsecsElapsed();
        }
        const double pages = std::max(1, document.pageCount());
        std::printf("%d pages, %d reordered; per page: page text %.3f ms, characters %.3f ms, analysis %.3f ms\n",
                    document.pageCount(), reordered, text / pages / 1e6, characters / pages / 1e6,
                    analysis / pages / 1e6);
        return 0;
    }
    const int only = argc > 3 ? std::atoi(argv[3]) : 0;
    for (int page = 0; page < document.pageCount(); ++page) {
        if (only > 0 && page + 1 != only)
            continue;
        document.goToPage(page);
        std::printf("page %d\n%s", page + 1,
                    ReadingOrder::describe(document.currentPageCharacters()).toUtf8().constData());
    }
    return 0;
}
