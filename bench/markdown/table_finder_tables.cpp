// Writes the tables that the table finder finds on each page of a PDF file as Markdown pipe tables, from the
// page's words and rules as the PDF library gives them, so that the Markdown bench scores the finder's cells on
// their own.

#include "extract/pdf/PdfDocument.h"
#include "extract/structure/PageWords.h"
#include "extract/structure/TableFinder.h"
#include "platform/Exception.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

namespace {

QString markdownOf(const FoundTable& table)
{
    QString text;
    for (size_t r = 0; r < table.rows.size(); ++r) {
        QStringList cells;
        for (QString cell : table.rows[r])
            cells << cell.replace(QLatin1Char('|'), QStringLiteral("\\|"));
        text += QStringLiteral("| ") + cells.join(QStringLiteral(" | ")) + QStringLiteral(" |\n");
        if (int(r) + 1 == table.headerRows)
            text += QStringLiteral("|") + QStringLiteral(" --- |").repeated(cells.size()) + QLatin1Char('\n');
    }
    return text + QLatin1Char('\n');
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 3) {
        std::fprintf(stderr, "usage: %s LIBPDFIUM FILE.pdf\n", argv[0]);
        return 2;
    }
    try {
        PdfDocument document(arguments[1]);
        document.openFile(arguments[2]);
        QFile out;
        if (!out.open(stdout, QIODevice::WriteOnly))
            return 1;
        for (int page = 0; page < document.pageCount(); ++page) {
            document.goToPage(page);
            const std::vector<TableWord> words = PageWords::wordsOf(document.currentPageCharacters());
            for (const FoundTable& table : findTables(words, document.currentPageRules()))
                out.write(markdownOf(table).toUtf8());
        }
    } catch (const Exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
