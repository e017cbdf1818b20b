// Which pages of the files given the program reads in an 8-bit code page, taking their Latin-1 letters for
// misread Cyrillic, as both engines do: one line a file, tab-separated, with the pages and characters that change
// and the first word that changes, as it was and as it is read. A file ending in .txt is text as pdftotext writes
// it, pages ended by form feeds, as the Xpdf engine reads it; a PDF's pages are the PDF library's stored text.
//   code_page_check LIBPDFIUM FILE.pdf|FILE.txt...

#include "extract/analysis/CodePageReading.h"
#include "extract/pdf/PdfDocument.h"
#include "platform/Exception.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

namespace {

// The word around the first character that differs, as it was and as it is.
QString firstChange(const QString& before, const QString& after)
{
    qsizetype i = 0;
    while (i < before.size() && before[i] == after[i])
        ++i;
    qsizetype start = i;
    while (start > 0 && !before[start - 1].isSpace())
        --start;
    qsizetype end = i;
    while (end < before.size() && !before[end].isSpace())
        ++end;
    return before.mid(start, end - start) + QStringLiteral(" -> ") + after.mid(start, end - start);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 3) {
        std::fprintf(stderr, "usage: %s LIBPDFIUM FILE.pdf|FILE.txt...\n", argv[0]);
        return 2;
    }
    PdfDocument document(arguments[1]);
    for (const QString& file : arguments.mid(2)) {
        QStringList pages;
        if (file.endsWith(QLatin1String(".txt"))) {
            QFile text(file);
            if (!text.open(QIODevice::ReadOnly)) {
                std::printf("%s\terror\n", qPrintable(file));
                continue;
            }
            pages = QString::fromUtf8(text.readAll()).split(QLatin1Char('\f'));
        } else {
            try {
                document.openFile(file);
                for (int i = 0; i < document.pageCount(); ++i) {
                    document.goToPage(i);
                    pages << document.currentPageText();
                }
            } catch (const Exception& error) {
                std::printf("%s\terror\t%s\n", qPrintable(file), error.what());
                continue;
            }
        }
        int changedPages = 0;
        long long changedCharacters = 0;
        QString sample;
        for (const QString& page : pages) {
            const QString reread = withCodePageReread(page);
            if (reread == page)
                continue;
            ++changedPages;
            for (qsizetype i = 0; i < page.size(); ++i)
                changedCharacters += page[i] != reread[i];
            if (sample.isEmpty())
                sample = firstChange(page, reread);
        }
        std::printf("%s\t%lld\t%d\t%lld\t%s\n", qPrintable(file), static_cast<long long>(pages.size()), changedPages,
                    changedCharacters, qPrintable(sample));
    }
    return 0;
}
