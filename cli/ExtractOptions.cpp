/*
 * Parses the command line of quillory-extract into ExtractOptions and holds the usage and help
 * texts printed for it. parseExtractArguments walks the arguments once. It sets each flag
 * directly, passes each option that takes a value, with the argument after it, to takeValue, and
 * then checks which options may go together. Each step returns an error text, and an empty text
 * means the command was accepted. The caller prints a non-empty text with kExtractUsage and exits
 * with status 2.
 */
#include "ExtractOptions.h"

// Printed after every usage error, and as the first part of the --help output, which kExtractHelp
// follows.
const char kExtractUsage[] = "Usage: quillory-extract [OPTION]... PDF|FOLDER...\n"
                             "  or:  quillory-extract --version | --help\n";
const char kExtractHelp[] =
    "Extracts the text of PDF files with the engines and rules of the Quillory window, by default with the PDFium\n"
    "engine (the window follows its own Settings > Engine). The text of all files goes to standard output, or to\n"
    "the --output file; with --output-dir each PDF gets a text file of its own, report.pdf becoming report.txt\n"
    "below DIR, where the PDF's path as given is kept (an absolute one by its last name). Text is UTF-8 with LF\n"
    "line ends unless --windows-text is given. Pages without text are read by OCR unless --ocr off is given. A\n"
    "protected file opens with the first line of the --password-file, or else with a password typed at the\n"
    "terminal.\n"
    "\n"
    "Options:\n"
    "      --engine pdfium|xpdf     the text engine (pdfium unless given; xpdf runs pdftotext)\n"
    "      --join-hyphens           join words split at line ends (\"environ-\" / \"ment\")\n"
    "      --stored-order           keep the order the file stores its text in; without it the pdfium engine\n"
    "                               gives a page whose columns are stored out of order in reading order\n"
    "      --no-headers-footers     leave out page headers, footers and page numbers\n"
    "      --layout                 set the text out as it stands on the page\n"
    "      --markdown               write Markdown: headings, lists, tables, emphasis, links and code kept;\n"
    "                               with --output-dir, report.pdf becomes report.md\n"
    "      --no-annotations         leave out form fields' values, comments and marked passages\n"
    "      --link-addresses         write web links' addresses after their words\n"
    "      --ocr on|off             read pages without text by OCR (on unless given)\n"
    "      --ocr-lang LANG[+LANG]   Tesseract's languages for OCR, or auto (unless given): each page in the\n"
    "                               installed language it is written in\n"
    "      --timeout SECONDS        end a file that gives no text within SECONDS as a failure\n"
    "      --password-file FILE     open protected files with the first line of FILE\n"
    "      --output FILE            write the text of all files to FILE\n"
    "      --output-dir DIR         write a text file per PDF below DIR\n"
    "      --recursive              take a FOLDER for the *.pdf files in it and its subfolders, in name order\n"
    "      --skip-existing          with --output-dir, leave a text file that is there as it is, so that a run\n"
    "                               started again does no file twice\n"
    "      --report FILE            with --output-dir, append one JSON line per file to FILE\n"
    "      --keep-going             go on past a file that fails\n"
    "      --jobs N                 convert N files at once (one per core unless given)\n"
    "      --windows-text           write text as the window's Save as TXT does: CR LF line ends, and in a\n"
    "                               file a byte-order mark\n"
    "      --help                   show this help and end\n"
    "      --version                show the program's name and version and end\n"
    "      --                       take every argument after it as a file, also one that begins with a dash\n"
    "\n"
    "Exit status:\n"
    "  0    every file was converted (or skipped)\n"
    "  1    a file failed; without --keep-going the text of the files before it was still written\n"
    "  2    the command was wrong\n"
    "  130  stopped by Ctrl+C (SIGINT), 143 by SIGTERM, 141 by a reader that went away (SIGPIPE)\n";

namespace {

// The options that take a value, and what each does with it; an error text for a value that does not do.
QString takeValue(const QString& option, const QString& value, ExtractOptions& options)
{
    // Called only with a name from parseExtractArguments' withValue list. Each branch matches the
    // option's name, except the last two, which test only the value.
    if (option == QLatin1String("--engine")) {
        // The engines' names live on the command line and nowhere else.
        if (value == QLatin1String("pdfium"))
            options.choices.engine = PdfEngine::Pdfium;
        else if (value == QLatin1String("xpdf"))
            options.choices.engine = PdfEngine::Xpdf;
        else
            return QStringLiteral("unknown engine %1 (pdfium or xpdf)").arg(value);
    } else if (option == QLatin1String("--output")) {
        // An empty value is kept, and the caller treats an empty output as standard output.
        options.output = value;
    } else if (option == QLatin1String("--output-dir")) {
        // An empty folder is refused because an empty outputFolder is how the caller chooses the
        // single-text mode over one file per PDF.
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
        // toInt fails on text that is not a number and on numbers beyond int's range. For example,
        // "--jobs 4" sets jobs to 4, while "--jobs 0", "--jobs -2" and "--timeout abc" each return
        // their option's message.
        bool number = false;
        const int count = value.toInt(&number);
        if (!number || count <= 0)
            return option == QLatin1String("--timeout")
                ? QStringLiteral("--timeout needs a whole number of seconds above 0")
                : QStringLiteral("--jobs needs a whole number above 0");
        (option == QLatin1String("--timeout") ? options.timeoutSeconds : options.jobs) = count;
    } else if (value == QLatin1String("on") || value == QLatin1String("off")) {
        // Only --ocr is left in withValue by the time this branch is reached, so testing the value
        // here serves that option alone.
        options.choices.ocr = value == QLatin1String("on");
    } else {
        // Also reached only by --ocr, for any value other than on or off, such as "yes".
        return QStringLiteral("--ocr takes on or off, not %1").arg(value);
    }
    return {};
}

} // namespace

