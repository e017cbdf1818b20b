/*
 * Builds and runs the main window: the layout with the editor, page panel, find bar and button
 * bars, then the menus and the status bar. A batch starts in convertFiles. EditorConversion's
 * starting signal points the page panel and status panel at the batch and locks the commands. Its
 * ended signal runs endBatch, which unlocks them, reports the outcome and carries out any close
 * that waited. Closing, clearing and resetting all settle unsaved text first.
 */
#include "gui/main/MainWindow.h"

#include "extract/engines/PdfiumEngine.h"
#include "extract/textfiles/PdfSourceWalk.h"
#include "gui/common/ErrorBox.h"
#include "gui/common/FileDialogs.h"
#include "gui/common/RestartQuestion.h"
#include "gui/editor/CaretPage.h"
#include "gui/editor/EditActions.h"
#include "gui/editor/FindBar.h"
#include "gui/editor/TextEditor.h"
#include "gui/editor/TextSaving.h"
#include "gui/main/ButtonBar.h"
#include "gui/main/ConversionPanel.h"
#include "gui/main/FileDrops.h"
#include "gui/main/HelpMenu.h"
#include "gui/main/SettingsMenu.h"
#include "gui/main/WindowGeometryKeeper.h"
#include "gui/page/PagePanel.h"
#include "gui/page/PageSplitter.h"
#include "gui/textfiles/TextFilesDialog.h"
#include "i18n/Translation.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QVBoxLayout>

#include <functional>

static void initResources()
{
    // The pictures live in a static library; make sure the linker keeps them.
    Q_INIT_RESOURCE(icons);
}

MainWindow::MainWindow(const AppContext& context, ProgramStart start, QWidget* parent)
    : QMainWindow(parent)
    , m_context(context)
    , m_start(std::move(start))
{
    initResources();
    setObjectName(QStringLiteral("mainWindow"));
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    setWindowTitle(m_start.identity.title);
    // Files dropped on the window are converted; a folder stands for the PDF files in it and its subfolders, in
    // name order.
    setAcceptDrops(true);
    // The filter is parented to the window and lives as long as it.
    new FileDrops(this, [this](const QStringList& files) { convertFiles(PdfSourceWalk::pdfFilesOf(files)); });
    // The layout comes before the menus, which use the editor, find bar, splitter and saving it
    // makes; the word wrap below reads the settings menu that buildMenus creates.
    buildLayout();
    buildMenus();
    m_editor->configure();
    m_editor->setWordWrap(m_settingsMenu->wordWrap());
    // The keeper writes to the settings; it is enabled only once the restored geometry is in
    // place.
    m_geometryKeeper = new WindowGeometryKeeper(this, *m_start.settings);
    m_geometryKeeper->restore();
    m_geometryKeeper->setEnabled(true);
    // The panel takes its share of the window's restored width.
    m_splitter->showPanel(m_start.settings->showsPage());
    // Word reading starts with the saved OCR languages; each batch's starting signal sets it again
    // from that batch's setup.
    m_pagePanel->setWordReading(m_context.programFolder.ocrModule(), m_settingsMenu->conversionChoices().ocrLanguages);
    // The PDF library is loaded at start, so that one that is missing or broken is reported at once; the
    // workers load their own for the conversions, so the window keeps no document holder.
    runGuarded(this, [&] { PdfiumEngine(m_context.programFolder.pdfiumLibrary()).loadLibrary(); });
}

MainWindow::~MainWindow() = default;

std::unique_ptr<MainWindow> MainWindow::open(const AppContext& context)
{
    // No window is made when the start cannot be read; the caller gets null.
    std::optional<ProgramStart> start = ProgramStart::read(context);
    if (!start)
        return nullptr;
    return std::make_unique<MainWindow>(context, std::move(*start));
}

