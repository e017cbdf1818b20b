#pragma once

#include "extract/batch/WorkerProcess.h"

#include <QDir>

// A worker process of a batch and what it is doing.
struct BatchWorker
{
    struct Job
    {
        enum class Kind
        {
            Idle,
            CountPages,
            WholeFile,
            Range
        };

        Kind kind = Kind::Idle;
        int file = 0;
        int range = 0;
        qint32 requestId = 0;
    };

    WorkerProcess* process = nullptr;
    Job job;

    bool isIdle() const { return !process->isEnding() && job.kind == Job::Kind::Idle; }
    bool isBusy() const { return !process->isEnding() && job.kind != Job::Kind::Idle; }

    // Why the file a worker was at fails when its process ends without its text: it never started (the reason
    // given), or it crashed.
    static QString endedMessage(const QString& workerProgram, const QString& fileName, const QString& failureToStart)
    {
        if (!failureToStart.isEmpty())
            return QStringLiteral("Cannot start the converter %1: %2")
                .arg(QDir::toNativeSeparators(workerProgram), failureToStart);
        return QStringLiteral("The conversion of %1 stopped unexpectedly: the converter crashed or ran out of memory")
            .arg(fileName);
    }
};
