#pragma once

#include <QString>

#include <functional>

// What a worker process leaves behind when its batch ends it with SIGTERM: the console tool it runs and the
// file the tool writes (pdftotext's text, or pdftoppm's picture of a page for OCR), one of each at a time. The
// engines register both while they exist; the handler ends the tool and removes the file before the worker
// ends. Without the handler installed the registrations cost nothing.
namespace WorkerCleanup {

// Makes SIGTERM end the process at once, with exit status 143, after the cleanup.
void installTerminationHandler();

// The console tool running now; 0 when none runs.
void setToolProcess(qint64 pid);
// The tool's file; empty when there is none.
void setTemporaryFile(const QString& path);
// Told of every such file before the tool runs, so that the batch can remove it should the worker be killed
// without a chance to do it.
void setTemporaryFileObserver(std::function<void(const QString& path)> observer);

} // namespace WorkerCleanup
