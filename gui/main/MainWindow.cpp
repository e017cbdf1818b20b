#include "gui/main/MainWindow.h"

#include "core/ErrorText.h"
#include "core/VendorSite.h"
#include "core/VersionInfo.h"
#include "extract/PdfiumEngine.h"
#include "gui/about/AboutDialog.h"
#include "gui/about/RandomSource.h"
#include "gui/about/TickSource.h"
#include "gui/common/ErrorBox.h"
#include "gui/common/FileDialogs.h"
#include "gui/common/MessageBox.h"
#include "gui/common/RestartQuestion.h"
#include "gui/feedback/FeedbackDialog.h"
#include "gui/language/LanguageDialog.h"
#include "gui/main/EditActions.h"
#include "gui/main/FindBar.h"
#include "gui/main/LateTranslation.h"
#include "gui/main/OcrMenu.h"
#include "gui/main/PasswordDialog.h"
#include "gui/main/PlainTextConsoleLog.h"
#include "gui/main/TextEditor.h"
#include "gui/main/WindowGeometryKeeper.h"
#include "gui/update/UpdateCheckUi.h"
#include "i18n/Translation.h"
#include "platform/DataFolder.h"
#include "platform/UrlOpener.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QVBoxLayout>

static void initResources()
{
    // The pictures live in a static library; make sure the linker keeps them.
    Q_INIT_RESOURCE(icons);
}

namespace {

QIcon picture(const QString& name)
{
    return QIcon(QStringLiteral(":/icons/") + name);
}

QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption, const QString& icon, int width)
{
    auto* button = new QPushButton(picture(icon), caption, parent);
    button->setObjectName(QLatin1String(name));
    // The classic size at least; a longer caption widens the button.
    button->setMinimumSize(width, 34);
    button->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    return button;
}

} // namespace

MainWindow::MainWindow(const AppContext& context, QWidget* parent)
    : QMainWindow(parent)
    , m_context(context)
{
    initResources();
    setObjectName(QStringLiteral("mainWindow"));
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    buildLayout();
    buildMenus();
    start();
}

MainWindow::~MainWindow() = default;

