#include "gui/main/MainWindow.h"

#include "gui/about/RandomSource.h"
#include "gui/about/AboutDialog.h"
#include "gui/about/TickSource.h"
#include "gui/main/EditActions.h"
#include "gui/common/ErrorBox.h"
#include "gui/common/FileDialogs.h"
#include "gui/main/MemoLog.h"
#include "gui/common/MessageDialogs.h"
#include "gui/main/TextEditor.h"
#include "core/VendorSite.h"
#include "core/VersionInfo.h"
#include "gui/language/LanguageDialog.h"
#include "i18n/Translation.h"
#include "online/UpdateCheckThread.h"
#include "gui/feedback/FeedbackDialog.h"
#include "gui/update/UpdatePopup.h"
#include "gui/update/UpdateCheckUi.h"
#include "platform/DataFolder.h"
#include "platform/UrlOpener.h"

#include <QAction>
#include <QCloseEvent>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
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
    button->setFixedSize(width, 34);
    return button;
}

} // namespace

MainWindow::MainWindow(const AppContext& context, QWidget* parent)
    : QMainWindow(parent)
    , m_context(context)
    , m_pdfiumEngine(context.programFolder.pdfiumLibrary())
{
    m_pdfiumEngine.setPageProgress([this](int page, int pages) { showPageProgress(page, pages); });
    initResources();
    setObjectName(QStringLiteral("AppForm"));
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    buildLayout();
    buildMenus();
    FormCreate();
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

    Panel2 = new QWidget(central);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFixedHeight(40);
    auto* top = new QHBoxLayout(Panel2);
    top->setContentsMargins(2, 3, 3, 3);
    top->setSpacing(2);
    Button3 = makeButton(Panel2, "Button3", QStringLiteral("Load PDF"), QStringLiteral("file_extension_pdf"), 100);
    Button4 = makeButton(Panel2, "Button4", QStringLiteral("Save TXT"), QStringLiteral("file_extension_txt"), 100);
    top->addWidget(Button3);
    top->addWidget(Button4);
    top->addStretch();
    column->addWidget(Panel2);

    auto* editorRow = new QHBoxLayout;
    editorRow->setContentsMargins(3, 0, 3, 0);
    SynEdit1 = new TextEditor(central);
    SynEdit1->setObjectName(QStringLiteral("SynEdit1"));
    SynEdit1->setUrlOpener(m_context.urlOpener);
    editorRow->addWidget(SynEdit1);
    column->addLayout(editorRow, 1);

    // The console log of the command-line engine is kept but never shown.
    MemoCMD = new QPlainTextEdit(central);
    MemoCMD->setObjectName(QStringLiteral("MemoCMD"));
    MemoCMD->setFixedHeight(125);
    MemoCMD->setLineWrapMode(QPlainTextEdit::NoWrap);
    MemoCMD->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MemoCMD->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MemoCMD->setVisible(false);
    column->addWidget(MemoCMD);
    m_memoLog = std::make_unique<MemoLog>(MemoCMD);

    Panel1 = new QWidget(central);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(40);
    auto* bottom = new QHBoxLayout(Panel1);
    bottom->setContentsMargins(0, 3, 2, 3);
    bottom->setSpacing(2);
    Button1 = makeButton(Panel1, "Button1", QStringLiteral("Send Feedback..."), QStringLiteral("feedback"), 150);
    Button2 = makeButton(Panel1, "Button2", QStringLiteral("About..."), QStringLiteral("about"), 150);
    bottom->addStretch();
    bottom->addWidget(Button1);
    bottom->addWidget(Button2);
    column->addWidget(Panel1);

    setCentralWidget(central);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    m_statusPanel = new QLabel(StatusBar1);
    m_statusPanel->setObjectName(QStringLiteral("StatusPanel"));
    m_statusPanel->setTextFormat(Qt::PlainText);
    StatusBar1->addWidget(m_statusPanel, 1);
    ProgressBar1 = new QProgressBar(StatusBar1);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setMaximumWidth(200);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setVisible(false);
    StatusBar1->addPermanentWidget(ProgressBar1);
    setStatusBar(StatusBar1);

    // The buttons only forward to their menu items, which are created next.
    connect(Button3, &QPushButton::clicked, this, [this] { LoadPDF1->trigger(); });
    connect(Button4, &QPushButton::clicked, this, [this] { SaveasTXT1->trigger(); });
    connect(Button1, &QPushButton::clicked, this, [this] { SendFeedback1->trigger(); });
    connect(Button2, &QPushButton::clicked, this, [this] { About1->trigger(); });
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
    bar->setObjectName(QStringLiteral("MainMenu1"));

    QMenu* file = bar->addMenu(QStringLiteral("File"));
    file->setObjectName(QStringLiteral("File1"));
    Clear1 = addItem(file, "Clear1", QStringLiteral("Clear"), QStringLiteral("page_white"));
    LoadPDF1 = addItem(file, "LoadPDF1", QStringLiteral("Load PDF Files..."), QStringLiteral("file_extension_pdf"));
    SaveasTXT1 = addItem(file, "SaveasTXT1", QStringLiteral("Save as TXT..."), QStringLiteral("file_extension_txt"));
    addSeparator(file, "N1");
    Exit1 = addItem(file, "Exit1", QStringLiteral("Exit"), QStringLiteral("exit"));

    ActionList1 = new EditActions(SynEdit1, this);
    ActionList1->setObjectName(QStringLiteral("ActionList1"));
    QMenu* edit = bar->addMenu(QStringLiteral("Edit"));
    edit->setObjectName(QStringLiteral("Edit1"));
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    const std::pair<QAction*, const char*> editItems[] = {
        {ActionList1->EditUndo1, "N2"}, {ActionList1->EditCut1, nullptr},   {ActionList1->EditCopy1, nullptr},
        {ActionList1->EditPaste1, nullptr}, {ActionList1->EditDelete1, "N4"}, {ActionList1->EditSelectAll1, nullptr},
    };
    const char* popupSeparators[] = {"N5", nullptr, nullptr, nullptr, "N6", nullptr};
    for (size_t i = 0; i < std::size(editItems); ++i) {
        edit->addAction(editItems[i].first);
        PopupMenu1->addAction(editItems[i].first);
        if (editItems[i].second)
            addSeparator(edit, editItems[i].second);
        if (popupSeparators[i])
            addSeparator(PopupMenu1, popupSeparators[i]);
    }
    // The window's shortcuts reach the actions even while the menus are closed.
    addActions(edit->actions());
    connect(edit, &QMenu::aboutToShow, ActionList1, &EditActions::updateStates);
    connect(PopupMenu1, &QMenu::aboutToShow, ActionList1, &EditActions::updateStates);
    SynEdit1->setContextMenu(PopupMenu1);

    // Drives the background update check: the first tick starts it, later ticks wait for its end.
    TimerChecker = new QTimer(this);
    TimerChecker->setObjectName(QStringLiteral("TimerChecker"));
    TimerChecker->setInterval(1000);
    connect(TimerChecker, &QTimer::timeout, this, [this] { runGuarded(this, [this] { TimerCheckerTimer(); }); });
    TimerChecker->start();

    QMenu* settings = bar->addMenu(QStringLiteral("Settings"));
    settings->setObjectName(QStringLiteral("Settings1"));
    QMenu* engine = settings->addMenu(QStringLiteral("Engine"));
    engine->setObjectName(QStringLiteral("Engine1"));
    engine->menuAction()->setObjectName(QStringLiteral("Engine1"));
    PDFium1 = addItem(engine, "PDFium1", QStringLiteral("PDFium"));
    PDFium1->setCheckable(true);
    PDFium1->setChecked(false);
    Xpdf1 = addItem(engine, "Xpdf1", QStringLiteral("Xpdf"));
    Xpdf1->setCheckable(true);
    Xpdf1->setChecked(true);
    WordWrap1 = addItem(settings, "WordWrap1", QStringLiteral("Word Wrap"));
    WordWrap1->setCheckable(true);
    WordWrap1->setChecked(true);
    addSeparator(settings, "N7");
    ResettoDefaults1 = addItem(settings, "ResettoDefaults1", QStringLiteral("Reset to Defaults..."));

    QMenu* help = bar->addMenu(QStringLiteral("Help"));
    help->setObjectName(QStringLiteral("Help1"));
    Help2 = addItem(help, "Help2", QStringLiteral("Online Help"), QStringLiteral("help"));
    Help2->setShortcut(QKeySequence(Qt::Key_F1));
    addAction(Help2);
    addSeparator(help, "N3");
    UpdateNotifications1 = addItem(help, "UpdateNotifications1", QStringLiteral("Update Notifications"));
    UpdateNotifications1->setCheckable(true);
    UpdateNotifications1->setChecked(true);
    // Enabled once the background update check has finished.
    UpdateNotifications1->setEnabled(false);
    addSeparator(help, "UpdateNotificationsBar");
    Language1 = addItem(help, "Language1", QStringLiteral("Language..."), QStringLiteral("flag"));
    Language1->setVisible(false);
    SendFeedback1 = addItem(help, "SendFeedback1", QStringLiteral("Send &Feedback..."), QStringLiteral("feedback"));
    About1 = addItem(help, "About1", QStringLiteral("&About..."), QStringLiteral("about"));

    const std::pair<QAction*, void (MainWindow::*)()> commands[] = {
        {Clear1, &MainWindow::Clear1Click},       {LoadPDF1, &MainWindow::LoadPDF1Click},
        {SaveasTXT1, &MainWindow::SaveasTXT1Click}, {Exit1, &MainWindow::Exit1Click},
        {PDFium1, &MainWindow::PDFium1Click},     {Xpdf1, &MainWindow::Xpdf1Click},
        {WordWrap1, &MainWindow::WordWrap1Click}, {Help2, &MainWindow::Help2Click},
        {ResettoDefaults1, &MainWindow::ResettoDefaults1Click}, {About1, &MainWindow::About1Click},
        {Language1, &MainWindow::Language1Click}, {SendFeedback1, &MainWindow::SendFeedback1Click},
        {UpdateNotifications1, &MainWindow::UpdateNotifications1Click},
    };
    for (const auto& [action, command] : commands)
        connect(action, &QAction::triggered, this, [this, command = command] { runGuarded(this, [&] { (this->*command)(); }); });
}

