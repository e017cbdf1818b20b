#include "ExtractCommand.h"

#include "ExtractOptions.h"
#include "PasswordSource.h"
#include "ProgressView.h"
#include "RunReport.h"
#include "SignalCatcher.h"
#include "core/AppIdentity.h"
#include "core/ConsoleText.h"
#include "core/ErrorText.h"
#include "core/TextDocument.h"
#include "extract/batch/BatchConverter.h"
#include "extract/textfiles/PdfSourceWalk.h"
#include "extract/textfiles/TextFileRun.h"
#include "ocr/OcrLanguages.h"
#include "platform/DataFolder.h"
#include "platform/Exception.h"
#include "platform/FileSystem.h"
#include "platform/OsError.h"
#include "platform/ProgramFolder.h"

#include <QEventLoop>
#include <QFile>
#include <QStandardPaths>

#include <csignal>
#include <functional>

namespace {

// What every run of the command has, set up once its arguments are read.
struct Run
{
    const ExtractOptions& options;
    BatchSetup& setup;
    ProgressView& view;
    std::FILE* err;
    // Stops the run for a signal; the signal's number is kept for the exit status.
    std::function<void()> stop;
    int signalNumber = 0;
};

void printError(std::FILE* err, const QString& text)
{
    printText(err, QStringLiteral("quillory-extract: %1\n").arg(text));
}

// A file's failure on one line: the message as the window's error box words it, after the file's name.
QString failureLine(const QString& file, const QString& message, WorkerProtocol::ErrorKind kind)
{
    // A time limit's message names its file already.
    if (kind == WorkerProtocol::ErrorKind::TimedOut)
        return message;
    QString text = errorBoxText(message);
    text.replace(QLatin1String("\r\n"), QLatin1String(" ")).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return file + QStringLiteral(": ") + text;
}

void writeText(const TextDocument& document, const QString& output, TextFileFormat format)
{
    if (!output.isEmpty()) {
        document.save(output, format);
        return;
    }
    // A reader that goes away ends the program as it ends other tools that write to a pipe, without a word
    // (the process library has ignored SIGPIPE for the workers' sake). The workers end with the program.
    std::signal(SIGPIPE, SIG_DFL);
    QFile out;
    if (!out.open(stdout, QIODevice::WriteOnly)
        || !TextRules::writeLines(out, document.lines().toUtf8(), document.lineBreakIn(format)))
        throw Exception(QStringLiteral("Cannot write the text to standard output"));
}

// Stops the run for a signal; the first signal's number is kept for the exit status.
void stopForSignal(Run& run, int number)
{
    if (run.signalNumber == 0)
        run.signalNumber = number;
    if (run.stop)
        run.stop();
}

// The files of the sources, with the folders walked for --recursive. A folder that cannot be read is reported;
// when failures end the batch, the files after it are left out. False when such a folder was found.
bool listFiles(Run& run, QStringList& files)
{
    if (run.options.folders == ExtractOptions::Folders::Refused) {
        files = run.options.sources;
        return true;
    }
    bool allRead = true;
    PdfSourceWalk walk(run.options.sources);
    while (const std::optional<PdfSourceWalk::Item> item = walk.next()) {
        if (item->kind == PdfSourceWalk::Item::Kind::Pdf) {
            files.append(item->path);
            continue;
        }
        allRead = false;
        printError(run.err, QStringLiteral("Cannot read the folder %1. %2").arg(item->path, osErrorText(item->error)));
        if (run.setup.failures == BatchSetup::Failures::EndBatch)
            break;
    }
    return allRead;
}

// The text of every file, joined as the window's editor joins them, to standard output or the --output file.
int writeOneText(Run& run)
{
    QStringList files;
    const bool allRead = listFiles(run, files);
    BatchConverter batch(run.setup);
    TextDocument document;
    QEventLoop loop;
    BatchConverter::Outcome outcome = BatchConverter::Outcome::Completed;
    bool done = false;
    int failedFiles = allRead ? 0 : 1;
    ProgressView& view = run.view;
    QObject::connect(&batch, &BatchConverter::fileStarted, &batch,
                     [&view](int index, int count, const QString&) { view.fileStarted(index, count); });
    QObject::connect(&batch, &BatchConverter::pageProgress, &batch,
                     [&view](int page, int pages) { view.pageDone(page, pages); });
    QObject::connect(&batch, &BatchConverter::ocrProgress, &batch,
                     [&view](int page, int pages) { view.ocrPageStarted(page, pages); });
    QObject::connect(&batch, &BatchConverter::fileConverted, &batch,
                     [&document](int, const QString& text) { document.appendText(text); });
    // With --keep-going each failure is told as it comes, with its file's name.
    if (run.setup.failures == BatchSetup::Failures::SkipFile)
        QObject::connect(&batch, &BatchConverter::fileFailed, &batch,
                         [&](int index, const QString& message, WorkerProtocol::ErrorKind kind) {
                             ++failedFiles;
                             view.printLine(QStringLiteral("quillory-extract: ")
                                            + failureLine(files[index], message, kind));
                         });
    QObject::connect(&batch, &BatchConverter::finished, &batch, [&](BatchConverter::Outcome result) {
        outcome = result;
        done = true;
        loop.quit();
    });
    run.stop = [&batch] { batch.cancel(); };
    batch.start(files);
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
        writeText(document, run.options.output, run.options.format);
    } catch (const Exception& error) {
        if (failure.isEmpty())
            failure = errorBoxText(error.message());
    }
    if (!failure.isEmpty()) {
        printError(run.err, failure);
        return 1;
    }
    if (outcome == BatchConverter::Outcome::Cancelled)
        return 128 + run.signalNumber;
    return failedFiles > 0 ? 1 : 0;
}

