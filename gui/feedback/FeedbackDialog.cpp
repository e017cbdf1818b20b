#include "gui/feedback/FeedbackDialog.h"

#include "i18n/Translation.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>

static void initResources()
{
    // The button's picture lives in a static library; make sure the linker keeps it.
    Q_INIT_RESOURCE(icons);
}

namespace {

const QString likeCaption = QStringLiteral("I like it!");
const QString dislikeCaption = QStringLiteral("I dislike it!");
constexpr int memoMaxLength = 10000;
constexpr int emailMaxLength = 100;

FeedbackDialog::BoxRecorder& boxRecorder()
{
    static FeedbackDialog::BoxRecorder instance;
    return instance;
}

std::function<void()>& beepRecorder()
{
    static std::function<void()> instance;
    return instance;
}

QFont tahoma(int pixels, bool bold = false)
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

QPixmap face(bool smiling)
{
    // Drawn large and shown stretched, so it stays sharp on screens with more pixels per point.
    QPixmap pixmap(64, 64);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x9a, 0x6b, 0x00), 3));
    painter.setBrush(QColor(0xff, 0xd2, 0x3c));
    painter.drawEllipse(QRectF(3, 3, 58, 58));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x40, 0x2a, 0x00));
    painter.drawEllipse(QRectF(20, 19, 7, 10));
    painter.drawEllipse(QRectF(37, 19, 7, 10));
    painter.setPen(QPen(QColor(0x40, 0x2a, 0x00), 4, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    if (smiling)
        painter.drawArc(QRectF(17, 22, 30, 26), 200 * 16, 140 * 16);
    else
        painter.drawArc(QRectF(17, 40, 30, 20), 20 * 16, 140 * 16);
    return pixmap;
}

QLabel* makeImage(QWidget* panel, const char* name, bool smiling)
{
    auto* image = new QLabel(panel);
    image->setObjectName(QLatin1String(name));
    image->setFixedSize(32, 32);
    image->setScaledContents(true);
    image->setPixmap(face(smiling));
    image->setAttribute(Qt::WA_TranslucentBackground);
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(4, 4, 0, 4);
    row->addWidget(image);
    row->addStretch();
    return image;
}

QLabel* makeLabel(QWidget* parent, const char* name, const QFont& font)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setFont(font);
    // Captions come from language files: never let a label guess rich text.
    label->setTextFormat(Qt::PlainText);
    return label;
}

// The busy cursor for the whole screen while the form waits for the server, restored on every way out.
class BusyCursor
{
public:
    BusyCursor() { QGuiApplication::setOverrideCursor(Qt::BusyCursor); }
    ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

} // namespace

TFeedbackChoice::TFeedbackChoice(QWidget* parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignCenter);
    setFont(tahoma(16));
    setCursor(Qt::PointingHandCursor);
    setFrameShape(QFrame::Panel);
    setLineWidth(1);
    setAutoFillBackground(true);
    showUnchosen();
}

QColor TFeedbackChoice::color() const
{
    return palette().color(QPalette::Window);
}

bool TFeedbackChoice::isChosen() const
{
    return color() != QApplication::palette().color(QPalette::Button);
}

void TFeedbackChoice::showChosen()
{
    const QPalette system = QApplication::palette();
    QPalette look = palette();
    look.setColor(QPalette::Window, system.color(QPalette::Highlight));
    look.setColor(QPalette::WindowText, system.color(QPalette::HighlightedText));
    setPalette(look);
    setFrameShadow(QFrame::Sunken);
}

void TFeedbackChoice::showUnchosen()
{
    const QPalette system = QApplication::palette();
    QPalette look = palette();
    look.setColor(QPalette::Window, system.color(QPalette::Button));
    look.setColor(QPalette::WindowText, system.color(QPalette::WindowText));
    setPalette(look);
    setFrameShadow(QFrame::Raised);
}

void TFeedbackChoice::mousePressEvent(QMouseEvent* event)
{
    // Presses on the picture arrive here too, so that clicking it counts as clicking the panel.
    if (event->button() == Qt::LeftButton)
        event->accept();
    else
        QLabel::mousePressEvent(event);
}

