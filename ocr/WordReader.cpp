/*
 * Finds where the words of a page picture stand. read loads the OCR module on first use and picks
 * an engine. For fixed languages it creates one reader on the first call and keeps it. For "auto"
 * it uses a LanguageReaders set and ScriptLanguages built once, with choosePageLanguage choosing a
 * reader per picture. It calls the module's readWords, copies and frees the TSV text, and turns it
 * into OcrWords with fromTsv.
 */
#include "ocr/WordReader.h"

#include "ocr/OcrLanguages.h"
#include "ocr/OcrLibrary.h"
#include "ocr/PageLanguage.h"
#include "platform/Exception.h"

#include <QFile>
#include <QList>

WordReader::WordReader(QString modulePath, QString languages)
    : m_modulePath(std::move(modulePath))
    , m_languages(std::move(languages))
{
}

WordReader::~WordReader()
{
    m_automatic.reset();
    if (m_reader)
        m_module->destroy(m_reader);
}

std::vector<OcrWord> WordReader::read(const GrayImage& image)
{
    if (!m_module)
        m_module = &loadOcrModule(m_modulePath);
    QuilloryOcrReader* reader = m_reader;
    if (m_languages == kAutomaticOcrLanguage) {
        if (!m_automatic) {
            m_automatic = std::make_unique<LanguageReaders>(*m_module, ocrDataFolder());
            m_scriptLanguages = std::make_unique<ScriptLanguages>(installedOcrLanguages());
        }
        int status = kQuilloryOcrDone;
        // In "auto" mode the reader is looked up per picture, and m_reader is never created.
        reader = m_automatic->reader(
            choosePageLanguage(*m_automatic, *m_scriptLanguages, image, nullptr, nullptr, &status).code);
    } else if (!m_reader) {
        // If creation fails, m_reader stays null, so the next call tries again.
        m_reader = m_module->create(QFile::encodeName(ocrDataFolder()).constData(), m_languages.toUtf8().constData());
        if (!m_reader)
            throw Exception(QStringLiteral("Cannot load the OCR language data \"%1\"").arg(m_languages));
        reader = m_reader;
    }
    int status = kQuilloryOcrFailed;
    char* tsv = m_module->readWords(reader, image.pixels.data(), image.width, image.height, image.width,
                                    image.resolution, &status);
    if (!tsv)
        throw Exception(QStringLiteral("Cannot read the words of the page"));
    // The module's text is copied before freeText releases it.
    const QByteArray rows(tsv);
    m_module->freeText(tsv);
    return fromTsv(rows);
}

std::vector<OcrWord> WordReader::fromTsv(const QByteArray& tsv)
{
    // level page block paragraph line word left top width height confidence text; words are level 5.
    std::vector<OcrWord> words;
    QByteArray lastLine;
    int line = -1;
    for (const QByteArray& row : tsv.split('\n')) {
        const QList<QByteArray> fields = row.split('\t');
        // This skips the header row, rows of other levels and short rows.
        if (fields.size() < 12 || fields[0] != "5")
            continue;
        // Text is the last field, so any tabs inside it are restored by joining the remaining
        // fields.
        const QString text = QString::fromUtf8(fields.mid(11).join('\t')).trimmed();
        if (text.isEmpty())
            continue;
        const QByteArray lineKey = fields[2] + '.' + fields[3] + '.' + fields[4];
        if (lineKey != lastLine) {
            ++line;
            lastLine = lineKey;
        }
        OcrWord word;
        word.text = text;
        word.left = fields[6].toInt();
        word.top = fields[7].toInt();
        // The TSV gives width and height. For example, left 10 with width 30 gives right 40.
        word.right = word.left + fields[8].toInt();
        word.bottom = word.top + fields[9].toInt();
        word.line = line;
        words.push_back(word);
    }
    return words;
}
