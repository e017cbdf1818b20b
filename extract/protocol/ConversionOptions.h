#pragma once

#include "core/PdfEngine.h"
#include "core/TextForm.h"
#include "extract/analysis/PageAnnotation.h"

#include <QString>

#include <tuple>

// How every file of a batch is converted: what a worker needs beside the file itself.
struct ConversionOptions
{
    PdfEngine engine = PdfEngine::Pdfium;
    QString pdfiumLibrary;
    // The Xpdf engine's tool folder, and the data folder (ending in a separator) its text files go to.
    QString toolFolder;
    QString dataFolder;
    // Whether pages without text are read by OCR, with the OCR module and Tesseract's languages ("deu+eng").
    // Without OCR, such pages are only counted.
    bool ocr = false;
    QString ocrModule;
    QString ocrLanguages;
    // The page analysis of the PDF library's engine: a page's text in reading order where its stored order
    // evidently is not one, and the text set out as it stands on the page. They go to the worker, as they need
    // the page's characters.
    bool followColumns = true;
    bool keepLayout = false;
    // Plain text, or Markdown with the document's structure; Markdown reads the fonts' styles of every page.
    TextForm textForm = TextForm::Plain;
    // What a page holds beside its content: form fields' values, comments and marked passages in its text, named
    // with the words given; web links' addresses after their words.
    bool includeAnnotations = true;
    bool showLinkAddresses = false;
    AnnotationWords annotationWords{};
};

inline bool operator==(const ConversionOptions& a, const ConversionOptions& b)
{
    const auto fields = [](const ConversionOptions& o) {
        return std::tie(o.engine, o.pdfiumLibrary, o.toolFolder, o.dataFolder, o.ocr, o.ocrModule, o.ocrLanguages,
                        o.followColumns, o.keepLayout, o.textForm, o.includeAnnotations, o.showLinkAddresses,
                        o.annotationWords);
    };
    return fields(a) == fields(b);
}
