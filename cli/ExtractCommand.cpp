#include "ExtractCommand.h"

#include "PasswordSource.h"
#include "core/AppIdentity.h"
#include "core/ConsoleText.h"
#include "core/ErrorText.h"
#include "core/TextDocument.h"
#include "extract/ConsoleLog.h"
#include "extract/ConversionDriver.h"
#include "extract/PdfiumEngine.h"
#include "extract/XpdfEngine.h"
#include "ocr/OcrLanguages.h"
#include "ocr/PageRecognizer.h"
#include "platform/DataFolder.h"
#include "platform/Exception.h"
#include "platform/ProgramFolder.h"

#include <QFile>
#include <QStandardPaths>

#include <memory>
#include <unistd.h>

namespace {

const char kUsage[] = "usage: quillory-extract [--engine pdfium|xpdf] [--join-hyphens] [--ocr on|off]\n"
                      "                        [--ocr-lang LANG[+LANG]] [--output FILE] [--password-file FILE] PDF...\n"
                      "       quillory-extract --version | --help\n"
                      "Extracts the text of PDF files. Without --output the text goes to standard output;\n"
                      "with it, the file is written as UTF-8 with a byte-order mark. --join-hyphens joins\n"
                      "words split at line ends (\"environ-\" / \"ment\"). Pages without text are read by\n"
                      "OCR unless --ocr off is given; --ocr-lang names Tesseract's languages (default eng).\n"
                      "Protected files are opened with the first line of the --password-file, or else with\n"
                      "a password typed at the terminal.\n";

// Progress goes to a terminal only, so that scripts reading standard error see nothing but errors.
class ProgressView : public BatchView
{
public:
    ProgressView(std::FILE* errorStream, int fileCount, PasswordSource& passwords)
        : m_errorStream(errorStream)
        , m_fileCount(fileCount)
        , m_toTerminal(isatty(fileno(errorStream)) != 0)
        , m_passwords(passwords)
    {
    }

    void setStatusText(const QString&) override {}
    void fileStarted(int index, int) override
    {
        m_fileNumber = index + 1;
        showProgress(0, 0);
    }
    void deliverPendingEvents() override {}
    void batchFinished() override
    {
        if (m_toTerminal)
            printText(m_errorStream, QStringLiteral("\r\x1b[K"));
    }
    std::optional<QString> askPassword(const QString& fileName, bool wasWrong) override
    {
        // The question starts on a line of its own, where the progress was.
        if (m_toTerminal)
            printText(m_errorStream, QStringLiteral("\r\x1b[K"));
        return m_passwords.ask(fileName, wasWrong);
    }
    void pageDone(int page, int pages) { showProgress(page, pages); }
    void ocrPageStarted(int page, int pages) { showProgress(page, pages, QStringLiteral("OCR page")); }

private:
    void showProgress(int page, int pages, const QString& what = QStringLiteral("page"))
    {
        if (!m_toTerminal || m_fileNumber == 0)
            return;
        QString line = QStringLiteral("\rfile %1 of %2").arg(m_fileNumber).arg(m_fileCount);
        if (pages > 0)
            line += QStringLiteral(", %1 %2 of %3").arg(what).arg(page).arg(pages);
        printText(m_errorStream, line + QStringLiteral("\x1b[K"));
    }

    std::FILE* m_errorStream;
    int m_fileCount;
    int m_fileNumber = 0;
    bool m_toTerminal;
    PasswordSource& m_passwords;
};

struct Options
{
    QString engine = QStringLiteral("pdfium");
    QString output;
    QString passwordFile;
    bool joinHyphens = false;
    bool ocr = true;
    QString ocrLanguages = QStringLiteral("eng");
    QStringList files;
};

// Parses the arguments after the program's name; returns an error text for a usage error.
QString parseArguments(const QStringList& arguments, Options& options)
{
    bool onlyFiles = false;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (onlyFiles || !argument.startsWith(QLatin1Char('-')) || argument == QLatin1String("-")) {
            options.files.append(argument);
        } else if (argument == QLatin1String("--")) {
            onlyFiles = true;
        } else if (argument == QLatin1String("--join-hyphens")) {
            options.joinHyphens = true;
        } else if (argument == QLatin1String("--engine") || argument == QLatin1String("--output")
                   || argument == QLatin1String("--password-file") || argument == QLatin1String("--ocr")
                   || argument == QLatin1String("--ocr-lang")) {
            if (i + 1 >= arguments.size())
                return QStringLiteral("%1 needs a value").arg(argument);
            const QString& value = arguments[++i];
            if (argument == QLatin1String("--engine"))
                options.engine = value;
            else if (argument == QLatin1String("--output"))
                options.output = value;
            else if (argument == QLatin1String("--password-file"))
                options.passwordFile = value;
            else if (argument == QLatin1String("--ocr-lang"))
                options.ocrLanguages = value;
            else if (value == QLatin1String("on") || value == QLatin1String("off"))
                options.ocr = value == QLatin1String("on");
            else
                return QStringLiteral("--ocr takes on or off, not %1").arg(value);
        } else {
            return QStringLiteral("unknown option %1").arg(argument);
        }
    }
    if (options.engine != QLatin1String("pdfium") && options.engine != QLatin1String("xpdf"))
        return QStringLiteral("unknown engine %1 (pdfium or xpdf)").arg(options.engine);
    if (options.files.isEmpty())
        return QStringLiteral("no PDF files given");
    return {};
}

