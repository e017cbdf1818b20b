// Converts one file with the program's PDFium engine and writes the text as UTF-8, or nothing with -q; with
// --no-annotations without form fields, comments and marked passages, as the option of that name.
// The benchmark script times it against mutool and pdftotext on the same file.

#include "extract/engines/PdfiumEngine.h"
#include "platform/Exception.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 3) {
        std::fprintf(stderr, "usage: %s LIBPDFIUM FILE.pdf [-q] [--no-annotations]\n", argv[0]);
        return 2;
    }
    try {
        PdfiumEngine engine(arguments[1]);
        engine.setIncludeAnnotations(!arguments.contains(QStringLiteral("--no-annotations")));
        const QString text = engine.convert(arguments[2]);
        if (!arguments.contains(QStringLiteral("-q"))) {
            QFile out;
            if (!out.open(stdout, QIODevice::WriteOnly))
                return 1;
            out.write(text.toUtf8());
        }
    } catch (const Exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
