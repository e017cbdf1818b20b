/*
 * Builds a batch's setup from the program's folder and the user's choices, and hands out the rules
 * by which each file's whole text is put together.
 */
#include "extract/batch/BatchSetup.h"

#include "platform/ProgramFolder.h"

FileTextAssembly::Rules BatchSetup::textRules(RunningHeads::PageBreak pageBreak) const
{
    // The page break comes from the file's engine, while both switches are the setup's own, and
    // forProgram turns them off for Markdown.
    return {joinHyphenatedWords, skipHeadersFooters, pageBreak};
}

BatchSetup BatchSetup::forProgram(const ProgramFolder& program, const QString& dataFolder,
                                  const ConversionChoices& choices)
{
    // Starts from BatchSetup's defaults (workers 0, no time limit, EndBatch, a 2 MiB split size),
    // which only the Markdown branch changes.
    BatchSetup setup;
    setup.workerProgram = program.extractProgram();
    setup.conversion.engine = choices.engine;
    setup.conversion.pdfiumLibrary = program.pdfiumLibrary();
    setup.conversion.toolFolder = program.xpdfFolder();
    setup.conversion.dataFolder = dataFolder;
    setup.conversion.ocr = choices.ocr;
    setup.conversion.ocrModule = program.ocrModule();
    setup.conversion.ocrLanguages = choices.ocrLanguages;
    setup.conversion.followColumns = choices.followColumns;
    setup.conversion.keepLayout = choices.keepLayout;
    setup.conversion.includeAnnotations = choices.includeAnnotations;
    setup.conversion.showLinkAddresses = choices.showLinkAddresses;
    setup.conversion.annotationWords = choices.annotationWords;
    setup.joinHyphenatedWords = choices.joinHyphenatedWords;
    setup.skipHeadersFooters = choices.skipHeadersFooters;
    setup.conversion.textForm = choices.textForm;
    if (choices.textForm == TextForm::Markdown) {
        // Headings' levels and lists run through the whole file, which a worker sees only when it has it whole;
        // the Markdown has its own paragraphs and leaves running heads out.
        setup.conversion.keepLayout = false;
        setup.joinHyphenatedWords = false;
        setup.skipHeadersFooters = false;
        // With a split size of 0, countsPagesFirst is false, so each Markdown file goes whole to
        // one worker.
        setup.splitFileSize = 0;
    }
    return setup;
}