void TFeedbackChoice::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        event->accept();
        emit clicked();
        return;
    }
    QLabel::mouseReleaseEvent(event);
}

FeedbackDialog::FeedbackDialog(const AppIdentity& identity, const FeedbackServer& server, QWidget* parent)
    : QDialog(parent)
    , m_identity(identity)
    , m_server(server)
{
    initResources();
    setObjectName(QStringLiteral("FeedbackForm"));
    // Every opening makes a new form, and closing it frees it.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);
    setFont(tahoma(11));
    buildLayout();
    FormCreate();
}

void FeedbackDialog::buildLayout()
{
    setFixedSize(525, 326);
    const QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (screen)
        move(screen->availableGeometry().center() - rect().center());

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    Panel3 = new QWidget(this);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    Panel3->setFixedHeight(46);
    auto* choices = new QHBoxLayout(Panel3);
    choices->setContentsMargins(3, 3, 3, 3);
    choices->setSpacing(6);
    Panel4 = new TFeedbackChoice(Panel3);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    Image1 = makeImage(Panel4, "Image1", true);
    Panel5 = new TFeedbackChoice(Panel3);
    Panel5->setObjectName(QStringLiteral("Panel5"));
    Panel5->setFixedWidth(256);
    Image2 = makeImage(Panel5, "Image2", false);
    choices->addWidget(Panel4, 1);
    choices->addWidget(Panel5);
    column->addWidget(Panel3);

    auto* middle = new QVBoxLayout;
    middle->setContentsMargins(3, 3, 3, 3);
    middle->setSpacing(6);
    Label1 = makeLabel(this, "Label1", tahoma(16));
    Label2 = makeLabel(this, "Label2", tahoma(13, true));
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setFont(tahoma(13));
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setTabChangesFocus(true);
    middle->addWidget(Label1);
    middle->addWidget(Label2);
    middle->addWidget(Memo1, 1);
    column->addLayout(middle, 1);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(30);
    auto* emailRow = new QHBoxLayout(Panel1);
    emailRow->setContentsMargins(0, 0, 3, 0);
    emailRow->setSpacing(3);
    Label3 = makeLabel(Panel1, "Label3", tahoma(13));
    Label3->setFixedWidth(107);
    Label3->setAlignment(Qt::AlignCenter);
    Edit1 = new QLineEdit(Panel1);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setFont(tahoma(13));
    Edit1->setMaxLength(emailMaxLength);
    emailRow->addWidget(Label3);
    emailRow->addWidget(Edit1, 1);
    column->addWidget(Panel1);

    Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFixedHeight(40);
    auto* buttonRow = new QHBoxLayout(Panel2);
    buttonRow->setContentsMargins(3, 3, 3, 3);
    BitBtn1 = new QPushButton(QIcon(QStringLiteral(":/icons/feedback")), QString(), Panel2);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setFont(tahoma(13, true));
    BitBtn1->setFixedSize(180, 34);
    // The form has no default button: Enter in the e-mail box must not send.
    BitBtn1->setAutoDefault(false);
    BitBtn1->setDefault(false);
    buttonRow->addStretch();
    buttonRow->addWidget(BitBtn1);
    column->addWidget(Panel2);

    connect(Panel4, &TFeedbackChoice::clicked, this, &FeedbackDialog::Image1Click);
    connect(Panel5, &TFeedbackChoice::clicked, this, &FeedbackDialog::Image2Click);
    connect(BitBtn1, &QPushButton::clicked, this, &FeedbackDialog::BitBtn1Click);
    connect(Memo1->document(), &QTextDocument::contentsChange, this,
            [this](int position, int, int added) { limitMemo(position, added); });
    for (QWidget* control : {static_cast<QWidget*>(Memo1), static_cast<QWidget*>(Edit1),
                             static_cast<QWidget*>(BitBtn1)})
        control->installEventFilter(this);
}

void FeedbackDialog::FormCreate()
{
    setWindowTitle(m_identity.ProductName + QLatin1Char(' ') + translate(QStringLiteral("feedback")));
    Label1->setText(translate(QStringLiteral("We would really appreciate your feedback.")));
    Label2->setText(translate(QStringLiteral("What did you like or dislike?")));
    Label3->setText(translate(QStringLiteral("Include my e-mail:")));
    BitBtn1->setText(translate(QStringLiteral("Send")));
    Panel4->setText(translate(likeCaption));
    Panel5->setText(translate(dislikeCaption));
}

