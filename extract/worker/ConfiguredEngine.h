#pragma once

#include "extract/protocol/ConversionOptions.h"
#include "extract/tools/ConsoleLog.h"

#include <functional>
#include <memory>

class PageRecognizer;
class PdfiumEngine;
class TextEngine;
class XpdfEngine;

// The engine a worker converts with, built once from a batch's ConversionOptions: the PDF library's engine, or
// the Xpdf engine with the PDF library's as its support, with the options' page analysis and OCR. It lives from
// one request to the next, so that a file counted for splitting stays open for its page ranges and the
// recogniser keeps its loaded language data.
class ConfiguredEngine
{
public:
    // Called with the page (from 1) and the page count: after each page the PDF library reads, and as OCR starts
    // each page.
    using Progress = std::function<void(int page, int pages)>;

    ConfiguredEngine(const ConversionOptions& options, const Progress& pageDone, const Progress& ocrPageStarted);
    ~ConfiguredEngine();
    ConfiguredEngine(const ConfiguredEngine&) = delete;
    ConfiguredEngine& operator=(const ConfiguredEngine&) = delete;

    const ConversionOptions& options() const { return m_options; }
    TextEngine& engine() { return *m_engine; }

    // A request begins: its password, its recognition threads (0 for one per core), an empty log and no pages
    // skipped yet.
    void startRequest(const QString& password, int ocrThreads);
    // The password is kept no longer than its request needs it.
    void endRequest();
    // What the request's conversion logged: what the console tool printed, and why pages were read by OCR.
    const QString& log() const { return m_log.text(); }
    // The request's pages without text left unread because OCR is off.
    int skippedPages() const;

private:
    ConversionOptions m_options;
    TextConsoleLog m_log;
    std::unique_ptr<PageRecognizer> m_recognizer;
    std::unique_ptr<PdfiumEngine> m_pdfium;
    std::unique_ptr<XpdfEngine> m_xpdf;
    TextEngine* m_engine = nullptr;
};
