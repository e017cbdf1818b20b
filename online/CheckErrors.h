#pragma once

#include <QString>

// The failures one update check records, in the order they happened. The check consults it to decide whether
// an answer may be used, and the record stays with the check's state for whoever looks into a failed check.
// It has no lock: the worker writes it, and others read it only once the worker has published its end.
class CheckErrors
{
public:
    // Appends the message; a message of only blanks and control characters says nothing and is left out.
    void add(const QString& message);
    void clear();

    // The messages joined by two carriage returns; empty while nothing is recorded.
    QString text() const { return m_text; }
    // True once a message has been recorded, until clear().
    bool failed() const { return !m_text.isEmpty(); }

private:
    QString m_text;
};