void MainWindow::buildLayout()
{
    resize(684, 441);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_topBar = new QWidget(central);
    m_topBar->setObjectName(QStringLiteral("topBar"));
    auto* top = new QHBoxLayout(m_topBar);
    top->setContentsMargins(2, 3, 3, 3);
    top->setSpacing(2);
    m_loadButton =
        makeButton(m_topBar, "loadButton", QStringLiteral("Load PDF"), QStringLiteral("file_extension_pdf"), 100);
    m_saveButton =
        makeButton(m_topBar, "saveButton", QStringLiteral("Save TXT"), QStringLiteral("file_extension_txt"), 100);
    top->addWidget(m_loadButton);
    top->addWidget(m_saveButton);
    top->addStretch();
    column->addWidget(m_topBar);

    auto* editorRow = new QHBoxLayout;
    editorRow->setContentsMargins(3, 0, 3, 0);
    m_editor = new TextEditor(central);
    m_editor->setObjectName(QStringLiteral("editor"));
    m_editor->setUrlOpener(m_context.urlOpener);
    editorRow->addWidget(m_editor);
    column->addLayout(editorRow, 1);
    m_findBar = new FindBar(m_editor, central);
    column->addWidget(m_findBar);

    // The console log of the command-line engine is kept but never shown.
    m_consoleView = new QPlainTextEdit(central);
    m_consoleView->setObjectName(QStringLiteral("consoleView"));
    m_consoleView->setFixedHeight(125);
    m_consoleView->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_consoleView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_consoleView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_consoleView->setVisible(false);
    column->addWidget(m_consoleView);
    m_consoleLog = std::make_unique<PlainTextConsoleLog>(m_consoleView);

    m_bottomBar = new QWidget(central);
    m_bottomBar->setObjectName(QStringLiteral("bottomBar"));
    auto* bottom = new QHBoxLayout(m_bottomBar);
    bottom->setContentsMargins(0, 3, 2, 3);
    bottom->setSpacing(2);
    m_feedbackButton =
        makeButton(m_bottomBar, "feedbackButton", QStringLiteral("Send Feedback..."), QStringLiteral("feedback"), 150);
    m_aboutButton = makeButton(m_bottomBar, "aboutButton", QStringLiteral("About..."), QStringLiteral("about"), 150);
    bottom->addStretch();
    bottom->addWidget(m_feedbackButton);
    bottom->addWidget(m_aboutButton);
    column->addWidget(m_bottomBar);

    setCentralWidget(central);

    m_statusBar = new QStatusBar(this);
    m_statusBar->setObjectName(QStringLiteral("statusBar"));
    m_statusPanel = new QLabel(m_statusBar);
    m_statusPanel->setObjectName(QStringLiteral("statusPanel"));
    m_statusPanel->setTextFormat(Qt::PlainText);
    m_statusBar->addWidget(m_statusPanel, 1);
    m_progressBar = new QProgressBar(m_statusBar);
    m_progressBar->setObjectName(QStringLiteral("progressBar"));
    m_progressBar->setMaximumWidth(200);
    m_progressBar->setTextVisible(false);
    m_progressBar->setVisible(false);
    m_statusBar->addPermanentWidget(m_progressBar);
    m_cancelButton = new QPushButton(translate(QStringLiteral("Cancel")), m_statusBar);
    m_cancelButton->setObjectName(QStringLiteral("cancelButton"));
    m_cancelButton->setVisible(false);
    m_statusBar->addPermanentWidget(m_cancelButton);
    setStatusBar(m_statusBar);

    // The buttons only forward to their menu items, which are created next.
    connect(m_loadButton, &QPushButton::clicked, this, [this] { m_loadPdfAction->trigger(); });
    connect(m_saveButton, &QPushButton::clicked, this, [this] { m_saveTextAction->trigger(); });
    connect(m_feedbackButton, &QPushButton::clicked, this, [this] { m_feedbackAction->trigger(); });
    connect(m_aboutButton, &QPushButton::clicked, this, [this] { m_aboutAction->trigger(); });
    connect(m_cancelButton, &QPushButton::clicked, this, &MainWindow::cancelConversion);
}

QAction* MainWindow::addItem(QMenu* menu, const char* name, const QString& caption, const QString& icon)
{
    QAction* action = menu->addAction(caption);
    action->setObjectName(QLatin1String(name));
    if (!icon.isEmpty())
        action->setIcon(picture(icon));
    return action;
}

void MainWindow::addSeparator(QMenu* menu, const char* name)
{
    menu->addSeparator()->setObjectName(QLatin1String(name));
}

