#pragma once

#include "extract/TextEngine.h"

class ConsoleLog;

// Converts a file with the Xpdf tool pdftotext, which writes the text to temp.txt in the data folder. What
// the tool prints goes to the log. A file the tool leaves no text for goes to the fallback engine.
class XpdfEngine : public TextEngine
{
public:
    // toolFolder: the tool's working folder, searched for it before PATH (the program folder's "xpdf").
    // dataFolder: where temp.txt is written; it ends with a separator.
    XpdfEngine(QString toolFolder, QString dataFolder, ConsoleLog& log, TextEngine& fallback);

    // The lines of the tool's text, each followed by CR LF. Throws when the text file exists but cannot
    // be read; the file then stays.
    QString convert(const QString& fileName) override;

private:
    QString m_toolFolder;
    QString m_dataFolder;
    ConsoleLog& m_log;
    TextEngine& m_fallback;
};
