#include "extract/ConversionDriver.h"

#include "core/HyphenJoining.h"
#include "core/TextSink.h"
#include "extract/TextEngine.h"

void convertFiles(const QStringList& pdfFiles, TextEngine& engine, TextSink& sink, BatchView& view,
                  ConversionOptions options)
{
    for (int i = 0; i < pdfFiles.size(); ++i) {
        const QString& fileName = pdfFiles[i];
        view.fileStarted(i, static_cast<int>(pdfFiles.size()));
        view.setStatusText(QStringLiteral("Loading ") + fileName + QStringLiteral("..."));
        view.deliverPendingEvents();
        const QString text = engine.convert(fileName);
        sink.appendText(options.joinHyphenatedWords ? joinHyphenatedWords(text) : text);
    }
    view.setStatusText(QString());
    view.batchFinished();
}
