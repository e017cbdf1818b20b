#include "extract/ConversionDriver.h"

#include "core/TextSink.h"
#include "extract/TextEngine.h"

void convertFiles(const QStringList& pdfFiles, TextEngine& engine, TextSink& sink, BatchView& view)
{
    for (int i = 0; i < pdfFiles.size(); ++i) {
        const QString& fileName = pdfFiles[i];
        view.fileStarted(i, static_cast<int>(pdfFiles.size()));
        view.setStatusText(QStringLiteral("Loading ") + fileName + QStringLiteral("..."));
        view.deliverPendingEvents();
        sink.appendText(engine.convert(fileName));
    }
    view.setStatusText(QString());
    view.batchFinished();
}
