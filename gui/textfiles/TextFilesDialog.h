#pragma once

#include "core/TextFileChoices.h"
#include "extract/batch/BatchSetup.h"
#include "extract/textfiles/TextFileRun.h"

#include <QDialog>
#include <QStringList>

#include <memory>
#include <optional>

class QComboBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTimer;
class QTreeWidget;
class Settings;
class SourceList;
class UrlOpener;

// Convert to Text Files: the PDF files and folders to convert, where their text files go, what becomes of a
// text file that is there already and the files' form; then the run's progress, and at its end what became of
// the files, with each failure's file and reason. The run converts in the batch's worker processes with the
// window's engine and options and leaves the editor as it is; a file that fails does not stop it. A protected
// file asks for its password, with Skip Protected Files for the rest of the run. The choices come from the
// settings and go back to them when a run starts. File names and messages are shown as plain text; the controls
// carry object names, by which tests find them.
class TextFilesDialog : public QDialog
{
    Q_OBJECT
public:
    // setup: the window's batch, with its engine and options; opener: where Open Folder hands the folder.
    TextFilesDialog(BatchSetup setup, Settings& settings, UrlOpener* opener, QWidget* parent = nullptr);
    ~TextFilesDialog() override;

    // Files and folders that join the list.
    void addSources(const QStringList& paths);
    bool isRunning() const { return m_run && m_run->isRunning(); }

signals:
    // A run has ended and its summary is shown.
    void runFinished();

public slots:
    // Closing during a run cancels it, and the dialog closes once the run has ended.
    void reject() override;

private:
    QWidget* buildChoicesPage();
    QWidget* buildProgressPage();
    QWidget* buildSummaryPage();
    TextFileChoices choices() const;
    void showChoices(const TextFileChoices& choices);
    void updateButtons();
    void addFiles();
    void addFolder();
    void browseFolder();
    void convert();
    std::optional<QString> askPassword(const QString& fileName, bool wasWrong);
    void showProgress();
    void addToSummary(const TextFileRun::FileResult& result);
    void showEnd(BatchConverter::Outcome outcome);
    void openFolder();

    BatchSetup m_setup;
    Settings& m_settings;
    UrlOpener* m_opener;
    std::unique_ptr<TextFileRun> m_run;
    TextFileChoices m_runChoices;
    QStringList m_runSources;
    bool m_skipProtectedFiles = false;
    bool m_closeRequested = false;

    // The controls; each one's object name is its name without "m_".
    QStackedWidget* m_pages;
    SourceList* m_sourceList;
    QPushButton* m_addFilesButton;
    QPushButton* m_addFolderButton;
    QPushButton* m_removeButton;
    QRadioButton* m_besideButton;
    QRadioButton* m_folderButton;
    QLineEdit* m_folderEdit;
    QPushButton* m_browseButton;
    QComboBox* m_existingBox;
    QComboBox* m_formatBox;
    QLabel* m_currentLabel;
    QProgressBar* m_progressBar;
    QLabel* m_countLabel;
    QLabel* m_timeLabel;
    QTimer* m_clockTimer;
    QLabel* m_summaryLabel;
    QLabel* m_notPdfLabel;
    QTreeWidget* m_problemList;
    QDialogButtonBox* m_buttons;
    QPushButton* m_convertButton;
    QPushButton* m_cancelButton;
    QPushButton* m_openFolderButton;
    QPushButton* m_closeButton;
};
