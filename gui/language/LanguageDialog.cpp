#include "gui/language/LanguageDialog.h"

#include "gui/common/ErrorBox.h"
#include "gui/common/MessageDialogs.h"
#include "gui/language/FlagPictures.h"
#include "i18n/RestartScript.h"
#include "i18n/Translation.h"
#include "platform/UrlOpener.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyledItemDelegate>

namespace {

const QString kEnglish = QStringLiteral("English");
const QString kTranslatorKey = QStringLiteral("INFO:Translated By");

// The combo entry that was selected when the dialog was last created; it lives for the whole process.
QString InitialLanguage;

QFont tahoma(int pixels, bool bold = false)
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

QLabel* makeLabel(QWidget* parent, const char* name, const QRect& geometry, int fontPixels)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    // Captions come from language files: never let the label guess rich text.
    label->setTextFormat(Qt::PlainText);
    label->setFont(tahoma(fontPixels));
    label->setGeometry(geometry);
    return label;
}

QPushButton* makeButton(QWidget* parent, const char* name, const QRect& geometry)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setFont(tahoma(16));
    button->setGeometry(geometry);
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
void addSorted(QComboBox* combo, const QString& text)
{
    int at = 0;
    while (at < combo->count() && QString::compare(combo->itemText(at), text, Qt::CaseInsensitive) <= 0)
        ++at;
    combo->insertItem(at, QIcon(flagPicture(text)), text);
}

} // namespace

