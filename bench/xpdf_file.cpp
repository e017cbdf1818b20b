// Converts one file with the program's Xpdf engine and writes the text as UTF-8, or nothing with -q.
// The benchmark script times it against pdftotext alone on the same file.

#include "extract/engines/PdfLibrarySupport.h"
#include "extract/engines/XpdfEngine.h"
#include "extract/tools/ConsoleLog.h"
#include "platform/Exception.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

namespace {

// A file the tool leaves no text for would time the wrong thing, so it fails the run.
class NoFallback : public PdfLibrarySupport
{
public:
    QString libraryText(const QString& fileName, const QString&) override
    {
        throw Exception(QStringLiteral("pdftotext left no text for %1").arg(fileName));
    }
    std::vector<PagePictureOfText> picturesOfTextIn(const QString&, const QString&, const QList<int>&) override
    {
        return {};
    }
    GrayImage renderPicture(const PagePictureOfText&) override { return {}; }
    std::vector<PageAdditions> pageAdditionsIn(const QString&, const QString&) override { return {}; }
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 4) {
        std::fprintf(stderr, "usage: %s TOOL_FOLDER DATA_FOLDER/ FILE.pdf [-q]\n", argv[0]);
        return 2;
    }
    TextConsoleLog log;
    NoFallback fallback;
    try {
        XpdfEngine engine(arguments[1], arguments[2], log, fallback);
        const QString text = engine.convert(arguments[3]);
        if (!arguments.contains(QStringLiteral("-q"))) {
            QFile out;
            if (!out.open(stdout, QIODevice::WriteOnly))
                return 1;
            out.write(text.toUtf8());
        }
    } catch (const Exception& error) {
        std::fprintf(stderr, "%s\n%s", error.what(), qPrintable(log.text()));
        return 1;
    }
    return 0;
}
