/*
 * A modal dialog on three stacked pages: choices (index 0), progress (1) and summary (2).
 * updateButtons shows and enables the buttons from the page and from whether a run is going.
 * convert snapshots the choices and sources, saves the choices, and starts a TextFileRun. The
 * run's signals drive the current file label, the progress, the problem list and finally showEnd,
 * and a one-second timer refreshes the progress between signals. A close asked for during a run
 * cancels it, and the dialog closes only once showEnd has filled the summary.
 */
#include "gui/textfiles/TextFilesDialog.h"

#include "core/Settings.h"
#include "gui/common/ErrorBox.h"
#include "gui/common/FileDialogs.h"
#include "gui/main/PasswordDialog.h"
#include "gui/textfiles/SourceList.h"
#include "i18n/Translation.h"
#include "platform/FileSystem.h"
#include "platform/UrlOpener.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Sets the object name and hands back the same pointer, so a widget can be made and named in one
// expression, as in the constructor's initializer list.
template <typename Widget> Widget* named(Widget* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

QLabel* plainLabel(const QString& text, QWidget* parent, const char* name = "")
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    // File names and messages come from outside.
    label->setTextFormat(Qt::PlainText);
    return label;
}

// Each value becomes a decimal string, and the strings fill the text's "%d" marks through
// fillPlaceholders.
QString numbers(const QString& text, const QList<qint64>& values)
{
    QStringList strings;
    for (const qint64 value : values)
        strings << QString::number(value);
    return fillPlaceholders(text, QLatin1String("%d"), strings);
}

// A time as "1:02:03", or "2:03" below an hour.
QString durationText(qint64 milliseconds)
{
    // Rounds up, so a part of a second counts as a whole one: 1 ms gives "0:01", 61,001 ms gives
    // 62 s, "1:02", and 3,723,000 ms gives "1:02:03"; 0 gives "0:00".
    const qint64 seconds = (milliseconds + 999) / 1000;
    const QLatin1Char zero('0');
    if (seconds < 3600)
        return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, zero);
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600)
        .arg(seconds / 60 % 60, 2, 10, zero)
        .arg(seconds % 60, 2, 10, zero);
}

} // namespace

TextFilesDialog::TextFilesDialog(BatchSetup setup, Settings& settings, UrlOpener* opener, QWidget* parent)
    : QDialog(parent)
    , m_setup(std::move(setup))
    , m_settings(settings)
    , m_opener(opener)
    , m_pages(named(new QStackedWidget(this), "pages"))
    , m_clockTimer(named(new QTimer(this), "clockTimer"))
    , m_buttons(named(new QDialogButtonBox(this), "buttons"))
{
    setObjectName(QStringLiteral("textFilesDialog"));
    setWindowTitle(translate(QStringLiteral("Convert to Text Files")));
    // The order of adding fixes the indices 0, 1 and 2 that setCurrentIndex and updateButtons rely
    // on.
    m_pages->addWidget(buildChoicesPage());
    m_pages->addWidget(buildProgressPage());
    m_pages->addWidget(buildSummaryPage());

    m_convertButton = named(m_buttons->addButton(translate(QStringLiteral("Convert")), QDialogButtonBox::AcceptRole),
                            "convertButton");
    m_openFolderButton =
        named(m_buttons->addButton(translate(QStringLiteral("Open Folder")), QDialogButtonBox::ActionRole),
              "openFolderButton");
    // Cancel and Close both have the reject role, but each acts only through its own connection
    // below: Cancel stops the run and leaves the dialog open.
    m_cancelButton =
        named(m_buttons->addButton(translate(QStringLiteral("Cancel")), QDialogButtonBox::RejectRole), "cancelButton");
    m_closeButton =
        named(m_buttons->addButton(translate(QStringLiteral("Close")), QDialogButtonBox::RejectRole), "closeButton");
    m_convertButton->setDefault(true);
    connect(m_convertButton, &QPushButton::clicked, this, [this] { runGuarded(this, [&] { convert(); }); });
    connect(m_openFolderButton, &QPushButton::clicked, this, &TextFilesDialog::openFolder);
    connect(m_cancelButton, &QPushButton::clicked, this, [this] {
        if (m_run)
            m_run->cancel();
    });
    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);
    layout->addWidget(m_buttons);

    // Ticks once a second so the time left changes even while no file finishes.
    m_clockTimer->setInterval(1000);
    connect(m_clockTimer, &QTimer::timeout, this, &TextFilesDialog::showProgress);
    // The saved choices are put in before updateButtons, so the folder field starts enabled as the
    // saved place says.
    showChoices(m_settings.textFileChoices());
    updateButtons();
}