void writeText(const TextDocument& document, const QString& output)
{
    if (!output.isEmpty()) {
        document.save(output);
        return;
    }
    QFile out;
    if (!out.open(stdout, QIODevice::WriteOnly)
        || !TextRules::writeLines(out, document.lines().toUtf8(), document.lineBreak()))
        throw Exception(QStringLiteral("Cannot write the text to standard output"));
}

} // namespace

int runExtractCommand(const QStringList& arguments, std::FILE* out, std::FILE* err)
{
    const ProgramFolder program = ProgramFolder::ofRunningProgram();
    if (arguments.contains(QStringLiteral("--help"))) {
        printText(out, QString::fromLatin1(kUsage));
        return 0;
    }

    AppIdentity identity;
    try {
        identity = AppIdentity::ofExecutable(program.executable());
    } catch (const Exception& error) {
        printText(err, QStringLiteral("quillory-extract: %1\n").arg(errorBoxText(error.message())));
        return 1;
    }
    if (arguments.contains(QStringLiteral("--version"))) {
        printText(out, identity.productName + QLatin1Char(' ') + identity.version + QLatin1Char('\n'));
        return 0;
    }

    Options options;
    if (const QString problem = parseArguments(arguments, options); !problem.isEmpty()) {
        printText(err, QStringLiteral("quillory-extract: %1\n%2").arg(problem, QString::fromLatin1(kUsage)));
        return 2;
    }

    // A language that is not there is a mistake in the command, found before any file is converted.
    if (options.ocr) {
        if (const std::optional<QString> missing = missingOcrLanguage(options.ocrLanguages)) {
            printText(err, QStringLiteral("quillory-extract: OCR language \"%1\" is not installed\n").arg(*missing));
            return 2;
        }
    }

    PasswordSource passwords(err);
    if (!options.passwordFile.isEmpty()) {
        try {
            passwords.readFile(options.passwordFile);
        } catch (const Exception& error) {
            printText(err, QStringLiteral("quillory-extract: %1\n").arg(error.message()));
            return 1;
        }
    }
    ProgressView view(err, static_cast<int>(options.files.size()), passwords);
    PageRecognizer recognizer(program.ocrModule());
    recognizer.setEnabled(options.ocr);
    recognizer.setLanguages(options.ocrLanguages);
    recognizer.setProgress([&view](int page, int pages) { view.ocrPageStarted(page, pages); });
    PdfiumEngine pdfium(program.pdfiumLibrary());
    pdfium.setPageProgress([&view](int page, int pages) { view.pageDone(page, pages); });
    pdfium.setPageRecognizer(&recognizer);
    TextConsoleLog log;
    std::unique_ptr<XpdfEngine> xpdf;
    if (options.engine == QLatin1String("xpdf")) {
        const QString dataFolder =
            chooseDataFolder(program.path(), QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation),
                             identity.companyName, identity.productName);
        xpdf = std::make_unique<XpdfEngine>(program.xpdfFolder(), dataFolder, log, pdfium);
        xpdf->setPageRecognizer(&recognizer);
    }
    TextEngine& engine = xpdf ? static_cast<TextEngine&>(*xpdf) : pdfium;

    TextDocument document;
    QString failure;
    try {
        convertFiles(options.files, engine, document, view, {options.joinHyphens});
    } catch (const Exception& error) {
        failure = error.message();
    } catch (const std::exception& error) {
        failure = QString::fromLocal8Bit(error.what());
    }
    view.batchFinished();
    // As in the window, the text of the files before a failed one is kept.
    try {
        writeText(document, options.output);
    } catch (const Exception& error) {
        if (failure.isEmpty())
            failure = error.message();
    }
    if (!failure.isEmpty()) {
        printText(err, QStringLiteral("quillory-extract: %1\n").arg(errorBoxText(failure)));
        return 1;
    }
    return 0;
}
