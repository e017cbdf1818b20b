#pragma once

#include "extract/ConsoleLog.h"

class QPlainTextEdit;

// The console log of the command-line engine, kept in the main window's hidden text box.
class PlainTextConsoleLog : public ConsoleLog
{
public:
    explicit PlainTextConsoleLog(QPlainTextEdit* view);

    void appendLine(const QString& line) override;
    void appendText(const QString& text) override;
    void clear() override;

private:
    QPlainTextEdit* m_view;
};
