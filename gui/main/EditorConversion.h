#pragma once

#include "extract/batch/BatchConverter.h"
#include "extract/tools/ConsoleLog.h"

#include <QObject>
#include <QStringList>

#include <memory>

class CaretPage;
class QWidget;
class SaveLocation;
class TextEditor;

// The main window's conversion into its editor: runs a batch of PDF files in worker processes while the window
// goes on, appends each file's text to the editor as it comes, with the file and page each of its lines came
// from, and keeps what the batch logged. Protected files ask for their password in a dialog over the window.
class EditorConversion : public QObject
{
    Q_OBJECT
public:
    EditorConversion(TextEditor& editor, CaretPage& caretPage, SaveLocation& saveLocation, QWidget* window);
    ~EditorConversion() override;

    // Starts a batch whose files all convert with the setup's choices.
    void start(const QStringList& pdfFiles, BatchSetup setup);
    // Files given during a batch join its end.
    void addFiles(const QStringList& pdfFiles);
    bool isRunning() const { return m_batch && m_batch->isRunning(); }
    // Stops the running batch; the text of its finished files stays.
    void cancel();
    // What the last batch logged: what pdftotext printed, and why pages were read by OCR.
    const TextConsoleLog& log() const { return m_log; }

signals:
    // A batch is about to start: the window's parts may follow it.
    void starting(BatchConverter& batch, const BatchSetup& setup);
    // The batch has ended; its text is in the editor.
    void ended(const BatchConverter& batch, BatchConverter::Outcome outcome);

private:
    // Adds a converted file's text to the editor with the pages its lines came from.
    void append(const QString& text, const QString& fileName, const BatchConverter::FileFacts& facts);

    TextEditor& m_editor;
    CaretPage& m_caretPage;
    SaveLocation& m_saveLocation;
    QWidget* m_window;
    TextConsoleLog m_log;
    std::unique_ptr<BatchConverter> m_batch;
};