// Options are set over whatever ExtractOptions already holds, and a repeated option takes its last
// value: "--engine xpdf --engine pdfium" leaves PDFium. Parsing stops at the first problem, so
// later arguments are not read.
QString parseExtractArguments(const QStringList& arguments, ExtractOptions& options)
{
    // A name in this list always takes the next argument as its value, even one that begins with a
    // dash: "--output -x" writes to a file named -x.
    static const QStringList withValue{
        QStringLiteral("--engine"),   QStringLiteral("--output"),        QStringLiteral("--output-dir"),
        QStringLiteral("--report"),   QStringLiteral("--password-file"), QStringLiteral("--ocr"),
        QStringLiteral("--ocr-lang"), QStringLiteral("--timeout"),       QStringLiteral("--jobs")};
    bool onlyFiles = false;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        // A lone "-" and every argument after "--" are sources. For example, "a.pdf -- -b.pdf"
        // gives the sources a.pdf and -b.pdf.
        if (onlyFiles || !argument.startsWith(QLatin1Char('-')) || argument == QLatin1String("-")) {
            options.sources.append(argument);
        } else if (argument == QLatin1String("--")) {
            // The "--" itself is not kept as a source.
            onlyFiles = true;
        } else if (argument == QLatin1String("--join-hyphens")) {
            options.choices.joinHyphenatedWords = true;
        } else if (argument == QLatin1String("--stored-order")) {
            options.choices.followColumns = false;
        } else if (argument == QLatin1String("--no-headers-footers")) {
            options.choices.skipHeadersFooters = true;
        } else if (argument == QLatin1String("--layout")) {
            options.choices.keepLayout = true;
        } else if (argument == QLatin1String("--markdown")) {
            options.choices.textForm = TextForm::Markdown;
        } else if (argument == QLatin1String("--no-annotations")) {
            options.choices.includeAnnotations = false;
        } else if (argument == QLatin1String("--link-addresses")) {
            options.choices.showLinkAddresses = true;
        } else if (argument == QLatin1String("--recursive")) {
            options.folders = ExtractOptions::Folders::Walked;
        } else if (argument == QLatin1String("--skip-existing")) {
            options.existingFile = TextFilePlacement::ExistingFile::Skip;
        } else if (argument == QLatin1String("--keep-going")) {
            options.failures = BatchSetup::Failures::SkipFile;
        } else if (argument == QLatin1String("--windows-text")) {
            options.format = TextFileFormat::Windows;
        } else if (withValue.contains(argument)) {
            // An option that takes a value but is the last argument has nothing to take.
            if (i + 1 >= arguments.size())
                return QStringLiteral("%1 needs a value").arg(argument);
            // The pre-increment consumes the value, so the loop does not read it again as a source
            // or an option.
            if (const QString problem = takeValue(argument, arguments[++i], options); !problem.isEmpty())
                return problem;
        } else {
            // Any other dash argument is refused, including short forms such as "-j".
            return QStringLiteral("unknown option %1").arg(argument);
        }
    }
    // These checks run only after the whole list has been read, so the order of the options does
    // not matter. The first check that fails gives the message.
    if (options.sources.isEmpty())
        return QStringLiteral("no PDF files given");
    // The two output modes exclude each other: one joined text, or one file per PDF.
    if (!options.output.isEmpty() && !options.outputFolder.isEmpty())
        return QStringLiteral("--output and --output-dir cannot go together");
    if (options.outputFolder.isEmpty()) {
        // Skipping existing files and writing a per-file report only make sense with one file per
        // PDF, so without --output-dir they are usage errors rather than being silently ignored.
        if (options.existingFile == TextFilePlacement::ExistingFile::Skip)
            return QStringLiteral("--skip-existing goes with --output-dir");
        if (!options.reportFile.isEmpty())
            return QStringLiteral("--report goes with --output-dir");
    }
    // An empty text tells the caller the command is complete and consistent.
    return {};
}
