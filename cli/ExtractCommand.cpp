#include "ExtractCommand.h"

#include "PasswordSource.h"
#include "core/AppIdentity.h"
#include "core/ConsoleText.h"
#include "core/ErrorText.h"
#include "core/TextDocument.h"
#include "extract/BatchConverter.h"
#include "ocr/OcrLanguages.h"
#include "platform/DataFolder.h"
#include "platform/Exception.h"
#include "platform/ProgramFolder.h"

#include <QEventLoop>
#include <QFile>
#include <QSocketNotifier>
#include <QStandardPaths>

#include <csignal>
#include <functional>
#include <memory>
#include <unistd.h>

namespace {

// The synopsis, which a usage error repeats, and the help, from which the manual page is made (help2man): "Usage:",
// "or:", the indented options and the headings ending in a colon are the forms it reads.
const char kUsage[] = "Usage: quillory-extract [OPTION]... PDF...\n"
                      "  or:  quillory-extract --version | --help\n";
const char kHelp[] =
    "Extracts the text of PDF files with the engines and rules of the Quillory window. Without --output the text\n"
    "goes to standard output. Pages without text are read by OCR unless --ocr off is given. A protected file opens\n"
    "with the first line of the --password-file, or else with a password typed at the terminal.\n"
    "\n"
    "Options:\n"
    "      --engine pdfium|xpdf     the text engine (pdfium unless given)\n"
    "      --join-hyphens           join words split at line ends (\"environ-\" / \"ment\")\n"
    "      --stored-order           keep the order the file stores its text in; without it the pdfium engine\n"
    "                               gives a page whose columns are stored out of order in reading order\n"
    "      --no-headers-footers     leave out page headers, footers and page numbers\n"
    "      --layout                 set the text out as it stands on the page\n"
    "      --ocr on|off             read pages without text by OCR (on unless given)\n"
    "      --ocr-lang LANG[+LANG]   Tesseract's languages for OCR (eng unless given)\n"
    "      --timeout SECONDS        end a file that gives no text within SECONDS as a failure\n"
    "      --output FILE            write the text to FILE, as UTF-8 with a byte-order mark\n"
    "      --password-file FILE     open protected files with the first line of FILE\n"
    "      --help                   show this help and end\n"
    "      --version                show the program's name and version and end\n"
    "      --                       take every argument after it as a file, also one that begins with a dash\n"
    "\n"
    "Exit status:\n"
    "  0    every file was converted\n"
    "  1    a file failed; the text of the files before it was still written\n"
    "  2    the command was wrong\n"
    "  130  stopped by Ctrl+C (SIGINT), 143 by SIGTERM, 141 by a reader that went away (SIGPIPE)\n";

// Progress goes to a terminal only, so that scripts reading standard error see nothing but errors.
class ProgressView
{
public:
    ProgressView(std::FILE* errorStream, PasswordSource& passwords)
        : m_errorStream(errorStream)
        , m_toTerminal(isatty(fileno(errorStream)) != 0)
        , m_passwords(passwords)
    {
    }

    void fileStarted(int index, int count)
    {
        m_fileNumber = index + 1;
        m_fileCount = count;
        showProgress(0, 0);
    }
    void batchFinished()
    {
        if (m_toTerminal)
            printText(m_errorStream, QStringLiteral("\r\x1b[K"));
    }
    std::optional<QString> askPassword(const QString& fileName, bool wasWrong)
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
    // Both set when a file starts; nothing is shown before.
    int m_fileCount = 0;
    int m_fileNumber = 0;
    bool m_toTerminal;
    PasswordSource& m_passwords;
};

struct Options
{
    ConversionChoices choices{PdfEngine::Pdfium, false, true, QStringLiteral("eng")};
    QString output;
    QString passwordFile;
    int timeoutSeconds = 0;
    QStringList files;
};

// SIGINT and SIGTERM reach the event loop through a pipe, so that the batch ends its workers and the text of
// the finished files is still written.
int g_signalPipe[2] = {-1, -1};

void forwardSignal(int signal)
{
    const char number = char(signal);
    [[maybe_unused]] const ssize_t written = ::write(g_signalPipe[1], &number, 1);
}

class SignalCatcher
{
public:
    SignalCatcher()
    {
        if (::pipe(g_signalPipe) != 0)
            return;
        struct sigaction action = {};
        action.sa_handler = forwardSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        sigaction(SIGINT, &action, nullptr);
        sigaction(SIGTERM, &action, nullptr);
        m_notifier = std::make_unique<QSocketNotifier>(g_signalPipe[0], QSocketNotifier::Read);
    }

