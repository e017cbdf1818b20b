#pragma once

#include "ocr/GrayImage.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

class LanguageReaders;
class ScriptLanguages;
struct QuilloryOcrModule;
struct QuilloryOcrReader;

// A word Tesseract read, with its box in the picture's pixels and the line it belongs to (numbered in the order
// Tesseract gives the lines).
struct OcrWord
{
    QString text;
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int line = 0;
};

// Reads where the words of a page picture stand, for showing a text that OCR made beside its page. One reader,
// used by one thread.
class WordReader
{
public:
    // modulePath: the OCR module; languages: Tesseract's codes joined by "+", or "auto" for the page's own.
    WordReader(QString modulePath, QString languages);
    ~WordReader();
    WordReader(const WordReader&) = delete;
    WordReader& operator=(const WordReader&) = delete;

    // The words of the picture as it lies. Throws Exception when the module or its language data cannot be
    // loaded, or the picture not read.
    std::vector<OcrWord> read(const GrayImage& image);

    // The words of Tesseract's TSV rows.
    static std::vector<OcrWord> fromTsv(const QByteArray& tsv);

private:
    QString m_modulePath;
    QString m_languages;
    const QuilloryOcrModule* m_module = nullptr;
    QuilloryOcrReader* m_reader = nullptr;
    std::unique_ptr<LanguageReaders> m_automatic;
    std::unique_ptr<ScriptLanguages> m_scriptLanguages;
};
