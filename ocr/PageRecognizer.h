#pragma once

#include "ocr/GrayImage.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class LanguageReaders;
class ScriptLanguages;
struct QuilloryOcrModule;
struct QuilloryOcrReader;

// Reads the text of page pictures with Tesseract, one recognition thread per core. The caller's thread renders
// the pictures, one page ahead of the recognitions, so that at most one picture per thread and one more are
// held at any time, whatever the number of pages. The engines share one recogniser, which keeps the loaded
// language data between files.
class PageRecognizer
{
public:
    // modulePath: the OCR module, libquillory-ocr.so in the program folder.
    explicit PageRecognizer(QString modulePath);
    ~PageRecognizer();
    PageRecognizer(const PageRecognizer&) = delete;
    PageRecognizer& operator=(const PageRecognizer&) = delete;

    // Whether pages without text are read at all; when not, the engines only count them.
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }
    // Tesseract's language codes joined by "+" ("deu+eng"), or "auto": each page in the language it is written in.
    void setLanguages(const QString& languages);
    const QString& languages() const { return m_languages; }
    // The number of recognition threads; the number of cores by default.
    void setThreadCount(int count);
    // Called on the caller's thread with the number (from 1) of the page being read and the number of pages
    // to read, before the first and after each page.
    void setProgress(std::function<void(int page, int pages)> progress) { m_progress = std::move(progress); }
    // A flag that, once set (from any thread), ends the reading within a moment: recognise throws
    // OcrCancelled.
    void setCancelFlag(const std::atomic_bool* flag) { m_cancelFlag = flag; }

    // Pages without text that were not read because OCR is off, counted since the last reset.
    int skippedPages() const { return m_skippedPages; }
    void countSkippedPages(int count) { m_skippedPages += count; }
    void resetSkippedPages() { m_skippedPages = 0; }

    // What a reading found out about a page besides its text.
    struct PageNotes
    {
        // Tesseract's mean confidence in the page's words, 0 to 100.
        int confidence = 0;
        // Quarter turns clockwise the page was given to read it upright.
        int quarterTurns = 0;
        // Degrees the page was turned to straighten its lines; 0 when it was not.
        double skewDegrees = 0;
        // The language the page was read in, when it was chosen for the page.
        QString language;
    };

    // Renders one page (its number from 1) on the caller's thread, the pages in the order given; throws to end the
    // reading.
    using Render = std::function<GrayImage(int page)>;
    // The text of each page, in the order given: lines ended by "\n", nothing at the end. Throws Exception
    // naming the page when a page cannot be read, and when the language data cannot be loaded.
    QStringList recognise(const QList<int>& pages, const Render& render);
    // The notes of each page of the last reading that finished, in the order of its pages.
    const QList<PageNotes>& lastNotes() const { return m_lastNotes; }

private:
    struct Reader;
    void prepareReaders(int count);
    void prepareAutomaticReaders(int count);

    QString m_modulePath;
    bool m_enabled = true;
    QString m_languages = QStringLiteral("eng");
    int m_threadCount;
    std::function<void(int, int)> m_progress;
    const std::atomic_bool* m_cancelFlag = nullptr;
    int m_skippedPages = 0;
    const QuilloryOcrModule* m_module = nullptr;
    // Readers for m_readerLanguages; made when first needed.
    std::vector<std::unique_ptr<Reader>> m_readers;
    QString m_readerLanguages;
    // For "auto": each thread's readers, and the language last found in each script.
    std::vector<std::unique_ptr<LanguageReaders>> m_languageReaders;
    std::unique_ptr<ScriptLanguages> m_scriptLanguages;
    QList<PageNotes> m_lastNotes;
};
