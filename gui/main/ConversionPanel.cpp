/*
 * Shows a batch conversion's state in the window's status bar: a status label, a progress bar, a
 * Cancel button, and an Escape action that emits cancelRequested just as the button does. follow
 * ties the panel to a batch and shows the running controls. The batch's file and page signals then
 * move the bar, and showEnd hides the controls and leaves a message for the outcome. m_file, set
 * at each file's start, is the base that page progress is added to.
 */
#include "gui/main/ConversionPanel.h"

#include "core/ErrorText.h"
#include "i18n/Translation.h"

#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>

namespace {

QString skippedPagesText(int pages)
{
    return translate(
               QStringLiteral("Pages without text: %1. Turn on Settings > Read Scanned Pages (OCR) to read them."))
        .arg(pages);
}

} // namespace

// The widgets belong to the status bar, while the panel and the Escape action belong to the
// window.
ConversionPanel::ConversionPanel(QStatusBar* bar, QWidget* window)
    : QObject(window)
    , m_statusLabel(new QLabel(bar))
    , m_progressBar(new QProgressBar(bar))
    , m_cancelButton(new QPushButton(translate(QStringLiteral("Cancel")), bar))
    , m_cancelAction(new QAction(window))
{
    m_statusLabel->setObjectName(QStringLiteral("statusPanel"));
    // File names and error messages come from outside.
    m_statusLabel->setTextFormat(Qt::PlainText);
    bar->addWidget(m_statusLabel, 1);
    // Each file is a hundred steps, filled by its pages.
    m_progressBar->setObjectName(QStringLiteral("progressBar"));
    m_progressBar->setMaximumWidth(200);
    m_progressBar->setTextVisible(false);
    m_progressBar->setAccessibleName(translate(QStringLiteral("Conversion progress")));
    m_progressBar->setVisible(false);
    bar->addPermanentWidget(m_progressBar);
    m_cancelButton->setObjectName(QStringLiteral("cancelButton"));
    m_cancelButton->setVisible(false);
    bar->addPermanentWidget(m_cancelButton);
    m_cancelAction->setObjectName(QStringLiteral("cancelAction"));
    m_cancelAction->setShortcut(QKeySequence(Qt::Key_Escape));
    // Escape only cancels while a conversion runs; setRunning switches it on and off.
    m_cancelAction->setEnabled(false);
    window->addAction(m_cancelAction);
    connect(m_cancelButton, &QPushButton::clicked, this, &ConversionPanel::cancelRequested);
    connect(m_cancelAction, &QAction::triggered, this, &ConversionPanel::cancelRequested);
}

QString ConversionPanel::statusText() const
{
    return m_statusLabel->text();
}

void ConversionPanel::setStatusText(const QString& text)
{
    m_statusLabel->setText(text);
}

void ConversionPanel::follow(BatchConverter& batch, bool countsPages)
{
    m_countsPages = countsPages;
    setRunning(true);
    connect(&batch, &BatchConverter::fileStarted, this, &ConversionPanel::showFileStarted);
    connect(&batch, &BatchConverter::pageProgress, this, &ConversionPanel::showPageProgress);
    // OCR progress is shown as text in the status label, not on the bar.
    connect(&batch, &BatchConverter::ocrProgress, this, [this](int page, int pages) {
        setStatusText(translate(QStringLiteral("OCR page %1 of %2")).arg(page).arg(pages));
    });
}

void ConversionPanel::showFileStarted(int index, int count, const QString& fileName)
{
    m_file = index;
    // With three files the range is 0 to 300, and the second file (index 1) starts at 100. Without
    // page counting the range is 0 to 0, which makes the bar a busy indicator.
    m_progressBar->setRange(0, m_countsPages ? count * 100 : 0);
    m_progressBar->setValue(index * 100);
    setStatusText(fillPlaceholders(translate(QStringLiteral("Loading %s...")), QLatin1String("%s"), {fileName}));
}

void ConversionPanel::showPageProgress(int page, int pages)
{
    // A file reporting no pages leaves the bar alone instead of dividing by zero. For page 2 of 4
    // in file 1, the value is 100 + 200 / 4 = 150.
    if (pages > 0 && m_countsPages)
        m_progressBar->setValue(m_file * 100 + page * 100 / pages);
}

void ConversionPanel::showEnd(const BatchConverter& batch, BatchConverter::Outcome outcome)
{
    setRunning(false);
    switch (outcome) {
    case BatchConverter::Outcome::Completed:
        // With OCR off, pages that are pictures give no text and are counted; the status says so and where to
        // turn OCR on.
        setStatusText(batch.skippedPages() == 0 ? QString() : skippedPagesText(batch.skippedPages()));
        break;
    case BatchConverter::Outcome::Cancelled:
        setStatusText(translate(QStringLiteral("Conversion cancelled.")));
        break;
    case BatchConverter::Outcome::Failed: {
        // What went wrong stays on one line once the error box is closed.
        QString error = errorBoxText(batch.errorMessage());
        // CRLF is replaced first, so that it becomes one space rather than two.
        error.replace(QLatin1String("\r\n"), QLatin1String(" ")).replace(QLatin1Char('\n'), QLatin1Char(' '));
        setStatusText(fillPlaceholders(translate(QStringLiteral("Conversion stopped at %s: %s")), QLatin1String("%s"),
                                       {QFileInfo(batch.failedFileName()).fileName(), error}));
        break;
    }
    }
}

void ConversionPanel::setRunning(bool running)
{
    m_progressBar->setVisible(running);
    m_cancelButton->setVisible(running);
    m_cancelAction->setEnabled(running);
}
