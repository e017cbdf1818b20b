#pragma once

#include "core/AppIdentity.h"
#include "core/Settings.h"
#include "extract/BatchConverter.h"
#include "gui/common/AppContext.h"

#include <QMainWindow>

#include <memory>

class EditActions;
class FindBar;
class OcrMenu;
class PlainTextConsoleLog;
class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QStatusBar;
class TextEditor;
class UpdateCheckUi;
class WindowGeometryKeeper;

// The main window: menus, buttons, the editor that receives the extracted text, and the status bar. It wires
// the menu items and buttons to their commands; the editor, the edit commands, the window's geometry and the
// update check each live in a class of their own.
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit MainWindow(const AppContext& context, QWidget* parent = nullptr);
    ~MainWindow() override;

    // False when the program's identity could not be read at creation; the program then ends.
    bool isStarted() const { return m_started; }
    const AppIdentity& identity() const { return m_identity; }
    // The folder the program writes to, ending in a separator.
    const QString& dataFolder() const { return m_dataFolder; }
    // Null when the window did not start.
    WindowGeometryKeeper* geometryKeeper() const { return m_geometryKeeper; }

    QString statusText() const;

    // The controls and menu items, for the program's tests.
    TextEditor* m_editor;
    // The console log of the command-line engine; kept, never shown.
    QPlainTextEdit* m_consoleView;
    QWidget* m_topBar;
    QWidget* m_bottomBar;
    QPushButton* m_loadButton;
    QPushButton* m_saveButton;
    QPushButton* m_feedbackButton;
    QPushButton* m_aboutButton;
    QStatusBar* m_statusBar;
    // Shown during a batch: the files done and the pages of the current file.
    QProgressBar* m_progressBar;
    // Beside the progress bar during a batch; Esc does the same.
    QPushButton* m_cancelButton;
    QAction* m_cancelAction;
    QMenu* m_contextMenu;
    EditActions* m_editActions;
    FindBar* m_findBar;

    QAction* m_clearAction;
    QAction* m_loadPdfAction;
    QAction* m_saveTextAction;
    QAction* m_exitAction;
    // The engines exclude each other: PDFium or Xpdf.
    QActionGroup* m_engineGroup;
    QAction* m_pdfiumAction;
    QAction* m_xpdfAction;
    QAction* m_wordWrapAction;
    QAction* m_joinHyphensAction;
    QAction* m_resetAction;
    QAction* m_onlineHelpAction;
    QAction* m_updateNotificationsAction;
    QAction* m_languageAction;
    QAction* m_feedbackAction;
    QAction* m_aboutAction;
    UpdateCheckUi* m_updateCheck;

    // Converts the files in order with the engine chosen now and appends their text to the editor, in worker
    // processes while the window goes on; files given during a batch join its end.
    void convertFiles(const QStringList& pdfFiles);
    bool isConverting() const { return m_batch && m_batch->isRunning(); }
    // Converts the files named on the command line as one batch once the event loop runs, so that the window
    // is on screen first; relative names are taken from the working folder.
    void convertFilesLater(const QStringList& pdfFiles, const QString& workingFolder);

signals:
    // A batch has ended and its outcome has been shown.
    void conversionFinished();

public slots:
    // Stops the running batch; the text of its finished files stays.
    void cancelConversion();
    void clearText();
    void openPdfFiles();
    void saveAsText();
    void chooseEngine(QAction* engineAction);
    void applyWordWrap();
    void saveJoinHyphens();
    void resetToDefaults();
    void showAbout();
    void chooseLanguage();
    // Remembers the language the user chose; it applies from the next start on.
    void saveLanguageFile(const QString& fileName);
    void sendFeedback();
    void openOnlineHelp();

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void setStatusText(const QString& text);
    void fileStarted(int index, int count);
    void showPageProgress(int page, int pages);
    void appendConvertedText(const QString& text);
    void endBatch(BatchConverter::Outcome outcome);
    // Commands that would change the text or start another batch wait while one runs.
    void setBatchRunning(bool running);

    void start();
    void openSettings();
    void restoreChoices();
    void buildLayout();
    // Writes the editor's text to a file the user chooses; false when the user cancels or the saving fails.
    bool saveText();
    // Asks whether to save text that would be lost otherwise; false when the command must not go on.
    // Asks whether to save text that would be lost; false when the command must not go on. *discarded tells
    // whether the user let the text go.
    bool settleUnsavedText(const QString& question, bool* discarded = nullptr);
    void buildMenus();
    QAction* addItem(QMenu* menu, const char* name, const QString& caption, const QString& icon = {});
    void addSeparator(QMenu* menu, const char* name);

    AppContext m_context;
    AppIdentity m_identity;
    bool m_started = false;
    QString m_dataFolder;
    std::unique_ptr<Settings> m_settings;
    WindowGeometryKeeper* m_geometryKeeper = nullptr;
    OcrMenu* m_ocrMenu = nullptr;
    std::unique_ptr<PlainTextConsoleLog> m_consoleLog;
    std::unique_ptr<BatchConverter> m_batch;
    int m_batchFile = 0;
    // Whether the batch's engine reports its pages as it goes; pdftotext does not.
    bool m_batchCountsPages = true;
    bool m_closeRequested = false;
    QLabel* m_statusPanel = nullptr;
};