void MainWindow::FormCreate()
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
        SynEdit1->configure();
        restoreGeometry();
        SaveGeometry = true;
        restoreChoices();
        loadLanguageFile(SettingsFile->languageFile(), m_context.programFolder);

        // The PDF library is loaded once, with the holder of the converted document.
        m_pdfiumEngine.loadLibrary();
    });
}

void MainWindow::openSettings()
{
    m_dataFolder = chooseDataFolder(m_context.programFolder.path(), m_context.userDataRoot, m_identity.companyName,
                                    m_identity.productName);
    SettingsFile = std::make_unique<Settings>(m_dataFolder);
    // A settings file that can be neither read nor deleted: the program goes on with defaults in memory.
    runGuarded(this, [&] { SettingsFile->open(); });
}

void MainWindow::restoreGeometry()
{
    // Sizes are the window's own, without the frame that the window manager adds.
    const Settings::Geometry saved = SettingsFile->geometry();
    if (saved.position)
        move(*saved.position);
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize screenSize = screen ? screen->geometry().size() : QSize();
    QSize size = this->size();
    if (saved.size.width() != 0 && saved.size.width() <= screenSize.width())
        size.setWidth(saved.size.width());
    if (saved.size.height() != 0 && saved.size.height() <= screenSize.height())
        size.setHeight(saved.size.height());
    resize(size);
    // Without a saved position the window opens centred, at its final size.
    if (!saved.position && screen)
        move(screen->availableGeometry().center() - rect().center());
    if (saved.maximized)
        setWindowState(windowState() | Qt::WindowMaximized);
}

