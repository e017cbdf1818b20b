/*
 * Builds a batch's setup from the program folder, the data folder and the user's conversion
 * choices: the program folder gives the worker program, PDF library, xpdf folder and OCR module,
 * and the choices give engine, OCR, languages and hyphen joining.
 */
#include "extract/BatchSetup.h"

#include "platform/ProgramFolder.h"

BatchSetup BatchSetup::forProgram(const ProgramFolder& program, const QString& dataFolder,
                                  const ConversionChoices& choices)
{
    BatchSetup setup;
    setup.workerProgram = program.extractProgram();
    setup.conversion.engine = choices.engine;
    setup.conversion.pdfiumLibrary = program.pdfiumLibrary();
    setup.conversion.toolFolder = program.xpdfFolder();
    setup.conversion.dataFolder = dataFolder;
    setup.conversion.ocr = choices.ocr;
    setup.conversion.ocrModule = program.ocrModule();
    setup.conversion.ocrLanguages = choices.ocrLanguages;
    setup.joinHyphenatedWords = choices.joinHyphenatedWords;
    return setup;
}