void MainWindow::buildLayout()
{
    // The first size, centred on the primary screen's available area; the saved geometry restored
    // later replaces it.
    resize(684, 441);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    // The central widget is one column with no margins or spacing: the top bar, the editor row
    // with stretch 1, the find bar and the bottom bar.
    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // Each entry ends with the object name of an action that buildMenus creates later.
    auto* topBar = new ButtonBar("topBar", ButtonBar::Side::Left, QMargins(2, 3, 3, 3),
                                 {{"loadButton", translate(QStringLiteral("Load PDF")),
                                   QStringLiteral("file_extension_pdf"), 100, "loadPdfAction"},
                                  {"saveButton", translate(QStringLiteral("Save TXT")),
                                   QStringLiteral("file_extension_txt"), 100, "saveTextAction"}},
                                 central);
    // The Load button is kept so that setBatchRunning can disable it along with the load commands.
    m_loadButton = topBar->button("loadButton");
    column->addWidget(topBar);

    auto* editorRow = new QHBoxLayout;
    editorRow->setContentsMargins(3, 0, 3, 0);
    m_editor = new TextEditor(central);
    m_editor->setObjectName(QStringLiteral("editor"));
    // The status callback reads m_conversionPanel only when it is called, so the panel can be
    // created further down; saving's status lines share the conversion's status line.
    m_saving = std::make_unique<TextSaving>(*m_editor, this,
                                            [this](const QString& line) { m_conversionPanel->setStatusText(line); });
    m_editor->links().setUrlOpener(m_context.urlOpener);
    // The page panel beside the editor, hidden until View > Show Page.
    m_splitter = new PageSplitter(m_editor, m_context.programFolder.pdfiumLibrary(), *m_start.settings, central);
    m_pagePanel = m_splitter->panel();
    editorRow->addWidget(m_splitter);
    column->addLayout(editorRow, 1);
    m_findBar = new FindBar(m_editor, central);
    column->addWidget(m_findBar);

    column->addWidget(new ButtonBar(
        "bottomBar", ButtonBar::Side::Right, QMargins(0, 3, 2, 3),
        {{"feedbackButton", translate(QStringLiteral("Send Feedback...")), QStringLiteral("feedback"), 150,
          "feedbackAction"},
         {"aboutButton", translate(QStringLiteral("About...")), QStringLiteral("about"), 150, "aboutAction"}},
        central));
    setCentralWidget(central);

    auto* statusBar = new QStatusBar(this);
    statusBar->setObjectName(QStringLiteral("statusBar"));
    m_conversionPanel = new ConversionPanel(statusBar, this);
    m_pageStatus = new QLabel(statusBar);
    m_pageStatus->setObjectName(QStringLiteral("pageStatus"));
    m_pageStatus->setTextFormat(Qt::PlainText);
    statusBar->addPermanentWidget(m_pageStatus);
    // The caret page writes into the permanent label and follows the panel. It must exist before
    // the conversion, which updates it after each appended file.
    m_caretPage = new CaretPage(*m_editor, *m_pagePanel, *m_pageStatus, this);
    connect(m_splitter, &PageSplitter::panelShown, m_caretPage, &CaretPage::update);
    m_conversion = new EditorConversion(*m_editor, *m_caretPage, m_saving->location(), this);
    connect(m_conversion, &EditorConversion::starting, this, [this](BatchConverter& batch, const BatchSetup& setup) {
        m_pagePanel->setWordReading(setup.conversion.ocrModule, setup.conversion.ocrLanguages);
        // Only the Pdfium engine counts pages; any other engine leaves the bar busy while it runs.
        m_conversionPanel->follow(batch, setup.conversion.engine == PdfEngine::Pdfium);
        setBatchRunning(true);
    });
    connect(m_conversion, &EditorConversion::ended, this, &MainWindow::endBatch);
    // The panel's Cancel button and Esc reach the same cancel that closing during a batch uses.
    connect(m_conversionPanel, &ConversionPanel::cancelRequested, this, &MainWindow::cancelConversion);
    setStatusBar(statusBar);
}

QAction* MainWindow::addItem(QMenu* menu, const char* name, const QString& caption, const QString& icon)
{
    QAction* action = menu->addAction(caption);
    action->setObjectName(QLatin1String(name));
    if (!icon.isEmpty())
        action->setIcon(ButtonBar::picture(icon));
    return action;
}

