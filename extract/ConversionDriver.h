#pragma once

#include <QStringList>

#include <optional>

class TextEngine;
class TextSink;

// What a batch of conversions shows while it runs: the window, or the command line.
class BatchView
{
public:
    virtual ~BatchView() = default;
    virtual void setStatusText(const QString& text) = 0;
    // A file of the batch is about to be converted (index from 0).
    virtual void fileStarted(int index, int count) = 0;
    // Lets the window repaint and handle input between two files.
    virtual void deliverPendingEvents() = 0;
    // After the last file: the caret goes to the start of the text.
    virtual void batchFinished() = 0;
    // The file needs a password: the one to try, or nothing to give up on the file. wasWrong tells that the
    // password given last for this file did not open it. By default nobody is asked.
    virtual std::optional<QString> askPassword(const QString& fileName, bool wasWrong);
};

// What the driver does to each file's text before it is appended; by default the text stays as the engine
// gave it.
struct ConversionOptions
{
    // Words split at line ends are joined (core/HyphenJoining.h).
    bool joinHyphenatedWords = false;
};

// Converts the files in order with one engine and appends each file's text to the sink. An engine's error
// ends the batch at that file: it propagates, the text of earlier files stays, and the status text keeps
// naming the failed file. A file that needs a password is first tried with the passwords given before in the
// batch, newest first, and then with what the view answers until it opens; when the view gives up, the
// password error propagates. The engine keeps no password after the batch.
void convertFiles(const QStringList& pdfFiles, TextEngine& engine, TextSink& sink, BatchView& view,
                  ConversionOptions options = {});