TextFilesDialog::~TextFilesDialog() = default;

QWidget* TextFilesDialog::buildChoicesPage()
{
    auto* page = named(new QWidget(this), "choicesPage");
    m_sourceList = named(new SourceList(page), "sourceList");
    m_addFilesButton = named(new QPushButton(translate(QStringLiteral("Add Files...")), page), "addFilesButton");
    m_addFolderButton = named(new QPushButton(translate(QStringLiteral("Add Folder...")), page), "addFolderButton");
    m_removeButton = named(new QPushButton(translate(QStringLiteral("Remove")), page), "removeButton");
    QLabel* sourcesLabel = plainLabel(translate(QStringLiteral("PDF files and folders:")), page, "sourcesLabel");
    sourcesLabel->setBuddy(m_sourceList);
    auto* sourceButtons = new QVBoxLayout;
    for (QPushButton* button : {m_addFilesButton, m_addFolderButton, m_removeButton})
        sourceButtons->addWidget(button);
    sourceButtons->addStretch();
    auto* sources = new QHBoxLayout;
    sources->addWidget(m_sourceList, 1);
    sources->addLayout(sourceButtons);

    auto* place = named(new QGroupBox(translate(QStringLiteral("Save the text files")), page), "placeBox");
    m_besideButton = named(new QRadioButton(translate(QStringLiteral("Beside each PDF")), place), "besideButton");
    m_folderButton = named(new QRadioButton(translate(QStringLiteral("In this folder:")), place), "folderButton");
    m_folderEdit = named(new QLineEdit(place), "folderEdit");
    m_browseButton = named(new QPushButton(translate(QStringLiteral("Browse...")), place), "browseButton");
    auto* placeGroup = new QButtonGroup(place);
    placeGroup->addButton(m_besideButton);
    placeGroup->addButton(m_folderButton);
    auto* placeLayout = new QGridLayout(place);
    placeLayout->addWidget(m_besideButton, 0, 0, 1, 3);
    placeLayout->addWidget(m_folderButton, 1, 0);
    placeLayout->addWidget(m_folderEdit, 1, 1);
    placeLayout->addWidget(m_browseButton, 1, 2);
    placeLayout->setColumnStretch(1, 1);
    // Wide enough for about 32 average characters of a folder path.
    m_folderEdit->setMinimumWidth(m_folderEdit->fontMetrics().averageCharWidth() * 32);

    m_existingBox = named(new QComboBox(page), "existingBox");
    // Each item carries its enum value as data, which choices reads back and showChoices finds, so
    // the items' order does not matter.
    m_existingBox->addItem(translate(QStringLiteral("Skip")), int(TextFileChoices::ExistingFile::Skip));
    m_existingBox->addItem(translate(QStringLiteral("Replace")), int(TextFileChoices::ExistingFile::Replace));
    m_existingBox->addItem(translate(QStringLiteral("Keep both")), int(TextFileChoices::ExistingFile::KeepBoth));
    m_formatBox = named(new QComboBox(page), "formatBox");
    m_formatBox->addItem(translate(QStringLiteral("Linux text (UTF-8, LF line ends)")), int(TextFileFormat::Linux));
    m_formatBox->addItem(translate(QStringLiteral("Windows text (byte-order mark, CR LF line ends)")),
                         int(TextFileFormat::Windows));
    auto* form = new QFormLayout;
    form->addRow(plainLabel(translate(QStringLiteral("When a text file exists:")), page, "existingLabel"),
                 m_existingBox);
    form->addRow(plainLabel(translate(QStringLiteral("Format:")), page, "formatLabel"), m_formatBox);

    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(sourcesLabel);
    layout->addLayout(sources, 1);
    layout->addWidget(place);
    layout->addLayout(form);

    // Any change to the sources, the selection, the place or the folder text brings the buttons up
    // to date.
    connect(m_sourceList, &SourceList::pathsChanged, this, &TextFilesDialog::updateButtons);
    connect(m_sourceList, &QListWidget::itemSelectionChanged, this, &TextFilesDialog::updateButtons);
    connect(m_addFilesButton, &QPushButton::clicked, this, &TextFilesDialog::addFiles);
    connect(m_addFolderButton, &QPushButton::clicked, this, &TextFilesDialog::addFolder);
    connect(m_removeButton, &QPushButton::clicked, m_sourceList, &SourceList::removeSelected);
    connect(m_browseButton, &QPushButton::clicked, this, &TextFilesDialog::browseFolder);
    connect(placeGroup, &QButtonGroup::buttonToggled, this, &TextFilesDialog::updateButtons);
    connect(m_folderEdit, &QLineEdit::textChanged, this, &TextFilesDialog::updateButtons);
    return page;
}

