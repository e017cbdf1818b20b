// The check that decides whether a page's text layer reads, over every page of the files given: which pages it
// sends to OCR, and what it costs a page. For choosing its limits and for going over a corpus of real files. A
// file ending in .txt is text as pdftotext writes it, pages ended by form feeds, as the Xpdf engine judges it.
//   text_layer_check LIBPDFIUM FILE.pdf|FILE.txt...

#include "extract/analysis/TextLayerReading.h"
#include "extract/pdf/PdfDocument.h"
#include "platform/Exception.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <limits>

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
    qint64 totalNanoseconds = 0;
    qint64 mostNanoseconds = 0;
    QString slowest;
    for (const QString& file : arguments.mid(2)) {
        QStringList textPages;
        const bool isText = file.endsWith(QLatin1String(".txt"));
        if (isText) {
            QFile text(file);
            if (!text.open(QIODevice::ReadOnly)) {
                std::printf("%s: cannot be read\n", qPrintable(file));
                continue;
            }
            textPages = QString::fromUtf8(text.readAll()).split(QLatin1Char('\f'));
        } else {
            try {
                document.openFile(file);
            } catch (const Exception& error) {
                std::printf("%s: %s\n", qPrintable(file), error.what());
                continue;
            }
        }
        const int pageCount = isText ? int(textPages.size()) : document.pageCount();
        for (int i = 0; i < pageCount; ++i) {
            QString text;
            if (isText) {
                text = textPages[i];
            } else {
                try {
                    document.goToPage(i);
                } catch (const Exception&) {
                    continue;
                }
                text = document.currentPageText();
            }
            // The fastest of three runs: the machine's other work does not count.
            TextLayerReading reading = TextLayerReading::Reads;
            qint64 nanoseconds = std::numeric_limits<qint64>::max();
            for (int run = 0; run < 3; ++run) {
                QElapsedTimer timer;
                timer.start();
                reading = judgeTextLayer(text);
                nanoseconds = std::min(nanoseconds, timer.nsecsElapsed());
            }
            ++pages;
            totalNanoseconds += nanoseconds;
            if (nanoseconds > mostNanoseconds) {
                mostNanoseconds = nanoseconds;
                slowest = QStringLiteral("%1 page %2").arg(file).arg(i + 1);
            }
            if (reading != TextLayerReading::Reads)
                std::printf("%s page %d: %s: %s\n", qPrintable(file), i + 1,
                            reading == TextLayerReading::ShiftedLetters ? "shifted letters" : "strange characters",
                            qPrintable(text.simplified().left(100)));
        }
    }
    std::printf("%lld pages, check %.1f us a page on average, %.1f us at most (%s)\n", pages,
                pages ? double(totalNanoseconds) / double(pages) / 1000 : 0.0, double(mostNanoseconds) / 1000,
                qPrintable(slowest));
    return 0;
}