void MainWindow::restoreChoices()
{
    if (SettingsFile->usesPdfium()) {
        PDFium1->setChecked(true);
        Xpdf1->setChecked(false);
    }
    if (SettingsFile->isWordWrapOff()) {
        WordWrap1->setChecked(false);
        SynEdit1->setWordWrap(false);
    }
}

void MainWindow::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    runGuarded(this, [this] { FormResize(); });
}

void MainWindow::moveEvent(QMoveEvent* event)
{
    runGuarded(this, [this] { OnMove(); });
    QMainWindow::moveEvent(event);
}

void MainWindow::FormResize()
{
    // Geometry that Qt hands over while the window is being shown was set by the program, not the user.
    if (!SaveGeometry || !isVisible())
        return;
    if (isMinimized()) {
        SettingsFile->save();
        return;
    }
    if (isMaximized()) {
        // The entries of the normal state keep the last normal geometry.
        SettingsFile->saveMaximized();
        return;
    }
    SettingsFile->saveNormalGeometry(pos(), size());
}

void MainWindow::OnMove()
{
    if (SaveGeometry && isVisible())
        SettingsFile->savePosition(pos());
}

void MainWindow::ResettoDefaults1Click()
{
    const int answer = MessageDlgCaptions(this, translate(QStringLiteral("Restart Application?")), QMessageBox::Question,
                                          QMessageBox::Yes | QMessageBox::No, translate(QStringLiteral("Confirmation")),
                                          {translate(QStringLiteral("Yes")), translate(QStringLiteral("No"))});
    if (answer != QMessageBox::Yes)
        return;
    SaveGeometry = false;
    QFile::remove(SettingsFile->fileName());
    QCoreApplication::processEvents();
    if (m_context.startProgram)
        m_context.startProgram(m_context.programFolder.executable());
    close();
}

