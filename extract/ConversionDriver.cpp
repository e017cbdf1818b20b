#include "extract/ConversionDriver.h"

#include "core/TextSink.h"
#include "extract/TextEngine.h"

void MultiPDFYukle(const QStringList& PDFler, TextEngine& engine, TextSink& sink, BatchView& view)
{
    for (int i = 0; i < PDFler.size(); ++i) {
        const QString& dosyaadi = PDFler[i];
        view.fileStarted(i, static_cast<int>(PDFler.size()));
        view.setStatusText(QStringLiteral("Loading ") + dosyaadi + QStringLiteral("..."));
        view.deliverPendingEvents();
        sink.appendText(engine.convert(dosyaadi));
    }
    view.setStatusText(QString());
    view.batchFinished();
}
