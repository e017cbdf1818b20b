#pragma once

#include "extract/protocol/WorkerProtocol.h"

#include <QObject>
#include <QStringList>

class QProcess;
class QTimer;

// One worker process of a batch: the program's worker mode, fed requests on its standard input, its replies
// read from its standard output. Everything it reports comes through the event loop, never from inside a call
// made on it. The text files its tools announce are removed should it end before it could remove them.
class WorkerProcess : public QObject
{
    Q_OBJECT
public:
    WorkerProcess(const QString& program, const QStringList& arguments, QObject* parent);
    // A process still running is ended.
    ~WorkerProcess() override;

    // Requests sent before the process runs wait in its input.
    void send(const WorkerProtocol::Request& request);
    // Ends the process: SIGTERM, and SIGKILL should it not end within half a second. Its replies no longer
    // come.
    void end();
    // Ends its input, so that the worker ends once it has nothing left to do.
    void closeInput();
    bool isEnding() const { return m_ending; }

signals:
    void replied(const WorkerProtocol::Reply& reply);
    // The process has ended, after its last replies; failureToStart says why it never ran, empty when it did.
    void ended(const QString& failureToStart);

private:
    void readReplies();
    void processEnded();
    void removeToolFiles();

    QProcess* m_process;
    QTimer* m_killTimer;
    WorkerProtocol::FrameReader m_reader;
    QStringList m_toolFiles;
    bool m_ending = false;
};
