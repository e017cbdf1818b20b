#pragma once

#include <QDateTime>
#include <QString>

// A file for a console tool to write into: made new in `folder` as "temp-XXXXXX<suffix>", for the user alone
// (mode 0600), before the tool runs, so that runs at the same time never share one; the tool truncates it and
// keeps its mode. While it exists a worker's cleanup knows of it, and it is removed when it goes, however the
// tool left it: a link goes, never what it points to, and so does an empty folder.
class ToolOutputFile
{
public:
    // modificationTime, when valid, is set on the new file.
    ToolOutputFile(const QString& folder, const QString& suffix, const QDateTime& modificationTime = {});
    ~ToolOutputFile();
    ToolOutputFile(const ToolOutputFile&) = delete;
    ToolOutputFile& operator=(const ToolOutputFile&) = delete;

    // False when the file could not be made; the name is then empty.
    bool isCreated() const { return !m_fileName.isEmpty(); }
    const QString& fileName() const { return m_fileName; }

private:
    QString m_fileName;
};

// Removes what a console tool left at the name: the file, a link, or an empty folder.
void removeToolOutput(const QString& fileName);
