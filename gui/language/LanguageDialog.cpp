#include "gui/language/LanguageDialog.h"

#include "core/TextDecoding.h"
#include "core/VendorSite.h"
#include "gui/common/ClickableLabel.h"
#include "gui/common/DialogFont.h"
#include "gui/common/ErrorBox.h"
#include "gui/common/ReadableColours.h"
#include "gui/common/RestartQuestion.h"
#include "gui/language/FlagPictures.h"
#include "i18n/RestartScript.h"
#include "i18n/Translation.h"
#include "platform/UrlOpener.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString kEnglish = QStringLiteral("English");
const QString kTranslatorKey = QStringLiteral("INFO:Translated By");

// The entry that was selected when the dialog was last created; it lives for the whole process.
QString initialLanguage;

// The dialog's size in English, and the width of its caption column there; longer captions make both larger.
constexpr QSize sizeInEnglish(622, 227);
constexpr int captionWidthInEnglish = 247;

QLabel* makeLabel(QWidget* parent, const char* name, int fontPixels)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    // Captions come from language files: never let the label guess rich text.
    label->setTextFormat(Qt::PlainText);
    label->setFont(dialogFont(fontPixels));
    return label;
}

QPushButton* makeButton(QWidget* parent, const char* name)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setFont(dialogFont(16));
    button->setMinimumSize(165, 33);
    return button;
}

// Every entry is drawn with its flag at the top-left corner of its rectangle and its text beside the flag, at
// the same top, in the list's usual colours.
class FlagItemDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QString text = index.data(Qt::DisplayRole).toString();
        const bool selected = option.state.testFlag(QStyle::State_Selected);
        painter->save();
        painter->fillRect(option.rect, selected ? option.palette.highlight() : option.palette.base());
        const QPixmap picture = flagPicture(text);
        painter->drawPixmap(option.rect.topLeft(), picture);
        painter->setPen(selected ? option.palette.highlightedText().color() : option.palette.text().color());
        painter->setFont(option.font);
        const QRect textRect = option.rect.adjusted(picture.width(), 0, 0, 0);
        painter->drawText(textRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QString text = index.data(Qt::DisplayRole).toString();
        return QSize(16 + option.fontMetrics.horizontalAdvance(text), 18);
    }
};

// The list keeps its entries in alphabetical order, letter case aside; an equal entry goes after the others.
void insertSorted(QComboBox* combo, const QString& text)
{
    int at = 0;
    while (at < combo->count() && QString::compare(combo->itemText(at), text, Qt::CaseInsensitive) <= 0)
        ++at;
    combo->insertItem(at, QIcon(flagPicture(text)), text);
}

} // namespace