QWidget* TextFilesDialog::buildProgressPage()
{
    auto* page = named(new QWidget(this), "progressPage");
    m_currentLabel = plainLabel(QString(), page, "currentLabel");
    // A long name must not widen the dialog.
    m_currentLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_progressBar = named(new QProgressBar(page), "progressBar");
    m_progressBar->setAccessibleName(translate(QStringLiteral("Conversion progress")));
    m_countLabel = plainLabel(QString(), page, "countLabel");
    m_timeLabel = plainLabel(QString(), page, "timeLabel");
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch();
    layout->addWidget(m_currentLabel);
    layout->addWidget(m_progressBar);
    layout->addWidget(m_countLabel);
    layout->addWidget(m_timeLabel);
    layout->addStretch();
    return page;
}

QWidget* TextFilesDialog::buildSummaryPage()
{
    auto* page = named(new QWidget(this), "summaryPage");
    m_summaryLabel = plainLabel(QString(), page, "summaryLabel");
    m_summaryLabel->setWordWrap(true);
    m_notPdfLabel = plainLabel(QString(), page, "notPdfLabel");
    m_problemList = named(new QTreeWidget(page), "problemList");
    m_problemList->setColumnCount(2);
    m_problemList->setHeaderLabels({translate(QStringLiteral("File")), translate(QStringLiteral("Reason"))});
    m_problemList->setRootIsDecorated(false);
    m_problemList->setUniformRowHeights(true);
    m_problemList->header()->setSectionResizeMode(QHeaderView::Interactive);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_summaryLabel);
    layout->addWidget(m_notPdfLabel);
    layout->addWidget(m_problemList, 1);
    return page;
}

void TextFilesDialog::addSources(const QStringList& paths)
{
    m_sourceList->addPaths(paths);
}

TextFileChoices TextFilesDialog::choices() const
{
    TextFileChoices choices;
    choices.place =
        m_folderButton->isChecked() ? TextFileChoices::Place::InFolder : TextFileChoices::Place::BesideEachPdf;
    // Trimmed here as in updateButtons, so a folder of blanks never reaches a run.
    choices.folder = m_folderEdit->text().trimmed();
    choices.existingFile = TextFileChoices::ExistingFile(m_existingBox->currentData().toInt());
    choices.format = TextFileFormat(m_formatBox->currentData().toInt());
    return choices;
}

void TextFilesDialog::showChoices(const TextFileChoices& choices)
{
    (choices.place == TextFileChoices::Place::InFolder ? m_folderButton : m_besideButton)->setChecked(true);
    m_folderEdit->setText(choices.folder);
    m_existingBox->setCurrentIndex(m_existingBox->findData(int(choices.existingFile)));
    m_formatBox->setCurrentIndex(m_formatBox->findData(int(choices.format)));
}