void MainWindow::buildMenus()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("menuBar"));

    QMenu* file = bar->addMenu(QStringLiteral("File"));
    file->setObjectName(QStringLiteral("fileMenu"));
    m_clearAction = addItem(file, "clearAction", QStringLiteral("Clear"), QStringLiteral("page_white"));
    m_loadPdfAction =
        addItem(file, "loadPdfAction", QStringLiteral("Load PDF Files..."), QStringLiteral("file_extension_pdf"));
    m_saveTextAction =
        addItem(file, "saveTextAction", QStringLiteral("Save as TXT..."), QStringLiteral("file_extension_txt"));
    addSeparator(file, "exitSeparator");
    m_exitAction = addItem(file, "exitAction", QStringLiteral("Exit"), QStringLiteral("exit"));
    m_loadPdfAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    m_saveTextAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    m_exitAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    addActions({m_loadPdfAction, m_saveTextAction, m_exitAction});
    m_cancelAction = new QAction(this);
    m_cancelAction->setObjectName(QStringLiteral("cancelAction"));
    m_cancelAction->setShortcut(QKeySequence(Qt::Key_Escape));
    m_cancelAction->setEnabled(false);
    connect(m_cancelAction, &QAction::triggered, this, &MainWindow::cancelConversion);
    addAction(m_cancelAction);

    m_editActions = new EditActions(m_editor, this);
    m_editActions->setObjectName(QStringLiteral("editActions"));
    QMenu* edit = bar->addMenu(QStringLiteral("Edit"));
    edit->setObjectName(QStringLiteral("editMenu"));
    m_contextMenu = new QMenu(this);
    m_contextMenu->setObjectName(QStringLiteral("contextMenu"));
    // Each command with the separator that follows it in the Edit menu and in the context menu.
    struct EditItem
    {
        QAction* action;
        const char* menuSeparator;
        const char* contextSeparator;
    };
    const EditItem editItems[] = {
        {m_editActions->m_undoAction, nullptr, nullptr},
        {m_editActions->m_redoAction, "undoSeparator", "contextUndoSeparator"},
        {m_editActions->m_cutAction, nullptr, nullptr},
        {m_editActions->m_copyAction, nullptr, nullptr},
        {m_editActions->m_pasteAction, nullptr, nullptr},
        {m_editActions->m_deleteAction, "deleteSeparator", "contextDeleteSeparator"},
        {m_editActions->m_selectAllAction, nullptr, nullptr},
    };
    for (const EditItem& item : editItems) {
        edit->addAction(item.action);
        m_contextMenu->addAction(item.action);
        if (item.menuSeparator)
            addSeparator(edit, item.menuSeparator);
        if (item.contextSeparator)
            addSeparator(m_contextMenu, item.contextSeparator);
    }
    addSeparator(edit, "findSeparator");
    edit->addActions({m_findBar->m_findAction, m_findBar->m_replaceAction, m_findBar->m_findNextAction,
                      m_findBar->m_findPreviousAction});
    // The window's shortcuts reach the actions even while the menus are closed.
    addActions(edit->actions());
    connect(edit, &QMenu::aboutToShow, m_editActions, &EditActions::updateStates);
    connect(m_contextMenu, &QMenu::aboutToShow, m_editActions, &EditActions::updateStates);
    m_editor->setContextMenu(m_contextMenu);

    QMenu* settings = bar->addMenu(QStringLiteral("Settings"));
    settings->setObjectName(QStringLiteral("settingsMenu"));
    QMenu* engine = settings->addMenu(QStringLiteral("Engine"));
    engine->setObjectName(QStringLiteral("engineMenu"));
    engine->menuAction()->setObjectName(QStringLiteral("engineMenu"));
    // One engine at a time, marked the way exclusive choices are; Xpdf until the settings say otherwise.
    m_engineGroup = new QActionGroup(this);
    m_engineGroup->setObjectName(QStringLiteral("engineGroup"));
    m_engineGroup->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
    m_pdfiumAction = addItem(engine, "pdfiumAction", QStringLiteral("PDFium"));
    m_xpdfAction = addItem(engine, "xpdfAction", QStringLiteral("Xpdf"));
    for (QAction* action : {m_pdfiumAction, m_xpdfAction}) {
        action->setCheckable(true);
        m_engineGroup->addAction(action);
    }
    m_xpdfAction->setChecked(true);
    m_wordWrapAction = addItem(settings, "wordWrapAction", QStringLiteral("Word Wrap"));
    m_wordWrapAction->setCheckable(true);
    m_wordWrapAction->setChecked(true);
    // Off by default: the text stays as the engine gives it.
    m_joinHyphensAction = addItem(settings, "joinHyphensAction", QStringLiteral("Join Words Split at Line Ends"));
    m_joinHyphensAction->setCheckable(true);
    m_ocrMenu = new OcrMenu(settings, this);
    addSeparator(settings, "resetSeparator");
    m_resetAction = addItem(settings, "resetAction", QStringLiteral("Reset to Defaults..."));

    QMenu* help = bar->addMenu(QStringLiteral("Help"));
    help->setObjectName(QStringLiteral("helpMenu"));
    m_onlineHelpAction = addItem(help, "onlineHelpAction", QStringLiteral("Online Help"), QStringLiteral("help"));
    m_onlineHelpAction->setShortcut(QKeySequence(Qt::Key_F1));
    addAction(m_onlineHelpAction);
    addSeparator(help, "onlineHelpSeparator");
    m_updateNotificationsAction = addItem(help, "updateNotificationsAction", QStringLiteral("Update Notifications"));
    m_updateNotificationsAction->setCheckable(true);
    // Marked with the stored choice once the update check starts.
    m_updateNotificationsAction->setChecked(true);
    addSeparator(help, "updateNotificationsSeparator");
    m_languageAction = addItem(help, "languageAction", QStringLiteral("Language..."), QStringLiteral("flag"));
    m_feedbackAction = addItem(help, "feedbackAction", QStringLiteral("Send &Feedback..."), QStringLiteral("feedback"));
    m_aboutAction = addItem(help, "aboutAction", QStringLiteral("&About..."), QStringLiteral("about"));

    const std::pair<QAction*, void (MainWindow::*)()> commands[] = {
        {m_clearAction, &MainWindow::clearText},           {m_loadPdfAction, &MainWindow::openPdfFiles},
        {m_saveTextAction, &MainWindow::saveAsText},       {m_wordWrapAction, &MainWindow::applyWordWrap},
        {m_onlineHelpAction, &MainWindow::openOnlineHelp}, {m_resetAction, &MainWindow::resetToDefaults},
        {m_aboutAction, &MainWindow::showAbout},           {m_languageAction, &MainWindow::chooseLanguage},
        {m_feedbackAction, &MainWindow::sendFeedback},
    };
    for (const auto& [action, command] : commands)
        connect(action, &QAction::triggered, this,
                [this, command = command] { runGuarded(this, [&] { (this->*command)(); }); });
    connect(m_joinHyphensAction, &QAction::triggered, this, [this] { runGuarded(this, [&] { saveJoinHyphens(); }); });
    connect(m_exitAction, &QAction::triggered, this, &QWidget::close);
    connect(m_engineGroup, &QActionGroup::triggered, this,
            [this](QAction* action) { runGuarded(this, [&] { chooseEngine(action); }); });

    // The update check runs in the background from the start; the menu item shows the stored choice meanwhile.
    m_updateCheck = UpdateCheckUi::forProgram(m_identity, m_context, m_updateNotificationsAction, this);
    m_updateCheck->start();
}

