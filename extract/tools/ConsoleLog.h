#pragma once

#include <QString>

// Where a console tool's run is reported: the window's log box, or a text in memory.
class ConsoleLog
{
public:
    virtual ~ConsoleLog() = default;
    // Adds a line. When the log is not empty and does not end with a line break, the line starts on a new
    // line of its own, as adding a line to a multi-line text box does.
    virtual void appendLine(const QString& line) = 0;
    // Adds text as it is, without a line break of its own.
    virtual void appendText(const QString& text) = 0;
    virtual void clear() = 0;
};

// A log held in a string, with LF after every added line.
class TextConsoleLog : public ConsoleLog
{
public:
    void appendLine(const QString& line) override;
    void appendText(const QString& text) override;
    void clear() override;

    const QString& text() const { return m_text; }

private:
    QString m_text;
};