LanguageDialog::LanguageDialog(const AppContext& context, const QString& dataFolder,
                               std::function<void(const QString& fileName)> storeLanguageFile, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_context(context)
    , m_dataFolder(dataFolder)
    , m_storeLanguageFile(std::move(storeLanguageFile))
    , m_terminate([] { QCoreApplication::quit(); })
{
    setObjectName(QStringLiteral("languageDialog"));
    buildLayout();
    setCaptions();
    listLanguages();
}

void LanguageDialog::setTerminate(std::function<void()> terminate)
{
    m_terminate = std::move(terminate);
}

void LanguageDialog::setBeforeRestart(std::function<bool()> beforeRestart)
{
    m_beforeRestart = std::move(beforeRestart);
}

void LanguageDialog::buildLayout()
{
    setFont(dialogFont(11));

    // The captions on the left, the choices on the right; the button bar below a line across the whole width.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_fields = new QGridLayout;
    m_fields->setContentsMargins(8, 8, 9, 9);
    m_fields->setHorizontalSpacing(8);
    m_fields->setVerticalSpacing(10);
    column->addLayout(m_fields);
    column->addStretch();

    m_languageLabel = makeLabel(this, "languageLabel", 16);
    m_languageLabel->setText(QStringLiteral("User Interface Language:"));
    m_fields->addWidget(m_languageLabel, 0, 0, Qt::AlignLeft | Qt::AlignTop);

    m_languageBox = new QComboBox(this);
    m_languageBox->setObjectName(QStringLiteral("languageBox"));
    m_languageBox->setFont(dialogFont(13));
    m_languageBox->setEditable(false);
    m_languageBox->setIconSize(QSize(16, 16));
    m_languageBox->setItemDelegate(new FlagItemDelegate(m_languageBox));
    m_languageBox->setMinimumWidth(350);
    m_languageBox->addItem(QIcon(flagPicture(kEnglish)), kEnglish);
    m_languageBox->setCurrentIndex(0);
    m_fields->addWidget(m_languageBox, 0, 1);

    m_translatorsLabel = makeLabel(this, "translatorsLabel", 16);
    m_translatorsLabel->setText(QStringLiteral("Translated by:"));
    m_fields->addWidget(m_translatorsLabel, 1, 0, Qt::AlignLeft | Qt::AlignTop);

    m_translatorsView = new QPlainTextEdit(this);
    m_translatorsView->setObjectName(QStringLiteral("translatorsView"));
    m_translatorsView->setMinimumSize(350, 130);
    m_translatorsView->setMaximumHeight(130);
    m_translatorsView->setReadOnly(true);
    m_translatorsView->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_translatorsView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_translatorsView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_translatorsView->setFont(dialogFont(16));
    // Read-only, the names can still be walked with the keyboard, and the caret shows where the focus is.
    m_translatorsView->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_translatorsLabel->setBuddy(m_translatorsView);
    m_translatorsView->setPlainText(QStringLiteral("Kalvaro"));
    m_fields->addWidget(m_translatorsView, 1, 1);

    m_buttonBarLine = new QFrame(this);
    m_buttonBarLine->setObjectName(QStringLiteral("buttonBarLine"));
    m_buttonBarLine->setFrameStyle(QFrame::HLine | QFrame::Raised);
    m_buttonBarLine->setLineWidth(1);
    m_buttonBarLine->setFixedHeight(1);
    column->addWidget(m_buttonBarLine);

    m_buttonBar = new QWidget(this);
    m_buttonBar->setObjectName(QStringLiteral("buttonBar"));
    auto* bar = new QHBoxLayout(m_buttonBar);
    // The buttons stand under the choices: the link takes the caption column's width (see alignColumns).
    bar->setContentsMargins(8, 6, 9, 6);
    bar->setSpacing(0);
    column->addWidget(m_buttonBar);

    m_contributeLink = new ClickableLabel(ClickableLabel::Kind::Link, m_buttonBar);
    m_contributeLink->setObjectName(QStringLiteral("contributeLink"));
    m_contributeLink->setText(QStringLiteral("Contribute to Translation"));
    QFont linkFont = dialogFont(16);
    linkFont.setUnderline(true);
    m_contributeLink->setFont(linkFont);
    m_contributeLink->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_contributeLink->setToolTip(VendorSite::translationPageUrl(m_context.vendorHost).toString());
    bar->addWidget(m_contributeLink);
    bar->addSpacing(m_fields->horizontalSpacing());

    m_okButton = makeButton(m_buttonBar, "okButton");
    m_okButton->setText(QStringLiteral("OK"));
    m_okButton->setDefault(true);
    bar->addWidget(m_okButton);
    bar->addSpacing(20);
    bar->addStretch();
    m_cancelButton = makeButton(m_buttonBar, "cancelButton");
    m_cancelButton->setText(QStringLiteral("Cancel"));
    bar->addWidget(m_cancelButton);

    applyColours();

    connect(m_contributeLink, &ClickableLabel::clicked, this, &LanguageDialog::openTranslationPage);
    connect(m_okButton, &QPushButton::clicked, this, &LanguageDialog::confirmChoice);
    connect(m_cancelButton, &QPushButton::clicked, this, &LanguageDialog::cancel);
}

void LanguageDialog::alignColumns()
{
    // The caption column is as wide as its widest caption, and at least as wide as in English.
    const int captionWidth = std::max({captionWidthInEnglish, m_languageLabel->sizeHint().width(),
                                       m_translatorsLabel->sizeHint().width(), m_contributeLink->sizeHint().width()});
    m_fields->setColumnMinimumWidth(0, captionWidth);
    m_contributeLink->setFixedWidth(captionWidth);
    // The dialog keeps one size while it is open.
    setFixedSize(sizeHint().expandedTo(sizeInEnglish));
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void LanguageDialog::setCaptions()
{
    setWindowTitle(translate(QStringLiteral("Language")));
    m_languageLabel->setText(translate(QStringLiteral("User Interface Language:")));
    m_translatorsLabel->setText(translate(QStringLiteral("Translated by:")));
    m_okButton->setText(translate(QStringLiteral("OK")));
    m_cancelButton->setText(translate(QStringLiteral("Cancel")));
    m_contributeLink->setText(translate(QStringLiteral("Contribute to Translation")));
    alignColumns();
}

void LanguageDialog::listLanguages()
{
    // The entry "English" stays; a file's name is not compared with the entries already present.
    for (const QString& fileName : languageFileList())
        insertSorted(m_languageBox, languageNameOf(fileName));

    for (int i = 0; i < m_languageBox->count(); ++i) {
        if (m_languageBox->itemText(i) == languageName()) {
            m_languageBox->setCurrentIndex(i);
            break;
        }
    }
    showTranslators();
    initialLanguage = m_languageBox->currentText();
    connect(m_languageBox, &QComboBox::currentIndexChanged, this, &LanguageDialog::showTranslators);
}

void LanguageDialog::showTranslators()
{
    const QString entry = m_languageBox->currentText();
    QString translators;
    if (entry == kEnglish) {
        translators = QStringLiteral("Kalvaro");
    } else {
        // A file that cannot be read leaves the box empty, without a message.
        QStringList lines;
        if (readLanguageLines(languageFolder() + QLatin1Char('/') + entry + QStringLiteral(".lang.txt"), lines))
            translators = translateFromLines(kTranslatorKey, lines);
    }
    QStringList names;
    for (const QString& name : translators.split(QLatin1Char(',')))
        names.append(TextDecoding::trimmedOfControls(name).toString());
    m_translatorsView->setPlainText(translators.isEmpty() ? QString() : names.join(QLatin1Char('\n')));
}

void LanguageDialog::confirmChoice()
{
    const QString entry = m_languageBox->currentText();
    if (entry == initialLanguage) {
        close();
        return;
    }
    if (!askToRestart(this))
        return;
    if (m_beforeRestart && !m_beforeRestart())
        return;
    // A choice that cannot be stored or a script that cannot be written is shown, and the dialog stays open.
    runGuarded(this, [&] {
        if (m_storeLanguageFile)
            m_storeLanguageFile(entry + QStringLiteral(".lang.txt"));
        QCoreApplication::processEvents();
        const QString script = writeRestartScript(m_dataFolder, m_context.programFolder.executable());
        QCoreApplication::processEvents();
        startRestartScript(script, m_dataFolder);
        QCoreApplication::processEvents();
        accept();
        m_terminate();
    });
}

void LanguageDialog::cancel()
{
    reject();
}

void LanguageDialog::openTranslationPage()
{
    if (m_context.urlOpener)
        m_context.urlOpener->open(VendorSite::translationPageUrl(m_context.vendorHost));
}

void LanguageDialog::applyColours()
{
    // The names lie on the dialog's face, in its text colour.
    QPalette face = m_translatorsView->palette();
    face.setColor(QPalette::Base, palette().color(QPalette::Window));
    face.setColor(QPalette::Text, palette().color(QPalette::WindowText));
    m_translatorsView->setPalette(face);
    // The link in the desktop's link colour, made readable on the dialog's face where a palette's link colour is
    // too close to it.
    QPalette link = m_contributeLink->palette();
    link.setColor(QPalette::WindowText,
                  ReadableColours::readableOn(palette().color(QPalette::Link), palette().color(QPalette::Window)));
    m_contributeLink->setPalette(link);
}

void LanguageDialog::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        applyColours();
}