void MainWindow::start()
{
    // Each step runs only when the ones before it succeeded; an error is shown and the window still opens.
    const QString executable = m_context.programFolder.executable();
    VersionStrings version;
    if (!runGuarded(this, [&] { readVersionStrings(executable, version); }))
        return;
    m_started = true;
    runGuarded(this, [&] {
        m_identity = AppIdentity::from(version, readFileVersion(executable));
        setWindowTitle(m_identity.title);

        // Files dropped on the window are converted.
        setAcceptDrops(true);

        openSettings();
        m_editor->configure();
        m_geometryKeeper = new WindowGeometryKeeper(this, *m_settings);
        m_geometryKeeper->restore();
        m_geometryKeeper->setEnabled(true);
        restoreChoices();
        loadLanguageFile(m_settings->languageFile(), m_context.programFolder);
        // The menus and buttons were captioned in English, before the settings named the language.
        translateCaptions(this);
        m_ocrMenu->restore(*m_settings);

        // The PDF library is loaded at start, so that one that is missing or broken is reported at once; the
        // workers load their own for the conversions, so the window keeps no document holder.
        PdfiumEngine(m_context.programFolder.pdfiumLibrary()).loadLibrary();
    });
}

void MainWindow::openSettings()
{
    m_dataFolder = chooseDataFolder(m_context.programFolder.path(), m_context.userDataRoot, m_identity.companyName,
                                    m_identity.productName);
    m_settings = std::make_unique<Settings>(m_dataFolder);
    // A settings file that can be neither read nor deleted: the program goes on with defaults in memory.
    runGuarded(this, [&] { m_settings->open(); });
}

