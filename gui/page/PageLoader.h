#pragma once

#include "extract/pdf/PageDrawing.h"

#include <QImage>
#include <QObject>
#include <QString>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

class PdfDocument;
class WordReader;

// Draws pages of PDF files on a thread of its own, so that the window never waits for one. Only the newest request
// counts: one asked for while another is drawn replaces any that still waits. The file drawn last stays open for
// the next page of it.
class PageLoader : public QObject
{
    Q_OBJECT
public:
    struct Request
    {
        QString fileName;
        QString password;
        // From 1.
        int page = 0;
        int pixelsWide = 0;
        // For a page without a text layer, whose text OCR made: the OCR module and languages ("eng+deu") that
        // find where its words stand; empty for none.
        QString ocrModule;
        QString ocrLanguages;

        bool isSamePage(const Request& other) const { return fileName == other.fileName && page == other.page; }
    };
    struct Result
    {
        Request request;
        QImage image;
        // The page's stored text and where each of its units stands on the image; for a page without a text
        // layer, the words OCR finds on it, which come in a second result for the same request.
        QString text;
        std::vector<PageDrawing::Box> boxes;
        // Why there is no image: the file is gone, it has no such page, or the library's error message.
        enum class Problem
        {
            None,
            FileGone,
            NoSuchPage,
            Failed
        };
        Problem problem = Problem::None;
        QString error;
    };

    explicit PageLoader(QString libraryPath, QObject* parent = nullptr);
    // Waits for the page being drawn, if any. The thread starts with the first request.
    ~PageLoader() override;

    void load(const Request& request);

signals:
    void loaded(const PageLoader::Result& result);

private:
    void run();
    Result draw(const Request& request);
    // The words OCR finds on the page of a result that has no text of its own; false when there is none to read.
    bool readWords(Result& result);
    void deliver(Result result);

    const QString m_libraryPath;
    std::unique_ptr<PdfDocument> m_document;
    std::unique_ptr<WordReader> m_wordReader;
    QString m_wordLanguages;
    QString m_openFile;
    QString m_openPassword;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::optional<Request> m_waiting;
    bool m_stopping = false;
    std::thread m_thread;
};