void MainWindow::buildMenus()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("menuBar"));
    const auto addMenu = [bar](const char* name, const QString& caption) {
        QMenu* menu = bar->addMenu(caption);
        menu->setObjectName(QLatin1String(name));
        return menu;
    };

    QMenu* file = addMenu("fileMenu", translate(QStringLiteral("&File")));
    m_clearAction = addItem(file, "clearAction", translate(QStringLiteral("&Clear")), QStringLiteral("page_white"));
    m_loadPdfAction = addItem(file, "loadPdfAction", translate(QStringLiteral("&Load PDF Files...")),
                              QStringLiteral("file_extension_pdf"));
    m_textFilesAction = addItem(file, "textFilesAction", translate(QStringLiteral("Convert to &Text Files...")));
    m_saveTextAction = addItem(file, "saveTextAction", translate(QStringLiteral("&Save as TXT...")),
                               QStringLiteral("file_extension_txt"));
    file->addSeparator()->setObjectName(QStringLiteral("exitSeparator"));
    QAction* exitAction = addItem(file, "exitAction", translate(QStringLiteral("E&xit")), QStringLiteral("exit"));
    m_loadPdfAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    m_textFilesAction->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O));
    m_saveTextAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    exitAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    // Added to the window too, so their shortcuts work while the File menu is closed.
    addActions({m_loadPdfAction, m_textFilesAction, m_saveTextAction, exitAction});

    m_editActions = new EditActions(m_editor, this);
    m_editActions->setObjectName(QStringLiteral("editActions"));
    QMenu* edit = addMenu("editMenu", translate(QStringLiteral("&Edit")));
    m_contextMenu = new QMenu(this);
    m_contextMenu->setObjectName(QStringLiteral("contextMenu"));
    // The Edit menu and the editor's context menu share one EditActions object, so their states
    // move together.
    m_editActions->addTo(edit, EditActions::Menu::Edit);
    m_editActions->addTo(m_contextMenu, EditActions::Menu::Context);
    edit->addSeparator()->setObjectName(QStringLiteral("findSeparator"));
    edit->addActions(m_findBar->commands());
    // The window's shortcuts reach the actions even while the menus are closed.
    addActions(edit->actions());
    connect(edit, &QMenu::aboutToShow, m_editActions, &EditActions::updateStates);
    connect(m_contextMenu, &QMenu::aboutToShow, m_editActions, &EditActions::updateStates);
    m_editor->setContextMenu(m_contextMenu);

    QMenu* view = addMenu("viewMenu", translate(QStringLiteral("&View")));
    addAction(m_splitter->addShowAction(view));

    m_settingsMenu =
        new SettingsMenu(addMenu("settingsMenu", translate(QStringLiteral("&Settings"))), *m_start.settings, this);
    connect(m_settingsMenu, &SettingsMenu::wordWrapChanged, m_editor, &TextEditor::setWordWrap);

    // The Help menu starts the update check as it is built.
    m_helpMenu = new HelpMenu(addMenu("helpMenu", translate(QStringLiteral("&Help"))), m_context, m_start, *m_editor,
                              *m_saving, this);

    // Every command runs guarded: an error it raises ends it in the error box.
    const std::pair<QAction*, std::function<void()>> commands[] = {
        {m_clearAction, [this] { clearText(); }},
        {m_loadPdfAction, [this] { openPdfFiles(); }},
        {m_textFilesAction, [this] { convertToTextFiles(); }},
        {m_saveTextAction, [this] { m_saving->save(); }},
    };
    // Each lambda copies its std::function, since a structured binding cannot be captured
    // directly.
    for (const auto& [action, command] : commands)
        connect(action, &QAction::triggered, this, [this, command = command] { runGuarded(this, command); });
    connect(m_settingsMenu, &SettingsMenu::resetRequested, this,
            [this] { runGuarded(this, [&] { resetToDefaults(); }); });
    // Exit goes through close, so it takes the same path through closeEvent as the title bar's
    // button.
    connect(exitAction, &QAction::triggered, this, &QWidget::close);
}

void MainWindow::resetToDefaults()
{
    // Refusing either the restart or the question about the text leaves everything as it was.
    if (!askToRestart(this)
        || !m_saving->settleUnsavedText(translate(QStringLiteral("Save the text before resetting?"))))
        return;
    // The window's last moves must not bring back the file that is deleted now.
    m_geometryKeeper->setEnabled(false);
    // The settings file is removed rather than rewritten, so the program started next finds none.
    QFile::remove(m_start.settings->fileName());
    QCoreApplication::processEvents();
    // Without a startProgram callback the window only closes.
    if (m_context.startProgram)
        m_context.startProgram(m_context.programFolder.executable());
    close();
}

