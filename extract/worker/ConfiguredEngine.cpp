/*
 * Builds a worker's conversion engine from ConversionOptions. The PDF library engine always exists
 * and holds the options, the recogniser and the log. For PdfEngine::Xpdf, an Xpdf engine is built
 * on top of it and takes over conversions. startRequest comes before each conversion and sets the
 * password, the OCR threads, a fresh log and a zero skip count; endRequest clears the passwords.
 */
#include "extract/worker/ConfiguredEngine.h"

#include "extract/engines/PdfiumEngine.h"
#include "extract/engines/XpdfEngine.h"
#include "ocr/PageRecognizer.h"

#include <QThread>

ConfiguredEngine::ConfiguredEngine(const ConversionOptions& options, const Progress& pageDone,
                                   const Progress& ocrPageStarted)
    : m_options(options)
    , m_recognizer(std::make_unique<PageRecognizer>(options.ocrModule))
    , m_pdfium(std::make_unique<PdfiumEngine>(options.pdfiumLibrary))
{
    // The recogniser is built even with OCR off, so skippedPages() can still read its count.
    m_recognizer->setEnabled(options.ocr);
    if (!options.ocrLanguages.isEmpty())
        m_recognizer->setLanguages(options.ocrLanguages);
    m_recognizer->setProgress(ocrPageStarted);

    m_pdfium->setPageProgress(pageDone);
    m_pdfium->setFollowColumns(options.followColumns);
    m_pdfium->setKeepLayout(options.keepLayout);
    m_pdfium->setTextForm(options.textForm);
    m_pdfium->setIncludeAnnotations(options.includeAnnotations);
    m_pdfium->setShowLinkAddresses(options.showLinkAddresses);
    m_pdfium->setAnnotationWords(options.annotationWords);
    m_pdfium->setPageRecognizer(m_recognizer.get());
    // The log says why pages were read by OCR, in the Xpdf engine's text from the PDF library too.
    m_pdfium->setLog(&m_log);
    // Requests go to the PDF library engine unless Xpdf is chosen below.
    m_engine = m_pdfium.get();

    if (options.engine == PdfEngine::Xpdf) {
        // The batch assembles the text; words split at line ends are joined there.
        m_xpdf = std::make_unique<XpdfEngine>(options.toolFolder, options.dataFolder, m_log, *m_pdfium);
        m_xpdf->setPageRecognizer(m_recognizer.get());
        m_xpdf->setKeepLayout(options.keepLayout);
        m_xpdf->setTextForm(options.textForm);
        m_xpdf->setAddsPageAdditions(options.includeAnnotations || options.showLinkAddresses);
        m_engine = m_xpdf.get();
    }
}

ConfiguredEngine::~ConfiguredEngine() = default;

void ConfiguredEngine::startRequest(const QString& password, int ocrThreads)
{
    // Both engines get the password, because with Xpdf the PDF library engine still opens the file
    // as its support.
    m_pdfium->setPassword(password);
    m_engine->setPassword(password);
    // Zero or less means one thread per core: with ocrThreads 0 and idealThreadCount() of 8, OCR
    // uses 8 threads.
    m_recognizer->setThreadCount(ocrThreads > 0 ? ocrThreads : QThread::idealThreadCount());
    m_recognizer->resetSkippedPages();
    m_log.clear();
}

void ConfiguredEngine::endRequest()
{
    m_pdfium->setPassword(QString());
    m_engine->setPassword(QString());
}

int ConfiguredEngine::skippedPages() const
{
    return m_recognizer->skippedPages();
}
