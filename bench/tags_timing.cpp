// Times the readers of the outline and the tags against the plain text of the same pages: for each file, the
// seconds of the page text alone, of the page text with the page's tags, and of the outline, with what they found.
// usage: tags_timing LIBPDFIUM FILE.pdf...

#include "extract/pdf/PdfDocument.h"
#include "platform/Exception.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>

#include <cstdio>

namespace {

// Seconds to read every page's text, and with `withTags` every page's tags too; counts the characters with an element.
double readPages(PdfDocument& document, bool withTags, long& tagged)
{
    QElapsedTimer timer;
    timer.start();
    for (int page = 0; page < document.pageCount(); ++page) {
        document.goToPage(page);
        document.currentPageText();
        if (!withTags)
            continue;
        const PageTags tags = document.currentPageTags();
        for (int element : tags.elementOfCharacter)
            tagged += element >= 0;
    }
    return timer.nsecsElapsed() / 1e9;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 3) {
        std::fprintf(stderr, "usage: %s LIBPDFIUM FILE.pdf...\n", argv[0]);
        return 2;
    }
    std::printf("file\tpages\ttext_s\ttext_and_tags_s\ttagged_chars\toutline_s\tbookmarks\n");
    try {
        PdfDocument document(arguments[1]);
        for (int i = 2; i < arguments.size(); ++i) {
            long tagged = 0;
            document.openFile(arguments[i]);
            const double text = readPages(document, false, tagged);
            document.openFile(arguments[i]);
            const double withTags = readPages(document, true, tagged);
            QElapsedTimer timer;
            timer.start();
            const DocumentOutline outline = document.outline();
            const double outlineSeconds = timer.nsecsElapsed() / 1e9;
            std::printf("%s\t%d\t%.3f\t%.3f\t%ld\t%.4f\t%zu\n", qPrintable(QFileInfo(arguments[i]).fileName()),
                        document.pageCount(), text, withTags, tagged, outlineSeconds, outline.size());
        }
    } catch (const Exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