// A text file for every PDF file, below the --output-dir folder.
int writeTextFiles(Run& run, RunReport& report)
{
    TextFileRun::Options options;
    options.choices.place = TextFileChoices::Place::InFolder;
    options.choices.folder = run.options.outputFolder;
    options.choices.existingFile = run.options.existingFile;
    options.choices.format = run.options.format;
    TextFileRun textFiles(run.setup, options);
    QEventLoop loop;
    bool done = false;
    bool reportFailed = false;
    ProgressView& view = run.view;
    QObject::connect(&textFiles, &TextFileRun::progress, &textFiles,
                     [&view](int filesDone, int total) { view.filesDone(filesDone, total); });
    QObject::connect(&textFiles, &TextFileRun::fileFinished, &textFiles, [&](const TextFileRun::FileResult& result) {
        if (report.isOpen() && !report.add(result) && !reportFailed) {
            reportFailed = true;
            view.printLine(QStringLiteral("quillory-extract: Cannot write the report %1. %2")
                               .arg(run.options.reportFile, osErrorText(errno)));
        }
        if (result.status == TextFileRun::Status::Failed)
            view.printLine(QStringLiteral("quillory-extract: ")
                           + failureLine(result.source, result.error, result.errorKind));
    });
    QObject::connect(&textFiles, &TextFileRun::finished, &textFiles, [&] {
        done = true;
        loop.quit();
    });
    run.stop = [&textFiles] { textFiles.cancel(); };
    textFiles.start(run.options.sources);
    if (!done)
        loop.exec();
    view.batchFinished();
    if (run.signalNumber != 0)
        return 128 + run.signalNumber;
    return textFiles.failed() > 0 || reportFailed ? 1 : 0;
}

} // namespace

int runExtractCommand(const QStringList& arguments, std::FILE* out, std::FILE* err)
{
    const ProgramFolder program = ProgramFolder::ofRunningProgram();
    if (arguments.contains(QStringLiteral("--help"))) {
        printText(out, QString::fromLatin1(kExtractUsage) + QString::fromLatin1(kExtractHelp));
        return 0;
    }

    AppIdentity identity;
    try {
        identity = AppIdentity::ofExecutable(program.executable());
    } catch (const Exception& error) {
        printError(err, errorBoxText(error.message()));
        return 1;
    }
    if (arguments.contains(QStringLiteral("--version"))) {
        printText(out, identity.productName + QLatin1Char(' ') + identity.version + QLatin1Char('\n'));
        return 0;
    }

    ExtractOptions options;
    QString problem = parseExtractArguments(arguments, options);
    // A folder is walked only when asked for, as "cp" and "grep" do.
    for (const QString& source : options.sources) {
        if (problem.isEmpty() && options.folders == ExtractOptions::Folders::Refused
            && fileStatus(source).kind == FileKind::Folder)
            problem = QStringLiteral("%1 is a folder: --recursive converts the PDF files in it").arg(source);
    }
    if (!problem.isEmpty()) {
        printText(err, QStringLiteral("quillory-extract: %1\n%2").arg(problem, QString::fromLatin1(kExtractUsage)));
        return 2;
    }

    // A language that is not there is a mistake in the command, found before any file is converted.
    if (options.choices.ocr) {
        if (const std::optional<QString> missing = missingOcrLanguage(options.choices.ocrLanguages)) {
            printError(err, QStringLiteral("OCR language \"%1\" is not installed").arg(*missing));
            return 2;
        }
    }

    PasswordSource passwords(err);
    RunReport report;
    try {
        if (!options.passwordFile.isEmpty())
            passwords.readFile(options.passwordFile);
        if (!options.reportFile.isEmpty())
            report.open(options.reportFile);
    } catch (const Exception& error) {
        printError(err, error.message());
        return 1;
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
    setup.workers = options.jobs;
    setup.failures = options.failures;
    Run run{options, setup, view, err, {}, 0};
    setup.askPassword = [&run](const QString& fileName, bool wasWrong) {
        const std::optional<QString> answer = run.view.askPassword(fileName, wasWrong);
        if (const int signal = PasswordSource::takeInterruption())
            stopForSignal(run, signal);
        return answer;
    };
    SignalCatcher catcher;
    catcher.onSignal([&run](int number) { stopForSignal(run, number); });
    return options.outputFolder.isEmpty() ? writeOneText(run) : writeTextFiles(run, report);
}
