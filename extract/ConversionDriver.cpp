#include "extract/ConversionDriver.h"

#include "core/HyphenJoining.h"
#include "core/TextSink.h"
#include "extract/PasswordError.h"
#include "extract/TextEngine.h"

namespace {

// Takes the password off the engine however the batch ends, so that it does not outlive the batch.
class PasswordClearer
{
public:
    explicit PasswordClearer(TextEngine& engine)
        : m_engine(engine)
    {
    }
    ~PasswordClearer() { m_engine.setPassword(QString()); }
    PasswordClearer(const PasswordClearer&) = delete;
    PasswordClearer& operator=(const PasswordClearer&) = delete;

private:
    TextEngine& m_engine;
};

// Converts one file, asking for its password as long as the engine finds it missing or wrong. `given` holds
// the passwords of the batch so far, the newest last; they are tried silently before anyone is asked.
QString convertWithPassword(const QString& fileName, TextEngine& engine, BatchView& view, QStringList& given)
{
    QStringList tried;
    // The first attempt goes without a password: most files need none, and pdftotext refuses a file whose
    // user password is empty when it is given a wrong one.
    QStringList untried{QString()};
    for (auto it = given.crbegin(); it != given.crend(); ++it)
        untried.append(*it);
    bool askedForThisFile = false;
    for (;;) {
        if (untried.isEmpty()) {
            const std::optional<QString> answer = view.askPassword(fileName, askedForThisFile);
            if (!answer)
                throw PasswordError();
            askedForThisFile = true;
            // A password already found wrong for this file is not tried again.
            if (tried.contains(*answer))
                continue;
            given.removeAll(*answer);
            given.append(*answer);
            untried.append(*answer);
        }
        const QString password = untried.takeFirst();
        tried.append(password);
        engine.setPassword(password);
        try {
            return engine.convert(fileName);
        } catch (const PasswordError&) {
        }
    }
}

} // namespace

std::optional<QString> BatchView::askPassword(const QString&, bool)
{
    return std::nullopt;
}

void convertFiles(const QStringList& pdfFiles, TextEngine& engine, TextSink& sink, BatchView& view,
                  ConversionOptions options)
{
    const PasswordClearer clearer(engine);
    QStringList passwords;
    for (int i = 0; i < pdfFiles.size(); ++i) {
        const QString& fileName = pdfFiles[i];
        view.fileStarted(i, static_cast<int>(pdfFiles.size()));
        view.setStatusText(QStringLiteral("Loading ") + fileName + QStringLiteral("..."));
        view.deliverPendingEvents();
        const QString text = convertWithPassword(fileName, engine, view, passwords);
        sink.appendText(options.joinHyphenatedWords ? joinHyphenatedWords(text) : text);
    }
    view.setStatusText(QString());
    view.batchFinished();
}