void MainWindow::restoreChoices()
{
    if (m_settings->usesPdfium())
        m_pdfiumAction->setChecked(true);
    if (m_settings->isWordWrapOff()) {
        m_wordWrapAction->setChecked(false);
        m_editor->setWordWrap(false);
    }
    m_joinHyphensAction->setChecked(m_settings->joinsHyphenatedWords());
}

void MainWindow::resetToDefaults()
{
    if (!askToRestart(this) || !settleUnsavedText(translate(QStringLiteral("Save the text before resetting?"))))
        return;
    // The window's last moves must not bring back the file that is deleted now.
    if (m_geometryKeeper)
        m_geometryKeeper->setEnabled(false);
    QFile::remove(m_settings->fileName());
    QCoreApplication::processEvents();
    if (m_context.startProgram)
        m_context.startProgram(m_context.programFolder.executable());
    close();
}

void MainWindow::showAbout()
{
    // A new box each time; it deletes itself when it closes.
    auto* box = new AboutDialog(m_identity, m_context.programFolder, *m_context.urlOpener, m_context.vendorHost,
                                systemRandomSource(), systemTickSource(), this);
    box->exec();
}

void MainWindow::chooseLanguage()
{
    LanguageDialog dialog(
        m_context, m_dataFolder, [this](const QString& fileName) { saveLanguageFile(fileName); }, this);
    bool discarded = false;
    dialog.setBeforeRestart([this, &discarded] {
        return settleUnsavedText(translate(QStringLiteral("Save the text before restarting?")), &discarded);
    });
    // A restart that did not happen (the script could not be written) leaves the text the user let go in the
    // editor: it is unsaved again, so that closing the window later still asks.
    if (dialog.exec() != QDialog::Accepted && discarded)
        m_editor->markUnsaved();
}

void MainWindow::saveLanguageFile(const QString& fileName)
{
    m_settings->saveLanguageFile(fileName);
}

void MainWindow::sendFeedback()
{
    // A new form each time; it deletes itself when it closes.
    auto* dialog = new FeedbackDialog(m_identity, FeedbackServer::forHost(m_context.vendorHost), this);
    dialog->exec();
}

QString MainWindow::statusText() const
{
    return m_statusPanel->text();
}

void MainWindow::setStatusText(const QString& text)
{
    m_statusPanel->setText(translatedStatus(text));
}

void MainWindow::fileStarted(int index, int count)
{
    // Each file is a hundred steps, filled by its pages. pdftotext tells nothing of its pages: the bar is busy
    // while it runs.
    m_batchFile = index;
    m_progressBar->setRange(0, m_batchCountsPages ? count * 100 : 0);
    m_progressBar->setValue(index * 100);
    m_progressBar->setVisible(true);
}

void MainWindow::showPageProgress(int page, int pages)
{
    if (m_progressBar->isHidden() || pages <= 0)
        return;
    m_progressBar->setValue(m_batchFile * 100 + page * 100 / pages);
}

void MainWindow::appendConvertedText(const QString& text)
{
    // The editor is read-only for the user during a batch, not for the batch.
    m_editor->setReadOnly(false);
    m_editor->appendText(text);
    m_editor->setReadOnly(true);
}