void TextFilesDialog::updateButtons()
{
    // Convert shows only on the choices page; Open Folder only on the summary; Close is hidden
    // while running, when Cancel takes its place.
    const bool choosing = m_pages->currentIndex() == 0;
    const bool running = isRunning();
    const bool inFolder = m_folderButton->isChecked();
    m_folderEdit->setEnabled(inFolder);
    m_browseButton->setEnabled(inFolder);
    m_removeButton->setEnabled(!m_sourceList->selectedItems().isEmpty());
    m_convertButton->setVisible(choosing);
    // Needs at least one source and, when saving into a folder, a folder name that is not blank.
    m_convertButton->setEnabled(m_sourceList->count() > 0 && (!inFolder || !m_folderEdit->text().trimmed().isEmpty()));
    m_cancelButton->setVisible(running);
    m_openFolderButton->setVisible(!choosing && !running);
    m_closeButton->setVisible(!running);
}

void TextFilesDialog::addFiles()
{
    m_sourceList->addPaths(FileDialogs::getPdfFileNames(this));
}

void TextFilesDialog::addFolder()
{
    // An empty folder name adds nothing, as addPaths skips it.
    m_sourceList->addPaths({FileDialogs::getFolderName(this, QDir::homePath())});
}

void TextFilesDialog::browseFolder()
{
    const QString start = m_folderEdit->text().isEmpty() ? QDir::homePath() : m_folderEdit->text();
    const QString folder = FileDialogs::getFolderName(this, start);
    // The folder is shown with the platform's separators; an empty answer leaves the field as it
    // was.
    if (!folder.isEmpty())
        m_folderEdit->setText(QDir::toNativeSeparators(folder));
}

void TextFilesDialog::convert()
{
    // Kept for the run, so that later changes in the dialog do not change where Open Folder looks.
    m_runChoices = choices();
    m_runSources = m_sourceList->paths();
    // The choices are kept for the next time; a settings file that cannot be written does not stop the run.
    runGuarded(this, [&] { m_settings.saveTextFileChoices(m_runChoices); });
    // A copy, so the dialog's own setup keeps its failure setting and password handler for the
    // next run.
    BatchSetup setup = m_setup;
    setup.failures = BatchSetup::Failures::SkipFile;
    // The dialog is modal: the run's other files go on converting while it is open.
    setup.askPassword = [this](const QString& fileName, bool wasWrong) { return askPassword(fileName, wasWrong); };
    // Reset for each run, so an earlier answer to skip protected files does not carry over.
    m_skipProtectedFiles = false;
    m_problemList->clear();
    m_run = std::make_unique<TextFileRun>(setup, TextFileRun::Options{m_runChoices, TextFileRun::ProtectedFiles::Skip});
    // Signals are connected before start so that the first ones reach the dialog.
    connect(m_run.get(), &TextFileRun::fileStarted, this, [this](const QString& pdf) {
        m_currentLabel->setText(fillPlaceholders(translate(QStringLiteral("Converting %s")), QLatin1String("%s"),
                                                 {QFileInfo(pdf).fileName()}));
    });
    connect(m_run.get(), &TextFileRun::progress, this, &TextFilesDialog::showProgress);
    connect(m_run.get(), &TextFileRun::fileFinished, this, &TextFilesDialog::addToSummary);
    connect(m_run.get(), &TextFileRun::finished, this, &TextFilesDialog::showEnd);
    m_pages->setCurrentIndex(1);
    // Clears the file name left from an earlier run.
    m_currentLabel->clear();
    m_clockTimer->start();
    m_run->start(m_runSources);
    // Fills the bar and labels at once rather than after the first signal or tick.
    showProgress();
    updateButtons();
}

std::optional<QString> TextFilesDialog::askPassword(const QString& fileName, bool wasWrong)
{
    // Once the user chose to skip protected files, every later protected file of the run is
    // skipped without asking.
    if (m_skipProtectedFiles)
        return std::nullopt;
    const PasswordDialog::Answer answer = PasswordDialog::askOrSkip(this, fileName, wasWrong);
    if (answer.kind == PasswordDialog::Answer::Kind::SkipProtectedFiles)
        m_skipProtectedFiles = true;
    // Any answer but a password, skipping this file or all, gives no password.
    if (answer.kind != PasswordDialog::Answer::Kind::Password)
        return std::nullopt;
    return answer.password;
}

