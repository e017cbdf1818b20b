#pragma once

#include "extract/textfiles/TextFileRun.h"

#include <QByteArray>
#include <QString>

// The --report file of quillory-extract: one JSON object per line and file, appended as each file is done, so
// that a run that stops leaves the lines of the files it finished, a run started again adds its own after them,
// and several runs may share one file. A line holds "source", "output" (null when nothing was written),
// "status" ("converted", "skipped" or "failed"), "pages", "characters" and "seconds" (null unless converted;
// pages also when the engine does not count them) and "error" (null unless failed, or skipped as protected).
// Names keep every byte: one that is not UTF-8 has each such byte as the escape \udc80 to \udcff, which
// Python's json and os.fsencode() turn back into the name.
class RunReport
{
public:
    RunReport() = default;
    ~RunReport();
    RunReport(const RunReport&) = delete;
    RunReport& operator=(const RunReport&) = delete;

    // Opens the file for appending, made when missing. Throws Exception when it cannot be opened.
    void open(const QString& path);
    bool isOpen() const { return m_fd >= 0; }
    // Appends the file's line with one write, so that lines of runs at the same time never mix; false when the
    // line could not be written.
    bool add(const TextFileRun::FileResult& result);

    // The file's line, with its line end.
    static QByteArray line(const TextFileRun::FileResult& result);

private:
    int m_fd = -1;
};