QString MainWindow::statusText() const
{
    return m_conversionPanel->statusText();
}

void MainWindow::convertFiles(const QStringList& pdfFiles)
{
    // During a batch, new files join it with the batch's own choices rather than the current ones.
    if (isConverting())
        return m_conversion->addFiles(pdfFiles);
    // The choices are taken once for the whole batch.
    m_conversion->start(
        pdfFiles,
        BatchSetup::forProgram(m_context.programFolder, m_start.dataFolder, m_settingsMenu->conversionChoices()));
}

void MainWindow::cancelConversion()
{
    m_conversion->cancel();
}

void MainWindow::setBatchRunning(bool running)
{
    // While a batch runs, the commands that clear the text, start another conversion, reset or
    // change the language are off; Save stays on.
    for (QAction* action : {m_clearAction, m_loadPdfAction, m_textFilesAction, m_settingsMenu->resetAction(),
                            m_helpMenu->languageAction()})
        action->setEnabled(!running);
    m_loadButton->setEnabled(!running);
    // Read-only for the user; EditorConversion lifts it briefly for each appended file.
    m_editor->setReadOnly(running);
    m_editActions->updateStates();
}

void MainWindow::endBatch(const BatchConverter& batch, BatchConverter::Outcome outcome)
{
    setBatchRunning(false);
    m_conversionPanel->showEnd(batch, outcome);
    // A completed batch moves the caret to the document's start; a cancelled one leaves the caret
    // where it is.
    if (outcome == BatchConverter::Outcome::Completed)
        m_editor->SendScintilla(QsciScintillaBase::SCI_DOCUMENTSTART);
    else if (outcome == BatchConverter::Outcome::Failed)
        ErrorBox::showForFile(this, batch.errorMessage(), batch.failedFileName());
    emit conversionFinished();
    // A close requested during the batch goes on now, with its question about the text.
    if (m_closeRequested) {
        // Cleared before close, so that a close refused at the save question does not fire again
        // after a later batch.
        m_closeRequested = false;
        close();
    }
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // Closing during a batch cancels it; the window closes once the workers have ended.
    if (isConverting()) {
        // The event is ignored, and the close is retried from endBatch once the workers have
        // ended.
        m_closeRequested = true;
        m_conversion->cancel();
        event->ignore();
        return;
    }
    // A refused question keeps the window open with its text.
    if (!m_saving->settleUnsavedText(translate(QStringLiteral("Save the text before closing?")))) {
        event->ignore();
        return;
    }
    // The geometry of the last moments is saved now rather than after the quiet period.
    m_geometryKeeper->flush();
    m_splitter->keepPanelWidth();
    QMainWindow::closeEvent(event);
}

void MainWindow::convertFilesLater(const QStringList& pdfFiles, const QString& workingFolder)
{
    // Each name is resolved against workingFolder; absolute names pass through unchanged.
    QStringList files;
    const QDir folder(workingFolder);
    // The names are not cleaned: "dir/../file" must follow the links on the way, as the shell that gave it
    // did.
    for (const QString& file : pdfFiles)
        files.append(folder.absoluteFilePath(file));
    // Queued, so the files are converted once the event loop runs, after the caller has returned.
    QMetaObject::invokeMethod(
        this, [this, files] { convertFiles(files); }, Qt::QueuedConnection);
}

void MainWindow::clearText()
{
    if (!m_saving->settleUnsavedText(translate(QStringLiteral("Save the text before clearing?"))))
        return;
    m_editor->clearAll();
    // Clearing also makes the save location forget the files converted so far.
    m_saving->location().forgetConverted();
}

void MainWindow::convertToTextFiles()
{
    // The window's engine and options as they are now; the editor stays as it is.
    TextFilesDialog dialog(
        BatchSetup::forProgram(m_context.programFolder, m_start.dataFolder, m_settingsMenu->conversionChoices()),
        *m_start.settings, m_context.urlOpener, this);
    dialog.exec();
}

void MainWindow::openPdfFiles()
{
    const QStringList files = FileDialogs::getPdfFileNames(this);
    // A cancelled file dialog returns an empty list and starts nothing.
    if (!files.isEmpty())
        convertFiles(files);
}