void TextFilesDialog::showProgress()
{
    if (!m_run)
        return;
    const int total = m_run->total();
    // While the total is still being counted it is negative: the range becomes 0 to 0, which
    // QProgressBar shows as busy. Otherwise the value is held within the total.
    m_progressBar->setRange(0, std::max(total, 0));
    m_progressBar->setValue(total < 0 ? 0 : std::min(m_run->done(), total));
    // With the total at -1 and 3 done this reads "3 files done, counting..."; if more are done
    // than counted, say 12 of 10, the total shown rises to 12.
    m_countLabel->setText(total < 0 ? numbers(translate(QStringLiteral("%d files done, counting...")), {m_run->done()})
                                    : numbers(translate(QStringLiteral("%d of %d files done")),
                                              {m_run->done(), std::max(total, m_run->done())}));
    // A negative value means no estimate yet, and the time label stays empty.
    const qint64 left = m_run->millisecondsLeft();
    m_timeLabel->setText(left < 0 ? QString()
                                  : fillPlaceholders(translate(QStringLiteral("Time left: %s")), QLatin1String("%s"),
                                                     {durationText(left)}));
}

void TextFilesDialog::addToSummary(const TextFileRun::FileResult& result)
{
    // Files skipped because their text file was there are many and expected; failures and protected files the
    // user skipped are listed.
    if (result.error.isEmpty())
        return;
    QString reason = result.error;
    // A skipped file that has an error is shown with a fixed reason about its password instead of
    // the run's own text.
    if (result.status == TextFileRun::Status::Skipped)
        reason = translate(QStringLiteral("Skipped: protected by a password"));
    // "\r\n" is replaced first so that it becomes one space, not two; each row then stays on one
    // line.
    reason.replace(QLatin1String("\r\n"), QLatin1String(" ")).replace(QLatin1Char('\n'), QLatin1Char(' '));
    auto* item = new QTreeWidgetItem(m_problemList, {result.source, reason});
    // The tooltips show the whole text when a column cuts it short.
    item->setToolTip(0, result.source);
    item->setToolTip(1, reason);
}

void TextFilesDialog::showEnd(BatchConverter::Outcome outcome)
{
    m_clockTimer->stop();
    QString summary = numbers(translate(QStringLiteral("Converted: %d   Skipped: %d   Failed: %d")),
                              {m_run->converted(), m_run->skipped(), m_run->failed()});
    // A cancelled run says so on a line of its own above the counts.
    if (outcome == BatchConverter::Outcome::Cancelled)
        summary = translate(QStringLiteral("Conversion cancelled.")) + QLatin1Char('\n') + summary;
    m_summaryLabel->setText(summary);
    m_notPdfLabel->setText(
        numbers(translate(QStringLiteral("Files that are not PDF files were skipped: %d")), {m_run->notPdfFiles()}));
    // The line about files that are not PDF files and the problem list show only when they have
    // something in them.
    m_notPdfLabel->setVisible(m_run->notPdfFiles() > 0);
    m_problemList->setVisible(m_problemList->topLevelItemCount() > 0);
    m_problemList->resizeColumnToContents(0);
    m_pages->setCurrentIndex(2);
    updateButtons();
    // runFinished is sent before a close that was asked for during the run is carried out.
    emit runFinished();
    if (m_closeRequested)
        QDialog::reject();
}

void TextFilesDialog::openFolder()
{
    QString folder = m_runChoices.folder;
    // When saving beside each PDF, the folder opened is the first source itself if fileStatus
    // calls it a folder, or else the folder that holds that file.
    if (m_runChoices.place == TextFileChoices::Place::BesideEachPdf && !m_runSources.isEmpty()) {
        const QString first = m_runSources.constFirst();
        folder = fileStatus(first).kind == FileKind::Folder ? first : QFileInfo(first).absolutePath();
    }
    // With no opener or no folder, nothing opens.
    if (m_opener && !folder.isEmpty())
        m_opener->open(QUrl::fromLocalFile(QFileInfo(folder).absoluteFilePath()));
}

// Escape and closing the window come here, and so does the Close button, as its pointer to the
// virtual reject still reaches this override. During a run this only cancels it, and showEnd
// closes the dialog later.
void TextFilesDialog::reject()
{
    if (isRunning()) {
        m_closeRequested = true;
        m_run->cancel();
        return;
    }
    QDialog::reject();
}