LanguageDialog::LanguageDialog(const AppContext& context, const QString& dataFolder,
                               std::function<void(const QString& Filename)> SetLanguageFile, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_context(context)
    , m_dataFolder(dataFolder)
    , m_setLanguageFile(std::move(SetLanguageFile))
    , m_terminate([] { QCoreApplication::quit(); })
{
    setObjectName(QStringLiteral("TranslateForm"));
    buildLayout();
    FormCreate();
}

void LanguageDialog::setTerminate(std::function<void()> terminate)
{
    m_terminate = std::move(terminate);
}

void LanguageDialog::buildLayout()
{
    setFont(tahoma(11));
    setFixedSize(622, 227);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    Label1 = makeLabel(this, "Label1", QRect(8, 8, 178, 19), 16);
    Label1->setText(QStringLiteral("User Interface Language:"));

    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setFont(tahoma(13));
    ComboBox1->setEditable(false);
    ComboBox1->setIconSize(QSize(16, 16));
    ComboBox1->setItemDelegate(new FlagItemDelegate(ComboBox1));
    ComboBox1->setGeometry(263, 8, 350, ComboBox1->sizeHint().height());
    ComboBox1->addItem(QIcon(flagPicture(kEnglish)), kEnglish);
    ComboBox1->setCurrentIndex(0);

    Label2 = makeLabel(this, "Label2", QRect(8, 45, 102, 19), 16);
    Label2->setText(QStringLiteral("Translated by:"));

    RichEdit1 = new QPlainTextEdit(this);
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->setGeometry(263, 42, 350, 130);
    RichEdit1->setReadOnly(true);
    RichEdit1->setLineWrapMode(QPlainTextEdit::NoWrap);
    RichEdit1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    RichEdit1->setFont(tahoma(16));
    QPalette face = RichEdit1->palette();
    face.setColor(QPalette::Base, palette().color(QPalette::Window));
    RichEdit1->setPalette(face);
    RichEdit1->setPlainText(QStringLiteral("Kalvaro"));

    constexpr int bandHeight = 45;
    Panel2 = new QFrame(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFrameStyle(QFrame::HLine | QFrame::Raised);
    Panel2->setLineWidth(1);
    Panel2->setGeometry(0, height() - bandHeight - 1, width(), 1);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(0, height() - bandHeight, width(), bandHeight);

    Label3 = makeLabel(Panel1, "Label3", QRect(8, 0, 250, bandHeight), 16);
    Label3->setText(QStringLiteral("Contribute to Translation"));
    QFont linkFont = Label3->font();
    linkFont.setUnderline(true);
    Label3->setFont(linkFont);
    QPalette linkColour = Label3->palette();
    linkColour.setColor(QPalette::WindowText, Qt::blue);
    Label3->setPalette(linkColour);
    Label3->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Label3->setCursor(Qt::PointingHandCursor);
    Label3->setToolTip(translationUrl().toString());
    Label3->installEventFilter(this);

    BitBtn1 = makeButton(Panel1, "BitBtn1", QRect(263, 6, 165, 33));
    BitBtn1->setText(QStringLiteral("OK"));
    BitBtn1->setDefault(true);
    BitBtn2 = makeButton(Panel1, "BitBtn2", QRect(448, 6, 165, 33));
    BitBtn2->setText(QStringLiteral("Cancel"));

    connect(BitBtn1, &QPushButton::clicked, this, &LanguageDialog::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &LanguageDialog::BitBtn2Click);
}

void LanguageDialog::FormCreate()
{
    setWindowTitle(translate(QStringLiteral("Language")));
    Label1->setText(translate(QStringLiteral("User Interface Language:")));
    Label2->setText(translate(QStringLiteral("Translated by:")));
    BitBtn1->setText(translate(QStringLiteral("OK")));
    BitBtn2->setText(translate(QStringLiteral("Cancel")));
    Label3->setText(translate(QStringLiteral("Contribute to Translation")));
    // Translated captions may be longer than the English ones.
    Label1->adjustSize();
    Label2->adjustSize();

    // The entry "English" stays; a file's name is not compared with the entries already present.
    for (const QString& fileName : LanguageFileList())
        addSorted(ComboBox1, languageNameOf(fileName));

    for (int i = 0; i < ComboBox1->count(); ++i) {
        if (ComboBox1->itemText(i) == LanguageName()) {
            ComboBox1->setCurrentIndex(i);
            break;
        }
    }
    ComboBox1Change();
    InitialLanguage = ComboBox1->currentText();
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, &LanguageDialog::ComboBox1Change);
}

void LanguageDialog::ComboBox1Change()
{
    const QString entry = ComboBox1->currentText();
    QString translators;
    if (entry == kEnglish) {
        translators = QStringLiteral("Kalvaro");
    } else {
        // A file that cannot be read leaves the box empty, without a message.
        QStringList lines;
        if (readLanguageLines(LanguageFolder() + QLatin1Char('/') + entry + QStringLiteral(".lang.txt"), lines))
            translators = TranslateFromList(kTranslatorKey, lines);
    }
    QStringList names;
    for (const QString& name : translators.split(QLatin1Char(',')))
        names.append(trimmedOfControls(name));
    RichEdit1->setPlainText(translators.isEmpty() ? QString() : names.join(QLatin1Char('\n')));
}

void LanguageDialog::BitBtn1Click()
{
    const QString entry = ComboBox1->currentText();
    if (entry == InitialLanguage) {
        close();
        return;
    }
    const int answer = MessageDialogs::ask(this, translate(QStringLiteral("Restart Application?")), QMessageBox::Question,
                                          QMessageBox::Yes | QMessageBox::No, translate(QStringLiteral("Confirmation")),
                                          {translate(QStringLiteral("Yes")), translate(QStringLiteral("No"))});
    if (answer != QMessageBox::Yes)
        return;
    // A choice that cannot be stored or a script that cannot be written is shown, and the dialog stays open.
    runGuarded(this, [&] {
        if (m_setLanguageFile)
            m_setLanguageFile(entry + QStringLiteral(".lang.txt"));
        QCoreApplication::processEvents();
        const QString script = writeRestartScript(m_dataFolder, m_context.programFolder.executable());
        QCoreApplication::processEvents();
        startRestartScript(script, m_dataFolder);
        QCoreApplication::processEvents();
        accept();
        m_terminate();
    });
}

void LanguageDialog::BitBtn2Click()
{
    reject();
}

void LanguageDialog::Label3Click()
{
    if (m_context.urlOpener)
        m_context.urlOpener->open(translationUrl());
}

bool LanguageDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Label3 && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton
        && Label3->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint())) {
        Label3Click();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

QUrl LanguageDialog::translationUrl() const
{
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setHost(m_context.vendorHost);
    url.setPath(QStringLiteral("/translation/"));
    return url;
}
