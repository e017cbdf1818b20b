#pragma once

#include <QString>

// The path a console tool is given for a PDF file: its full path, or, for a name that Qt cannot put on a command
// line (one with bytes that are not UTF-8, see platform/FileNames.h), a path through this process's descriptor of
// the file, "/proc/PID/fd/N", which the tool opens as the same file. The descriptor lives as long as the object.
class ToolInputPath
{
public:
    // fullPath: the file's absolute path.
    explicit ToolInputPath(const QString& fullPath);
    ~ToolInputPath();
    ToolInputPath(const ToolInputPath&) = delete;
    ToolInputPath& operator=(const ToolInputPath&) = delete;

    const QString& path() const { return m_path; }

private:
    QString m_path;
    int m_fd = -1;
};
