#pragma once

#include <QString>

// The program's named instance marker: a lock file in the user's runtime folder, held with a shared lock
// for the life of the process. Nobody ever tests it, so a second instance starts like the first; it only
// tells outside tools (installers, updaters) that the program is running.
class InstanceLock
{
public:
    explicit InstanceLock(const QString& name);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    bool isHeld() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};
