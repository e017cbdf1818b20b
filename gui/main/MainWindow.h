#pragma once

#include "gui/common/AppContext.h"
#include "core/AppIdentity.h"
#include "extract/ConversionDriver.h"
#include "core/Settings.h"
#include "extract/PdfiumEngine.h"
#include "extract/XpdfEngine.h"

#include <QElapsedTimer>
#include <QMainWindow>

#include <memory>

class EditActions;
class QTimer;
class MemoLog;
class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QStatusBar;
class TextEditor;

// The main window: menus, buttons, the editor that receives the extracted text, and the status bar.
class MainWindow : public QMainWindow, private BatchView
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

    QString statusText() const;

    // Controls and menu items, by the names the rest of the program and its tests know them by.
    TextEditor* SynEdit1;
    QPlainTextEdit* MemoCMD;
    QWidget* Panel1;
    QWidget* Panel2;
    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* Button3;
    QPushButton* Button4;
    QStatusBar* StatusBar1;
    // Shown during a batch: the files done and the pages of the current file.
    QProgressBar* ProgressBar1;
    QMenu* PopupMenu1;
    EditActions* ActionList1;

    QAction* Clear1;
    QAction* LoadPDF1;
    QAction* SaveasTXT1;
    QAction* Exit1;
    QAction* PDFium1;
    QAction* Xpdf1;
    QAction* WordWrap1;
    QAction* ResettoDefaults1;
    QAction* Help2;
    QAction* UpdateNotifications1;
    QAction* Language1;
    QAction* SendFeedback1;
    QAction* About1;
    QTimer* TimerChecker;

    // Converts the files in order with the engine chosen now and appends their text to the editor.
    void convertFiles(const QStringList& PDFler);

public slots:
    void Clear1Click();
    void LoadPDF1Click();
    void SaveasTXT1Click();
    void PDFium1Click();
    void Xpdf1Click();
    void WordWrap1Click();
    void ResettoDefaults1Click();
    void About1Click();
    void Language1Click();
    // Remembers the language the user chose; it applies from the next start on.
    void SetLanguageFile(const QString& Filename);
    void SendFeedback1Click();
    void TimerCheckerTimer();
    void UpdateNotifications1Click();
    void Help2Click();
    void Exit1Click();

protected:
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void setStatusText(const QString& text) override;
    void fileStarted(int index, int count) override;
    void showPageProgress(int page, int pages);
    void deliverPendingEvents() override;
    void batchFinished() override;

    void FormCreate();
    void openSettings();
    void restoreGeometry();
    void restoreChoices();
    TextEngine& engineForBatch();
    void FormResize();
    void OnMove();
    void buildLayout();
    void buildMenus();
    QAction* addItem(QMenu* menu, const char* name, const QString& caption, const QString& icon = {});
    void addSeparator(QMenu* menu, const char* name);

    AppContext m_context;
    AppIdentity m_identity;
    bool m_started = false;
    QString m_dataFolder;
    std::unique_ptr<Settings> SettingsFile;
    // While on, moves and resizes of the window are saved.
    bool SaveGeometry = false;
    PdfiumEngine m_pdfiumEngine;
    std::unique_ptr<MemoLog> m_memoLog;
    std::unique_ptr<XpdfEngine> m_xpdfEngine;
    int m_batchDepth = 0;
    int m_batchFile = 0;
    QElapsedTimer m_progressPainted;
    bool m_closeRequested = false;
    QLabel* m_statusPanel = nullptr;
};
