#pragma once

#include "extract/batch/BatchConverter.h"

#include <QObject>
#include <QString>

class QAction;
class QLabel;
class QProgressBar;
class QPushButton;
class QStatusBar;
class QWidget;

// The conversion's part of the main window's status bar: the status line, and during a batch its progress and
// its Cancel button, with Esc on the window for the same. It words what a batch reports in the interface
// language.
class ConversionPanel : public QObject
{
    Q_OBJECT
public:
    ConversionPanel(QStatusBar* bar, QWidget* window);

    QString statusText() const;
    void setStatusText(const QString& text);

    // Follows the batch from its start to its end; countsPages: whether its engine reports its pages (pdftotext
    // does not, and the bar is busy while it runs).
    void follow(BatchConverter& batch, bool countsPages);
    // The batch has ended: the progress goes and the status says how it ended.
    void showEnd(const BatchConverter& batch, BatchConverter::Outcome outcome);

signals:
    void cancelRequested();

private:
    void showFileStarted(int index, int count, const QString& fileName);
    void showPageProgress(int page, int pages);
    void setRunning(bool running);

    QLabel* m_statusLabel;
    QProgressBar* m_progressBar;
    QPushButton* m_cancelButton;
    QAction* m_cancelAction;
    int m_file = 0;
    bool m_countsPages = true;
};
