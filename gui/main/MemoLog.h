#pragma once

#include "extract/ConsoleLog.h"

class QPlainTextEdit;

// The console log over the main window's hidden text box.
class MemoLog : public ConsoleLog
{
public:
    explicit MemoLog(QPlainTextEdit* memo);

    void appendLine(const QString& line) override;
    void appendText(const QString& text) override;
    void clear() override;

private:
    QPlainTextEdit* m_memo;
};
