#pragma once

#include "extract/batch/BatchFile.h"

#include <deque>

// The files of a batch, numbered from 0 over the whole batch, of which it keeps those from the first one whose
// text or failure has not been given yet: a batch that is fed file by file holds the files in work and no more.
class BatchFiles
{
public:
    void clear()
    {
        m_files.clear();
        m_first = 0;
    }
    void add(const QString& name)
    {
        m_files.emplace_back();
        m_files.back().name = name;
    }
    // A file from the first one kept on.
    BatchFile& operator[](int index) { return m_files[size_t(index - m_first)]; }
    const BatchFile& operator[](int index) const { return m_files[size_t(index - m_first)]; }
    // The number of files given to the batch so far.
    int end() const { return m_first + int(m_files.size()); }
    // The files before the index go.
    void dropBefore(int index)
    {
        while (m_first < index && !m_files.empty()) {
            m_files.pop_front();
            ++m_first;
        }
    }
    // The requests that wait for a worker among the files from `first` to before `last`, counted up to atMost.
    int waitingRequests(int first, int last, int atMost) const
    {
        int waiting = 0;
        for (int i = first; i < last && waiting < atMost; ++i)
            waiting += (*this)[i].waitingRequests();
        return std::min(waiting, atMost);
    }

    // The first file from `first` on that a worker has been at for more than the time limit; -1 when none.
    int firstOverTime(int first, qint64 limitMilliseconds) const
    {
        for (int i = first; i < end(); ++i) {
            const BatchFile& file = (*this)[i];
            if (file.isConverting() && file.clock.isValid() && file.clock.elapsed() > limitMilliseconds)
                return i;
        }
        return -1;
    }

private:
    std::deque<BatchFile> m_files;
    int m_first = 0;
};
