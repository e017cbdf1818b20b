#pragma once

#include "extract/batch/FileTextAssembly.h"
#include "extract/protocol/ConversionOptions.h"
#include "extract/protocol/WorkerProtocol.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class ProgramFolder;

// The user's choices for a batch, as the window's menus or quillory-extract's options give them.
struct ConversionChoices
{
    PdfEngine engine = PdfEngine::Pdfium;
    // Words split at line ends are joined (core/HyphenJoining.h).
    bool joinHyphenatedWords = false;
    bool ocr = false;
    // Tesseract's languages, "deu+eng", or "auto".
    QString ocrLanguages;
    // The page analysis: text in reading order, page headers and footers left out, the page's layout kept.
    bool followColumns = true;
    bool skipHeadersFooters = false;
    bool keepLayout = false;
    // Markdown is made from every page of a file at once, with its own paragraphs, joined words and running heads.
    TextForm textForm = TextForm::Plain;
    // Form fields' values, comments and marked passages in the text, named with the words given; web links'
    // addresses after their words.
    bool includeAnnotations = true;
    bool showLinkAddresses = false;
    AnnotationWords annotationWords{};
};

// Everything a batch is run with.
struct BatchSetup
{
    enum class Failures
    {
        // A file that fails ends the batch, as if the files had gone one by one.
        EndBatch,
        // A file that fails is reported, and the batch goes on with the next.
        SkipFile
    };

    // The program that serves the worker option, and the arguments it gets.
    QString workerProgram;
    QStringList workerArguments{QString::fromLatin1(WorkerProtocol::kWorkerOption)};
    ConversionOptions conversion;
    // What is done to each file's whole text: words split at line ends joined, page headers and footers left
    // out (core/HyphenJoining.h, extract/analysis/RunningHeads.h). They are the batch's, not the worker's, as they
    // need every page of the file, which a file split into page ranges has only here.
    bool joinHyphenatedWords = false;
    bool skipHeadersFooters = false;
    // At most this many workers; 0 means one per core.
    int workers = 0;
    // A file that takes longer than this many seconds fails; 0 means no limit.
    int fileTimeoutSeconds = 0;
    Failures failures = Failures::EndBatch;
    // Files of the PDF library with at least this many bytes are split into page ranges when there is more than
    // one worker; 0 never splits. In a file split into page ranges, each range reads its own pages without text
    // by OCR, with a progress count of its own.
    qint64 splitFileSize = 2 * 1024 * 1024;
    // The fewest pages of a range, so that each range pays for opening the file once more.
    int fewestRangePages = 64;
    // Asks for the password of a protected file (wasWrong: one given for it before was wrong); nothing gives up
    // on the file, which fails. Without it, a protected file fails at once. It may keep the
    // event loop running, as a modal dialog does.
    std::function<std::optional<QString>(const QString& fileName, bool wasWrong)> askPassword;

    // How each file's text is put together, its pages parted as its engine says.
    FileTextAssembly::Rules textRules(RunningHeads::PageBreak pageBreak) const;

    // The program's own batch: the workers, the PDF library, the Xpdf tools and the OCR module of its folder,
    // the data folder for the tools' text files, and the user's choices.
    static BatchSetup forProgram(const ProgramFolder& program, const QString& dataFolder,
                                 const ConversionChoices& choices);
};