void FeedbackDialog::Image1Click()
{
    if (!Panel4->isChosen())
        Panel4->showChosen();
    if (Panel5->isChosen())
        Panel5->showUnchosen();
}

void FeedbackDialog::Image2Click()
{
    if (!Panel5->isChosen())
        Panel5->showChosen();
    if (Panel4->isChosen())
        Panel4->showUnchosen();
}

void FeedbackDialog::BitBtn1Click()
{
    const QString likeText = ChoiceText(likeCaption, Panel4->text());
    const QString dislikeText = ChoiceText(dislikeCaption, Panel5->text());
    QString memoText = Memo1->toPlainText();
    memoText.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    const QString message = TrimControls(memoText);
    const QString feedback =
        ComposeFeedback(likeText, Panel4->isChosen(), dislikeText, Panel5->isChosen(), message);

    if (message.isEmpty()) {
        Memo1->setFocus();
        if (beepRecorder())
            beepRecorder()();
        else
            QApplication::beep();
        return;
    }

    const QString email = TrimControls(Edit1->text());
    if (!email.isEmpty() && !IsValidEmail(email)) {
        Edit1->setFocus();
        showBox(QMessageBox::Critical, translate(QStringLiteral("Failure")),
                translate(QStringLiteral("Invalid e-mail address!")));
        return;
    }

    bool sent = false;
    try {
        const FormFields fields = FeedbackFields(m_identity, feedback, email);
        // The request waits in an event loop that keeps the windows painted but holds back the user's input.
        BusyCursor busy;
        sent = SendFeedback(m_server, fields);
    } catch (...) {
        sent = false;
    }

    if (sent) {
        showBox(QMessageBox::Information, translate(QStringLiteral("Success")),
                translate(QStringLiteral("Your feedback is received.")) + QStringLiteral("\r\r")
                    + translate(QStringLiteral("Thank you!")));
        close();
    } else {
        showBox(QMessageBox::Critical, translate(QStringLiteral("Failure")),
                translate(QStringLiteral("Something went wrong. Your feedback could not be delivered."))
                    + QStringLiteral("\r\r") + translate(QStringLiteral("Please try again later.")));
    }
}

bool FeedbackDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        close();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void FeedbackDialog::limitMemo(int position, int added)
{
    QTextDocument* document = Memo1->document();
    // A line break counts as the CR LF it becomes in the sent text.
    const int length = document->characterCount() - 1 + document->blockCount() - 1;
    int excess = length - memoMaxLength;
    if (excess <= 0 || added <= 0)
        return;
    const int end = std::min(position + added, document->characterCount() - 1);
    QTextCursor cursor(document);
    cursor.setPosition(position);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    const QString inserted = cursor.selectedText();
    // Keep the head of what was typed or pasted, as much of it as fits.
    qsizetype keep = inserted.size();
    while (keep > 0 && excess > 0) {
        --keep;
        excess -= inserted.at(keep) == QChar::ParagraphSeparator ? 2 : 1;
    }
    if (keep > 0 && inserted.at(keep - 1).isHighSurrogate())
        --keep;
    cursor.setPosition(position + static_cast<int>(keep));
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    cursor.joinPreviousEditBlock();
    cursor.removeSelectedText();
    cursor.endEditBlock();
}

void FeedbackDialog::showBox(QMessageBox::Icon icon, const QString& title, const QString& text)
{
    if (boxRecorder()) {
        boxRecorder()(icon, title, text);
        return;
    }
    // Qt's boxes break lines only at LF; the messages themselves keep their carriage returns.
    QString shown = text;
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QMessageBox box(icon, title, shown, QMessageBox::Ok, this);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void FeedbackDialog::setBoxRecorder(BoxRecorder recorder)
{
    boxRecorder() = std::move(recorder);
}

void FeedbackDialog::setBeepRecorder(std::function<void()> recorder)
{
    beepRecorder() = std::move(recorder);
}
