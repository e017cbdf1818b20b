/*
 * Converts the PDF files in the given order, appending each one's text to the sink. The view's
 * status names each file while it loads and is cleared when the batch finishes.
 */
#include "app/ConversionDriver.h"

#include "app/TextSink.h"
#include "extract/TextEngine.h"

void MultiPDFYukle(const QStringList& PDFler, TextEngine& engine, TextSink& sink, BatchView& view)
{
    for (const QString& dosyaadi : PDFler) {
        view.setStatusText(QStringLiteral("Loading ") + dosyaadi + QStringLiteral("..."));
        view.deliverPendingEvents();
        sink.appendText(engine.convert(dosyaadi));
    }
    view.setStatusText(QString());
    view.batchFinished();
}