void MainWindow::About1Click()
{
    // A new box each time; it deletes itself when it closes.
    auto* box = new AboutDialog(m_identity, m_context.programFolder, *m_context.urlOpener, m_context.vendorHost,
                              systemRandomSource(), systemTickSource(), this);
    box->exec();
}

void MainWindow::Language1Click()
{
    LanguageDialog form(m_context, m_dataFolder, [this](const QString& Filename) { SetLanguageFile(Filename); }, this);
    form.exec();
}

void MainWindow::SetLanguageFile(const QString& Filename)
{
    SettingsFile->saveLanguageFile(Filename);
}

void MainWindow::SendFeedback1Click()
{
    // A new form each time; it deletes itself when it closes.
    auto* form = new FeedbackDialog(m_identity, FeedbackServer::forHost(m_context.vendorHost), this);
    form->exec();
}

void MainWindow::TimerCheckerTimer()
{
    ::TimerCheckerTimer(
        UpdateCheck(), TimerChecker, UpdateNotifications1,
        [this] {
            CheckerEnvironment environment =
                CheckerEnvironment::forProgram(m_context.vendorHost, m_identity.title, m_identity.version);
            environment.showImportant = ShowImportantMessage;
            UpdateCheckThread::create(std::move(environment), UpdateCheck());
        },
        [this] {
            UpdatePopup::Inputs inputs;
            inputs.ProductName = m_identity.productName;
            inputs.ServerVersion = UpdateCheck().ServerVersion;
            inputs.DownloadURL = UpdateCheck().DownloadURL;
            inputs.vendorHost = m_context.vendorHost;
            inputs.urlOpener = m_context.urlOpener;
            inputs.mainWindow = this;
            // The popup shows itself and lives with the window.
            new UpdatePopup(inputs, this);
        });
}

void MainWindow::UpdateNotifications1Click()
{
    ::UpdateNotifications1Click(UpdateCheck(), UpdateNotifications1);
}