    // Calls the function with the number of each signal that arrives.
    template <typename Function> void onSignal(Function function)
    {
        if (!m_notifier)
            return;
        QObject::connect(m_notifier.get(), &QSocketNotifier::activated, m_notifier.get(), [function] {
            char number = 0;
            if (::read(g_signalPipe[0], &number, 1) == 1)
                function(int(number));
        });
    }

private:
    std::unique_ptr<QSocketNotifier> m_notifier;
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
            options.choices.joinHyphenatedWords = true;
        } else if (argument == QLatin1String("--stored-order")) {
            options.choices.followColumns = false;
        } else if (argument == QLatin1String("--no-headers-footers")) {
            options.choices.skipHeadersFooters = true;
        } else if (argument == QLatin1String("--layout")) {
            options.choices.keepLayout = true;
        } else if (argument == QLatin1String("--engine") || argument == QLatin1String("--output")
                   || argument == QLatin1String("--password-file") || argument == QLatin1String("--ocr")
                   || argument == QLatin1String("--ocr-lang") || argument == QLatin1String("--timeout")) {
            if (i + 1 >= arguments.size())
                return QStringLiteral("%1 needs a value").arg(argument);
            const QString& value = arguments[++i];
            if (argument == QLatin1String("--engine")) {
                // The engines' names live on the command line and nowhere else.
                if (value == QLatin1String("pdfium"))
                    options.choices.engine = PdfEngine::Pdfium;
                else if (value == QLatin1String("xpdf"))
                    options.choices.engine = PdfEngine::Xpdf;
                else
                    return QStringLiteral("unknown engine %1 (pdfium or xpdf)").arg(value);
            } else if (argument == QLatin1String("--output")) {
                options.output = value;
            } else if (argument == QLatin1String("--password-file")) {
                options.passwordFile = value;
            } else if (argument == QLatin1String("--ocr-lang")) {
                options.choices.ocrLanguages = value;
            } else if (argument == QLatin1String("--timeout")) {
                bool number = false;
                options.timeoutSeconds = value.toInt(&number);
                if (!number || options.timeoutSeconds <= 0)
                    return QStringLiteral("--timeout needs a whole number of seconds above 0");
            } else if (value == QLatin1String("on") || value == QLatin1String("off")) {
                options.choices.ocr = value == QLatin1String("on");
            } else {
                return QStringLiteral("--ocr takes on or off, not %1").arg(value);
            }
        } else {
            return QStringLiteral("unknown option %1").arg(argument);
        }
    }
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
    // A reader that goes away ends the program as it ends other tools that write to a pipe, without a word
    // (the process library has ignored SIGPIPE for the workers' sake). The workers end with the program.
    std::signal(SIGPIPE, SIG_DFL);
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
        printText(out, QString::fromLatin1(kUsage) + QString::fromLatin1(kHelp));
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
    if (options.choices.ocr) {
        if (const std::optional<QString> missing = missingOcrLanguage(options.choices.ocrLanguages)) {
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
    ProgressView view(err, passwords);
    // Only pdftotext writes to the data folder, which is then made where it is missing.
    const QString dataFolder = options.choices.engine == PdfEngine::Xpdf
        ? chooseDataFolder(program.path(), QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation),
                           identity.companyName, identity.productName)
        : QString();
    // The workers are this program, by its real path.
    BatchSetup setup = BatchSetup::forProgram(program, dataFolder, options.choices);
    setup.fileTimeoutSeconds = options.timeoutSeconds;
    // Stops the batch for a signal; set once the batch is there.
    std::function<void(int)> stopForSignal;
    setup.askPassword = [&view, &stopForSignal](const QString& fileName, bool wasWrong) {
        const std::optional<QString> answer = view.askPassword(fileName, wasWrong);
        if (const int signal = PasswordSource::takeInterruption())
            stopForSignal(signal);
        return answer;
    };

    BatchConverter batch(setup);
    TextDocument document;
    QEventLoop loop;
    BatchConverter::Outcome outcome = BatchConverter::Outcome::Completed;
    bool done = false;
    int signalNumber = 0;
    QObject::connect(&batch, &BatchConverter::fileStarted, &batch,
                     [&view](int index, int count, const QString&) { view.fileStarted(index, count); });
    QObject::connect(&batch, &BatchConverter::pageProgress, &batch,
                     [&view](int page, int pages) { view.pageDone(page, pages); });
    QObject::connect(&batch, &BatchConverter::ocrProgress, &batch,
                     [&view](int page, int pages) { view.ocrPageStarted(page, pages); });
    QObject::connect(&batch, &BatchConverter::fileConverted, &batch,
                     [&document](int, const QString& text) { document.appendText(text); });
    QObject::connect(&batch, &BatchConverter::finished, &batch, [&](BatchConverter::Outcome result) {
        outcome = result;
        done = true;
        loop.quit();
    });
    stopForSignal = [&](int number) {
        if (signalNumber == 0)
            signalNumber = number;
        batch.cancel();
    };
    SignalCatcher catcher;
    catcher.onSignal(stopForSignal);
    batch.start(options.files);
    if (!done)
        loop.exec();

    QString failure;
    if (outcome == BatchConverter::Outcome::Failed)
        failure = batch.errorKind() == WorkerProtocol::ErrorKind::TimedOut ? batch.errorMessage()
                                                                           : errorBoxText(batch.errorMessage());
    view.batchFinished();
    // As in the window, the text of the files before a failed one is kept, and so is that of the files
    // finished before a signal stopped the batch.
    try {
        writeText(document, options.output);
    } catch (const Exception& error) {
        if (failure.isEmpty())
            failure = errorBoxText(error.message());
    }
    if (!failure.isEmpty()) {
        printText(err, QStringLiteral("quillory-extract: %1\n").arg(failure));
        return 1;
    }
    if (outcome == BatchConverter::Outcome::Cancelled)
        return 128 + signalNumber;
    return 0;
}
