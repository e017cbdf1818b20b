#include "ExtractOptions.h"

const char kExtractUsage[] =
    "usage: quillory-extract [--engine pdfium|xpdf] [--join-hyphens] [--stored-order]\n"
    "                        [--no-headers-footers] [--layout] [--ocr on|off]\n"
    "                        [--ocr-lang LANG[+LANG]] [--timeout SECONDS] [--password-file FILE]\n"
    "                        [--jobs N] [--keep-going] [--recursive] [--windows-text]\n"
    "                        [--output FILE | --output-dir DIR [--skip-existing] [--report FILE]]\n"
    "                        PDF|FOLDER...\n"
    "       quillory-extract --version | --help\n"
    "Extracts the text of PDF files with the PDFium engine (--engine xpdf: pdftotext);\n"
    "the window follows its own Settings > Engine instead. The text of all files goes to\n"
    "standard output, or to the --output file; with --output-dir each PDF gets a text\n"
    "file of its own, report.pdf becoming report.txt below DIR, where the PDF's path as\n"
    "given is kept (an absolute one by its last name). Text is UTF-8 with LF line ends;\n"
    "--windows-text writes it as the window's Save as TXT does, with CR LF (and in a\n"
    "file a byte-order mark). --recursive converts the *.pdf files of a FOLDER and its\n"
    "subfolders, in name order. A failure ends the run, unless --keep-going is given:\n"
    "then every file is tried and the status is 1 when any failed. --skip-existing\n"
    "leaves text files that are there as they are, so that a run started again does\n"
    "no file twice; --report appends one JSON line per file to FILE. --jobs sets the\n"
    "files converted at once (default: one per core). --join-hyphens joins words split\n"
    "at line ends (\"environ-\" / \"ment\"). The PDFium engine gives a page in reading\n"
    "order where the file stores its columns out of order; --stored-order keeps the\n"
    "stored order. --no-headers-footers leaves out page headers, footers and page\n"
    "numbers; --layout sets the text out as it stands on the page. Pages without text\n"
    "are read by OCR unless --ocr off is given; --ocr-lang names Tesseract's languages\n"
    "(default eng). --timeout ends a file that gives no text within SECONDS as a\n"
    "failure. Protected files are opened with the first line of the --password-file,\n"
    "or else with a password typed at the terminal.\n";

namespace {

// The options that take a value, and what each does with it; an error text for a value that does not do.
QString takeValue(const QString& option, const QString& value, ExtractOptions& options)
{
    if (option == QLatin1String("--engine")) {
        // The engines' names live on the command line and nowhere else.
        if (value == QLatin1String("pdfium"))
            options.choices.engine = PdfEngine::Pdfium;
        else if (value == QLatin1String("xpdf"))
            options.choices.engine = PdfEngine::Xpdf;
        else
            return QStringLiteral("unknown engine %1 (pdfium or xpdf)").arg(value);
    } else if (option == QLatin1String("--output")) {
        options.output = value;
    } else if (option == QLatin1String("--output-dir")) {
        if (value.isEmpty())
            return QStringLiteral("--output-dir needs a folder");
        options.outputFolder = value;
    } else if (option == QLatin1String("--report")) {
        options.reportFile = value;
    } else if (option == QLatin1String("--password-file")) {
        options.passwordFile = value;
    } else if (option == QLatin1String("--ocr-lang")) {
        options.choices.ocrLanguages = value;
    } else if (option == QLatin1String("--timeout") || option == QLatin1String("--jobs")) {
        bool number = false;
        const int count = value.toInt(&number);
        if (!number || count <= 0)
            return option == QLatin1String("--timeout")
                ? QStringLiteral("--timeout needs a whole number of seconds above 0")
                : QStringLiteral("--jobs needs a whole number above 0");
        (option == QLatin1String("--timeout") ? options.timeoutSeconds : options.jobs) = count;
    } else if (value == QLatin1String("on") || value == QLatin1String("off")) {
        options.choices.ocr = value == QLatin1String("on");
    } else {
        return QStringLiteral("--ocr takes on or off, not %1").arg(value);
    }
    return {};
}

} // namespace

QString parseExtractArguments(const QStringList& arguments, ExtractOptions& options)
{
    static const QStringList withValue{
        QStringLiteral("--engine"),   QStringLiteral("--output"),        QStringLiteral("--output-dir"),
        QStringLiteral("--report"),   QStringLiteral("--password-file"), QStringLiteral("--ocr"),
        QStringLiteral("--ocr-lang"), QStringLiteral("--timeout"),       QStringLiteral("--jobs")};
    bool onlyFiles = false;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (onlyFiles || !argument.startsWith(QLatin1Char('-')) || argument == QLatin1String("-")) {
            options.sources.append(argument);
        } else if (argument == QLatin1String("--")) {
            onlyFiles = true;
        } else if (argument == QLatin1String("--join-hyphens")) {
            options.choices.joinHyphenatedWords = true;
        } else if (argument == QLatin1String("--stored-order")) {
            options.choices.followColumns = false;
        } else if (argument == QLatin1String("--no-headers-footers")) {
            options.choices.skipHeadersFooters = true;
        } else if (argument == QLatin1String("--layout")) {
            options.choices.keepLayout = true;
        } else if (argument == QLatin1String("--recursive")) {
            options.folders = ExtractOptions::Folders::Walked;
        } else if (argument == QLatin1String("--skip-existing")) {
            options.existingFile = TextFilePlacement::ExistingFile::Skip;
        } else if (argument == QLatin1String("--keep-going")) {
            options.failures = BatchSetup::Failures::SkipFile;
        } else if (argument == QLatin1String("--windows-text")) {
            options.format = TextFileFormat::Windows;
        } else if (withValue.contains(argument)) {
            if (i + 1 >= arguments.size())
                return QStringLiteral("%1 needs a value").arg(argument);
            if (const QString problem = takeValue(argument, arguments[++i], options); !problem.isEmpty())
                return problem;
        } else {
            return QStringLiteral("unknown option %1").arg(argument);
        }
    }
    if (options.sources.isEmpty())
        return QStringLiteral("no PDF files given");
    if (!options.output.isEmpty() && !options.outputFolder.isEmpty())
        return QStringLiteral("--output and --output-dir cannot go together");
    if (options.outputFolder.isEmpty()) {
        if (options.existingFile == TextFilePlacement::ExistingFile::Skip)
            return QStringLiteral("--skip-existing goes with --output-dir");
        if (!options.reportFile.isEmpty())
            return QStringLiteral("--report goes with --output-dir");
    }
    return {};
}