void MainWindow::convertFiles(const QStringList& pdfFiles)
{
    if (isConverting()) {
        m_batch->addFiles(pdfFiles);
        return;
    }
    // The engine is chosen once for the whole batch. The workers are the command-line program of the program
    // folder.
    BatchConverter::Setup setup;
    setup.workerProgram = m_context.programFolder.filePath(QStringLiteral("quillory-extract"));
    setup.engine = m_pdfiumAction->isChecked() ? QStringLiteral("pdfium") : QStringLiteral("xpdf");
    setup.pdfiumLibrary = m_context.programFolder.pdfiumLibrary();
    setup.toolFolder = m_context.programFolder.xpdfFolder();
    setup.dataFolder = m_dataFolder;
    setup.options.joinHyphenatedWords = m_joinHyphensAction->isChecked();
    setup.ocr = m_ocrMenu->readsScannedPages();
    setup.ocrModule = m_context.programFolder.ocrModule();
    setup.ocrLanguages = m_ocrMenu->ocrLanguages();
    // The dialog is modal: the window keeps handling events, and the batch's other files go on converting.
    setup.askPassword = [this](const QString& fileName, bool wasWrong) {
        return PasswordDialog::ask(this, fileName, wasWrong);
    };
    if (!m_pdfiumAction->isChecked())
        m_consoleLog->clear();
    m_batchCountsPages = m_pdfiumAction->isChecked();
    // The last batch may still be ending its workers; it goes once it is done.
    if (m_batch)
        m_batch.release()->deleteLater();
    m_batch = std::make_unique<BatchConverter>(setup);
    connect(m_batch.get(), &BatchConverter::fileStarted, this, &MainWindow::fileStarted);
    connect(m_batch.get(), &BatchConverter::statusTextChanged, this, &MainWindow::setStatusText);
    connect(m_batch.get(), &BatchConverter::pageProgress, this, &MainWindow::showPageProgress);
    connect(m_batch.get(), &BatchConverter::ocrProgress, this,
            [this](int page, int pages) { setStatusText(OcrMenu::progressText(page, pages)); });
    connect(m_batch.get(), &BatchConverter::logAppended, this,
            [this](const QString& text) { m_consoleLog->appendText(text); });
    connect(m_batch.get(), &BatchConverter::fileConverted, this,
            [this](int, const QString& text) { appendConvertedText(text); });
    connect(m_batch.get(), &BatchConverter::finished, this, &MainWindow::endBatch);
    setBatchRunning(true);
    m_batch->start(pdfFiles);
}

void MainWindow::cancelConversion()
{
    if (isConverting())
        m_batch->cancel();
}

void MainWindow::setBatchRunning(bool running)
{
    for (QAction* action : {m_clearAction, m_loadPdfAction, m_resetAction, m_languageAction})
        action->setEnabled(!running);
    m_loadButton->setEnabled(!running);
    m_cancelAction->setEnabled(running);
    m_cancelButton->setVisible(running);
    m_editor->setReadOnly(running);
    if (!running)
        m_progressBar->setVisible(false);
    m_editActions->updateStates();
}

void MainWindow::endBatch(BatchConverter::Outcome outcome)
{
    setBatchRunning(false);
    if (outcome == BatchConverter::Outcome::Completed) {
        m_editor->SendScintilla(QsciScintillaBase::SCI_DOCUMENTSTART);
        // With OCR off, pages that are pictures give no text and are counted; the status bar says so and where to
        // turn OCR on.
        if (m_batch->skippedPages() > 0)
            setStatusText(OcrMenu::skippedPagesText(m_batch->skippedPages()));
    } else if (outcome == BatchConverter::Outcome::Cancelled) {
        setStatusText(translate(QStringLiteral("Conversion cancelled.")));
    } else {
        // The status keeps saying what went wrong once the box is closed, on one line.
        const QString fileName = m_batch->failedFileName();
        const QString error =
            errorBoxText(m_batch->errorMessage()).replace(QLatin1String("\r\n"), QLatin1String(" ")).replace('\n', ' ');
        setStatusText(fillPlaceholders(translate(QStringLiteral("Conversion stopped at %s: %s")), QLatin1String("%s"),
                                       {QFileInfo(fileName).fileName(), error}));
        ErrorBox::showForFile(this, m_batch->errorMessage(), fileName);
    }
    emit conversionFinished();
    // A close requested during the batch goes on now, with its question about the text.
    if (m_closeRequested) {
        m_closeRequested = false;
        close();
    }
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // Closing during a batch cancels it; the window closes once the workers have ended.
    if (isConverting()) {
        m_closeRequested = true;
        m_batch->cancel();
        event->ignore();
        return;
    }
    if (!settleUnsavedText(translate(QStringLiteral("Save the text before closing?")))) {
        event->ignore();
        return;
    }
    // The geometry of the last moments is saved now rather than after the quiet period.
    if (m_geometryKeeper)
        m_geometryKeeper->flush();
    QMainWindow::closeEvent(event);
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event)
{
    QStringList files;
    for (const QUrl& url : event->mimeData()->urls()) {
        if (url.isLocalFile())
            files.append(url.toLocalFile());
    }
    event->acceptProposedAction();
    // The drop is finished before the conversion starts, so the program the files came from is not kept
    // waiting for the whole batch.
    if (!files.isEmpty())
        QMetaObject::invokeMethod(
            this, [this, files] { convertFiles(files); }, Qt::QueuedConnection);
}

