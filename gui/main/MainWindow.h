#pragma once

#include "core/AppIdentity.h"
#include "extract/batch/BatchConverter.h"
#include "extract/tools/ConsoleLog.h"
#include "gui/common/AppContext.h"
#include "gui/main/EditorConversion.h"
#include "gui/main/ProgramStart.h"

#include <QMainWindow>

#include <memory>

class CaretPage;
class ConversionPanel;
class EditActions;
class FindBar;
class HelpMenu;
class PagePanel;
class PageSplitter;
class QAction;
class QLabel;
class QMenu;
class QPushButton;
class SettingsMenu;
class TextEditor;
class TextSaving;
class WindowGeometryKeeper;

// The main window: menus, buttons, the editor that receives the extracted text, and the status bar. It wires
// the menu items and buttons to their commands; the editor, the edit commands, the Settings menu, the
// conversion into the editor, its status and progress, the page beside the text, the window's geometry and the
// update check each live in a class of their own. It is built once the program has read its identity, settings and
// language, complete and in that language. Its controls carry object names, by which the tests find them.
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    MainWindow(const AppContext& context, ProgramStart start, QWidget* parent = nullptr);
    ~MainWindow() override;

    // Reads what the program needs before its window (ProgramStart) and builds the window; nothing when the
    // program cannot start, after its error was shown.
    static std::unique_ptr<MainWindow> open(const AppContext& context);

    const AppIdentity& identity() const { return m_start.identity; }
    // The folder the program writes to, ending in a separator.
    const QString& dataFolder() const { return m_start.dataFolder; }
    WindowGeometryKeeper* geometryKeeper() const { return m_geometryKeeper; }
    QString statusText() const;
    // What the last batch logged: what pdftotext printed, and why pages were read by OCR.
    const TextConsoleLog& conversionLog() const { return m_conversion->log(); }

    // Converts the files in order with the engine chosen now and appends their text to the editor, in worker
    // processes while the window goes on; files given during a batch join its end.
    void convertFiles(const QStringList& pdfFiles);
    bool isConverting() const { return m_conversion->isRunning(); }
    // Converts the files named on the command line as one batch once the event loop runs, so that the window
    // is on screen first; relative names are taken from the working folder.
    void convertFilesLater(const QStringList& pdfFiles, const QString& workingFolder);

signals:
    // A batch has ended and its outcome has been shown.
    void conversionFinished();

public slots:
    // Stops the running batch; the text of its finished files stays.
    void cancelConversion();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildLayout();
    void buildMenus();
    QAction* addItem(QMenu* menu, const char* name, const QString& caption, const QString& icon = {});
    void clearText();
    void openPdfFiles();
    // File > Convert to Text Files: a text file per PDF, in a dialog of its own.
    void convertToTextFiles();
    void resetToDefaults();
    void endBatch(const BatchConverter& batch, BatchConverter::Outcome outcome);
    // Commands that would change the text or start another batch wait while one runs.
    void setBatchRunning(bool running);

    AppContext m_context;
    ProgramStart m_start;
    TextEditor* m_editor = nullptr;
    FindBar* m_findBar = nullptr;
    EditActions* m_editActions = nullptr;
    QPushButton* m_loadButton = nullptr;
    QAction* m_clearAction = nullptr;
    QAction* m_loadPdfAction = nullptr;
    QAction* m_textFilesAction = nullptr;
    QAction* m_saveTextAction = nullptr;
    PageSplitter* m_splitter = nullptr;
    PagePanel* m_pagePanel = nullptr;
    QLabel* m_pageStatus = nullptr;
    CaretPage* m_caretPage = nullptr;
    QMenu* m_contextMenu = nullptr;
    std::unique_ptr<TextSaving> m_saving;
    SettingsMenu* m_settingsMenu = nullptr;
    HelpMenu* m_helpMenu = nullptr;
    ConversionPanel* m_conversionPanel = nullptr;
    WindowGeometryKeeper* m_geometryKeeper = nullptr;
    EditorConversion* m_conversion = nullptr;
    bool m_closeRequested = false;
};