QString MainWindow::statusText() const
{
    return m_statusPanel->text();
}

void MainWindow::setStatusText(const QString& text)
{
    m_statusPanel->setText(text);
}

void MainWindow::fileStarted(int index, int count)
{
    // Each file is a hundred steps, filled by its pages.
    m_batchFile = index;
    ProgressBar1->setRange(0, count * 100);
    ProgressBar1->setValue(index * 100);
    ProgressBar1->setVisible(true);
}

void MainWindow::showPageProgress(int page, int pages)
{
    if (!ProgressBar1->isVisible() || pages <= 0)
        return;
    ProgressBar1->setValue(m_batchFile * 100 + page * 100 / pages);
    // The engine keeps the main thread while it reads a file: the bar is painted now, a few times a second
    // at most, so that a long file shows its pages going by without slowing down.
    if (!m_progressPainted.isValid() || m_progressPainted.elapsed() >= 100) {
        ProgressBar1->repaint();
        m_progressPainted.start();
    }
}

void MainWindow::deliverPendingEvents()
{
    QCoreApplication::processEvents();
}

void MainWindow::batchFinished()
{
    SynEdit1->SendScintilla(QsciScintillaBase::SCI_DOCUMENTSTART);
}

void MainWindow::convertFiles(const QStringList& PDFler)
{
    // The engine is chosen once for the whole batch. Between two files the window keeps handling events, so
    // another batch may run inside this one; a request to close waits for the outermost batch to end.
    TextEngine& engine = engineForBatch();
    ++m_batchDepth;
    runGuarded(this, [&] { ::convertFiles(PDFler, engine, *SynEdit1, *this); });
    --m_batchDepth;
    if (m_batchDepth == 0)
        ProgressBar1->setVisible(false);
    if (m_batchDepth == 0 && m_closeRequested)
        close();
}

TextEngine& MainWindow::engineForBatch()
{
    if (PDFium1->isChecked())
        return m_pdfiumEngine;
    if (!m_xpdfEngine)
        m_xpdfEngine = std::make_unique<XpdfEngine>(m_context.programFolder.xpdfFolder(), m_dataFolder, *m_memoLog,
                                                    m_pdfiumEngine);
    m_memoLog->clear();
    return *m_xpdfEngine;
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (m_batchDepth > 0) {
        m_closeRequested = true;
        event->ignore();
        return;
    }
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
        QMetaObject::invokeMethod(this, [this, files] { convertFiles(files); }, Qt::QueuedConnection);
}

void MainWindow::Clear1Click()
{
    SynEdit1->clearAll();
}

void MainWindow::LoadPDF1Click()
{
    const QStringList files = FileDialogs::getPdfFileNames(this);
    if (!files.isEmpty())
        convertFiles(files);
}

void MainWindow::SaveasTXT1Click()
{
    const QString fileName = FileDialogs::getTextFileName(this);
    if (!fileName.isEmpty())
        SynEdit1->saveTo(fileName);
}

void MainWindow::PDFium1Click()
{
    PDFium1->setChecked(true);
    Xpdf1->setChecked(false);
    SettingsFile->saveEngine(PdfEngine::Pdfium);
}

void MainWindow::Xpdf1Click()
{
    Xpdf1->setChecked(true);
    PDFium1->setChecked(false);
    SettingsFile->saveEngine(PdfEngine::Xpdf);
}

void MainWindow::WordWrap1Click()
{
    // The check mark has already flipped when the item is clicked; the editor and the setting follow it.
    SynEdit1->setWordWrap(WordWrap1->isChecked());
    SettingsFile->saveWordWrap(WordWrap1->isChecked());
}

void MainWindow::Help2Click()
{
    if (m_context.urlOpener)
        m_context.urlOpener->open(VendorSite::onlineHelpUrl(m_context.vendorHost, m_identity.productName));
}

void MainWindow::Exit1Click()
{
    close();
}