void MainWindow::convertFilesLater(const QStringList& pdfFiles, const QString& workingFolder)
{
    QStringList files;
    const QDir folder(workingFolder);
    // The names are not cleaned: "dir/../file" must follow the links on the way, as the shell that gave it
    // did.
    for (const QString& file : pdfFiles)
        files.append(folder.absoluteFilePath(file));
    QMetaObject::invokeMethod(
        this, [this, files] { convertFiles(files); }, Qt::QueuedConnection);
}

void MainWindow::clearText()
{
    if (settleUnsavedText(translate(QStringLiteral("Save the text before clearing?"))))
        m_editor->clearAll();
}

void MainWindow::openPdfFiles()
{
    const QStringList files = FileDialogs::getPdfFileNames(this);
    if (!files.isEmpty())
        convertFiles(files);
}

void MainWindow::saveAsText()
{
    saveText();
}

bool MainWindow::saveText()
{
    const QString fileName = FileDialogs::getTextFileName(this);
    if (fileName.isEmpty())
        return false;
    if (!runGuarded(this, [&] { m_editor->saveTo(fileName); }))
        return false;
    m_editor->markSaved();
    return true;
}

bool MainWindow::settleUnsavedText(const QString& question, bool* discarded)
{
    if (!m_editor->hasUnsavedText())
        return true;
    // The captions follow the order of the buttons' values: Save, Cancel, Discard.
    const QMessageBox::StandardButton answer = MessageBox::show(
        this, QMessageBox::Question, translate(QStringLiteral("Confirmation")), question,
        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel,
        {translate(QStringLiteral("Save")), translate(QStringLiteral("Cancel")), translate(QStringLiteral("Discard"))});
    if (answer == QMessageBox::Save)
        return saveText();
    if (answer != QMessageBox::Discard)
        return false;
    if (discarded)
        *discarded = true;
    // The user let this text go; the steps that follow the command, such as closing the window, do not ask
    // again.
    m_editor->markSaved();
    return true;
}

void MainWindow::chooseEngine(QAction* engineAction)
{
    // The group has moved the mark already; choosing the marked engine again writes the choice again.
    if (engineAction == m_pdfiumAction)
        m_settings->saveEngine(PdfEngine::Pdfium);
    else
        m_settings->saveEngine(PdfEngine::Xpdf);
}

void MainWindow::applyWordWrap()
{
    // The check mark has already flipped when the item is clicked; the editor and the setting follow it.
    m_editor->setWordWrap(m_wordWrapAction->isChecked());
    m_settings->saveWordWrap(m_wordWrapAction->isChecked());
}

void MainWindow::saveJoinHyphens()
{
    // The mark has flipped already; the next batch reads it.
    m_settings->saveJoinHyphenatedWords(m_joinHyphensAction->isChecked());
}

void MainWindow::openOnlineHelp()
{
    if (m_context.urlOpener)
        m_context.urlOpener->open(VendorSite::onlineHelpUrl(m_context.vendorHost, m_identity.productName));
}
