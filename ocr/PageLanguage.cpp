#include "ocr/PageLanguage.h"

#include "ocr/LanguageByWords.h"
#include "ocr/OcrLanguages.h"
#include "ocr/SampleBand.h"
#include "platform/Exception.h"

#include <QFile>

namespace {

const QString kEnglish = QStringLiteral("eng");
// The lines of text the script is looked for in, in turn until it is found, 0 for the whole page: two lines first,
// as the detection must cost little beside the reading of the page; lines of formulas or of few letters may not
// tell. The lines of the sample that tells the language of the script: each costs about a fortieth of a page of
// print to read.
constexpr int kScriptLines[] = {2, 6, 0};
// The lines of the samples read in turn until one has enough common words to tell the language: lines of formulas
// or names may have too few, and a page read whole in the wrong language costs twice.
constexpr int kSampleLines[] = {3, 10};

} // namespace

LanguageReaders::LanguageReaders(const QuilloryOcrModule& module, const QString& dataFolder)
    : m_module(module)
    , m_dataFolder(QFile::encodeName(dataFolder))
{
}

LanguageReaders::~LanguageReaders()
{
    for (QuilloryOcrReader* reader : std::as_const(m_readers))
        m_module.destroy(reader);
}

QuilloryOcrReader* LanguageReaders::reader(const QString& code)
{
    if (QuilloryOcrReader* made = m_readers.value(code))
        return made;
    QuilloryOcrReader* made = m_module.create(m_dataFolder.constData(), code.toUtf8().constData());
    if (!made)
        throw Exception(QStringLiteral("Cannot load the OCR language data \"%1\" from \"%2\"")
                            .arg(code, QFile::decodeName(m_dataFolder)));
    m_readers.insert(code, made);
    return made;
}

QuilloryOcrReader* LanguageReaders::anyReader(const QString& preferred)
{
    return m_readers.isEmpty() ? reader(preferred) : *m_readers.cbegin();
}

ScriptLanguages::ScriptLanguages(QStringList installed)
    : m_installed(std::move(installed))
{
}

QStringList ScriptLanguages::candidates(const QString& script) const
{
    QStringList found;
    if (!script.isEmpty())
        for (const QString& code : m_installed)
            if (ocrLanguageScripts(code).contains(script))
                found.append(code);
    return found.isEmpty() ? m_installed : found;
}

ScriptLanguages::Guess ScriptLanguages::firstGuess(const QString& script, const QStringList& candidates) const
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        const auto last = m_last.constFind(script);
        if (last != m_last.cend() && candidates.contains(last->code))
            return *last;
    }
    if (candidates.contains(kEnglish))
        return {kEnglish, false};
    return {candidates.isEmpty() ? kEnglish : candidates.first(), false};
}

void ScriptLanguages::remember(const QString& script, const QString& code, bool held)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_last.insert(script, {code, held});
}

PageLanguage choosePageLanguage(LanguageReaders& readers, ScriptLanguages& languages, const GrayImage& image,
                                QuilloryOcrCancel cancel, void* user, int* status)
{
    *status = kQuilloryOcrDone;
    const QuilloryOcrModule& module = readers.module();
    PageLanguage chosen;
    QuilloryOcrReader* detector = readers.anyReader(languages.firstGuess({}, languages.candidates({})).code);
    for (const int lines : kScriptLines) {
        const SampleBand band = lines > 0 ? sampleBand(image, lines) : SampleBand{0, image.height};
        // The detection's cost grows with the letters it sees; the middle of the lines has enough of them.
        const int left = lines > 0 ? image.width / 4 : 0;
        const int width = lines > 0 ? image.width / 2 : image.width;
        const unsigned char* pixels = image.pixels.data() + size_t(band.top) * size_t(image.width) + size_t(left);
        char script[64] = {};
        if (module.detectScript(detector, pixels, width, band.bottom - band.top, image.width, image.resolution, script,
                                int(sizeof script))) {
            chosen.script = QString::fromUtf8(script);
            break;
        }
        if (cancel && cancel(user)) {
            *status = kQuilloryOcrCancelled;
            return chosen;
        }
    }
    chosen.candidates = languages.candidates(chosen.script);
    const ScriptLanguages::Guess guess = languages.firstGuess(chosen.script, chosen.candidates);
    chosen.code = guess.code;
    if (chosen.candidates.size() < 2 || guess.held)
        return chosen;

    for (const int lines : kSampleLines) {
        const SampleBand sample = sampleBand(image, lines);
        QuilloryOcrNotes notes{};
        char* text = module.recognise(
            readers.reader(guess.code), image.pixels.data() + size_t(sample.top) * size_t(image.width), image.width,
            sample.bottom - sample.top, image.width, image.resolution, cancel, user, status, &notes);
        if (!text)
            break;
        const QString read = QString::fromUtf8(text);
        module.freeText(text);
        chosen.code = likeliestLanguage(read, chosen.candidates, guess.code);
        if (tellsLanguage(read, chosen.candidates))
            break;
    }
    if (*status != kQuilloryOcrCancelled)
        *status = kQuilloryOcrDone;
    return chosen;
}
