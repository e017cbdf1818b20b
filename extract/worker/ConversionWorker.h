#pragma once

#include <QString>

#include <functional>

// The worker side of a batch: serves the requests of extract/protocol/WorkerProtocol.h that arrive on standard input,
// one at a time, and answers on standard output, until standard input ends. Anything else the process prints
// goes to standard error. SIGTERM ends the worker at once, with the console tool it runs and the tool's text
// file. Returns the exit status.
struct WorkerHooks
{
    // Called after each page a request converts, before its progress is sent.
    std::function<void(const QString& file, int page, int pages)> pageDone;
    // Called before a request's file is converted.
    std::function<void(const QString& file)> fileStarting;
};

int runConversionWorker(const WorkerHooks& hooks = {});
