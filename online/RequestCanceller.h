#pragma once

#include <QObject>

#include <atomic>

// Lets one thread end the form post another thread is waiting for. cancel() may be called from any thread;
// a post that sees the cancellation, before it starts or while it waits, aborts its request and fails.
// Once cancelled it stays cancelled.
class RequestCanceller : public QObject
{
    Q_OBJECT
public:
    void cancel();
    bool isCancelled() const { return m_cancelled.load(std::memory_order_acquire); }

signals:
    // Emitted by cancel() on the cancelling thread, after isCancelled() has turned true.
    void cancelled();

private:
    std::atomic<bool> m_cancelled{false};
};
