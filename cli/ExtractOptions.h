#pragma once

#include "core/TextFileFormat.h"
#include "extract/batch/BatchSetup.h"
#include "extract/textfiles/TextFilePlacement.h"

#include <QString>
#include <QStringList>

// quillory-extract's synopsis, which a usage error repeats, and its help, from which the manual page is made
// (help2man): "Usage:", "or:", the indented options and the headings ending in a colon are the forms it reads.
extern const char kExtractUsage[];
extern const char kExtractHelp[];

// What quillory-extract was asked to do, from its arguments.
struct ExtractOptions
{
    enum class Folders
    {
        // A folder given is a usage error.
        Refused,
        // A folder stands for the PDF files in it and its subfolders (--recursive).
        Walked
    };

    // The command line's engine is the PDF library's, with OCR in English, whatever the window's settings say.
    ConversionChoices choices{PdfEngine::Pdfium, false, true, QStringLiteral("auto")};
    // One text file for all (--output), or one per PDF in a folder (--output-dir); neither: standard output.
    QString output;
    QString outputFolder;
    QString passwordFile;
    // The JSON lines of --report, one per file.
    QString reportFile;
    int timeoutSeconds = 0;
    // The workers at most (--jobs); 0: one per core.
    int jobs = 0;
    Folders folders = Folders::Refused;
    TextFilePlacement::ExistingFile existingFile = TextFilePlacement::ExistingFile::Replace;
    BatchSetup::Failures failures = BatchSetup::Failures::EndBatch;
    TextFileFormat format = TextFileFormat::Linux;
    QStringList sources;
};

// Parses the arguments after the program's name; returns the text of a usage error, empty when there is none.
QString parseExtractArguments(const QStringList& arguments, ExtractOptions& options);
