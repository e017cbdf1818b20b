#include "gui/feedback/FeedbackDialog.h"

#include "core/TextDecoding.h"
#include "gui/common/DialogFont.h"
#include "gui/common/MessageBox.h"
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
constexpr int messageMaxLength = 10000;
constexpr int emailMaxLength = 100;
// The face in each choice panel, and its distance from the panel's edges.
constexpr int faceSize = 32;
constexpr int faceMargin = 4;
// The form's size in English; a language with longer captions makes it larger.
constexpr QSize sizeInEnglish(525, 326);

std::function<void()>& beepRecorder()
{
    static std::function<void()> instance;
    return instance;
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

QLabel* addFace(QWidget* panel, const char* name, bool smiling)
{
    auto* image = new QLabel(panel);
    image->setObjectName(QLatin1String(name));
    image->setFixedSize(faceSize, faceSize);
    image->setScaledContents(true);
    image->setPixmap(face(smiling));
    image->setAttribute(Qt::WA_TranslucentBackground);
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(faceMargin, faceMargin, 0, faceMargin);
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

// The busy cursor for the whole screen while the dialog waits for the server, restored on every way out.
class BusyCursor
{
public:
    BusyCursor() { QGuiApplication::setOverrideCursor(Qt::BusyCursor); }
    ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

} // namespace

FeedbackChoice::FeedbackChoice(QWidget* parent)
    : ClickableLabel(Kind::Button, parent)
{
    setCheckable(true);
    setAlignment(Qt::AlignCenter);
    setFont(dialogFont(16));
    setFrameShape(QFrame::Panel);
    setLineWidth(1);
    setAutoFillBackground(true);
    showUnchosen();
}

QSize FeedbackChoice::sizeHint() const
{
    // The caption is centred, so the face on the left needs the same room on the right as well.
    const int faceRoom = faceMargin + faceSize + faceMargin;
    const QSize caption = ClickableLabel::sizeHint();
    return QSize(caption.width() + 2 * faceRoom, std::max(caption.height(), faceMargin + faceSize + faceMargin));
}

QSize FeedbackChoice::minimumSizeHint() const
{
    return sizeHint();
}

QColor FeedbackChoice::color() const
{
    return palette().color(QPalette::Window);
}

void FeedbackChoice::showChosen()
{
    setChecked(true);
    applyColours();
}

void FeedbackChoice::showUnchosen()
{
    setChecked(false);
    applyColours();
}

void FeedbackChoice::applyColours()
{
    const QPalette system = QApplication::palette();
    QPalette look = palette();
    look.setColor(QPalette::Window, system.color(isChecked() ? QPalette::Highlight : QPalette::Button));
    // Each background with the text colour the palette pairs with it, so that a high-contrast palette whose buttons
    // differ from the window's face stays readable.
    look.setColor(QPalette::WindowText, system.color(isChecked() ? QPalette::HighlightedText : QPalette::ButtonText));
    setFrameShadow(isChecked() ? QFrame::Sunken : QFrame::Raised);
    // Setting the palette reports a palette change, which comes back here with nothing left to do.
    if (look != palette())
        setPalette(look);
}

void FeedbackChoice::changeEvent(QEvent* event)
{
    ClickableLabel::changeEvent(event);
    // A new desktop palette reaches the panel as a change of its own.
    if (event->type() == QEvent::PaletteChange)
        applyColours();
}

FeedbackDialog::FeedbackDialog(const AppIdentity& identity, const FeedbackServer& server, QWidget* parent)
    : QDialog(parent)
    , m_identity(identity)
    , m_server(server)
{
    initResources();
    setObjectName(QStringLiteral("feedbackDialog"));
    // Every opening makes a new dialog, and closing it frees it.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);
    setFont(dialogFont(11));
    buildLayout();
    setTexts();
    fitToTexts();
}

void FeedbackDialog::buildLayout()
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_choiceRow = new QWidget(this);
    m_choiceRow->setObjectName(QStringLiteral("choiceRow"));
    auto* choices = new QHBoxLayout(m_choiceRow);
    choices->setContentsMargins(3, 3, 3, 3);
    choices->setSpacing(6);
    m_likeChoice = new FeedbackChoice(m_choiceRow);
    m_likeChoice->setObjectName(QStringLiteral("likeChoice"));
    m_likeFace = addFace(m_likeChoice, "likeFace", true);
    m_dislikeChoice = new FeedbackChoice(m_choiceRow);
    m_dislikeChoice->setObjectName(QStringLiteral("dislikeChoice"));
    m_dislikeFace = addFace(m_dislikeChoice, "dislikeFace", false);
    choices->addWidget(m_likeChoice, 1);
    choices->addWidget(m_dislikeChoice, 1);
    column->addWidget(m_choiceRow);

    auto* middle = new QVBoxLayout;
    middle->setContentsMargins(3, 3, 3, 3);
    middle->setSpacing(6);
    m_headingLabel = makeLabel(this, "headingLabel", dialogFont(16));
    m_questionLabel = makeLabel(this, "questionLabel", dialogFont(13, true));
    m_messageEdit = new QPlainTextEdit(this);
    m_messageEdit->setObjectName(QStringLiteral("messageEdit"));
    m_messageEdit->setFont(dialogFont(13));
    m_messageEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_messageEdit->setTabChangesFocus(true);
    // The question names the message box for screen readers, as the caption beside it names the e-mail box.
    m_questionLabel->setBuddy(m_messageEdit);
    middle->addWidget(m_headingLabel);
    middle->addWidget(m_questionLabel);
    middle->addWidget(m_messageEdit, 1);
    column->addLayout(middle, 1);

    m_emailRow = new QWidget(this);
    m_emailRow->setObjectName(QStringLiteral("emailRow"));
    m_emailRow->setMinimumHeight(30);
    auto* emailRow = new QHBoxLayout(m_emailRow);
    emailRow->setContentsMargins(0, 0, 3, 0);
    emailRow->setSpacing(3);
    m_emailLabel = makeLabel(m_emailRow, "emailLabel", dialogFont(13));
    m_emailLabel->setMinimumWidth(107);
    m_emailLabel->setAlignment(Qt::AlignCenter);
    m_emailEdit = new QLineEdit(m_emailRow);
    m_emailEdit->setObjectName(QStringLiteral("emailEdit"));
    m_emailEdit->setFont(dialogFont(13));
    m_emailEdit->setMaxLength(emailMaxLength);
    m_emailLabel->setBuddy(m_emailEdit);
    emailRow->addWidget(m_emailLabel);
    emailRow->addWidget(m_emailEdit, 1);
    column->addWidget(m_emailRow);

    m_buttonRow = new QWidget(this);
    m_buttonRow->setObjectName(QStringLiteral("buttonRow"));
    auto* buttonRow = new QHBoxLayout(m_buttonRow);
    buttonRow->setContentsMargins(3, 3, 3, 3);
    m_sendButton = new QPushButton(QIcon(QStringLiteral(":/icons/feedback")), QString(), m_buttonRow);
    m_sendButton->setObjectName(QStringLiteral("sendButton"));
    m_sendButton->setFont(dialogFont(13, true));
    m_sendButton->setMinimumSize(180, 34);
    // The dialog has no default button: Enter in the e-mail box must not send.
    m_sendButton->setAutoDefault(false);
    m_sendButton->setDefault(false);
    buttonRow->addStretch();
    buttonRow->addWidget(m_sendButton);
    column->addWidget(m_buttonRow);

    connect(m_likeChoice, &FeedbackChoice::clicked, this, &FeedbackDialog::chooseLike);
    connect(m_dislikeChoice, &FeedbackChoice::clicked, this, &FeedbackDialog::chooseDislike);
    connect(m_sendButton, &QPushButton::clicked, this, &FeedbackDialog::send);
    connect(m_messageEdit->document(), &QTextDocument::contentsChange, this,
            [this](int position, int, int added) { limitMessageLength(position, added); });
    for (QWidget* control : {static_cast<QWidget*>(m_messageEdit), static_cast<QWidget*>(m_emailEdit),
                             static_cast<QWidget*>(m_sendButton)})
        control->installEventFilter(this);
}

void FeedbackDialog::fitToTexts()
{
    // The form keeps one size while it is open: the English one, or larger where the captions need it. The
    // message box takes what is left.
    setFixedSize(minimumSizeHint().expandedTo(sizeInEnglish));
    const QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (screen)
        move(screen->availableGeometry().center() - rect().center());
}

void FeedbackDialog::setTexts()
{
    setWindowTitle(m_identity.productName + QLatin1Char(' ') + translate(QStringLiteral("feedback")));
    m_headingLabel->setText(translate(QStringLiteral("We would really appreciate your feedback.")));
    m_questionLabel->setText(translate(QStringLiteral("What did you like or dislike?")));
    m_emailLabel->setText(translate(QStringLiteral("Include my e-mail:")));
    m_sendButton->setText(translate(QStringLiteral("Send")));
    m_likeChoice->setText(translate(likeCaption));
    m_dislikeChoice->setText(translate(dislikeCaption));
    // The faces say what the captions say, and are named for those who cannot see them.
    m_likeFace->setAccessibleName(translate(QStringLiteral("Smiling face")));
    m_dislikeFace->setAccessibleName(translate(QStringLiteral("Frowning face")));
}

void FeedbackDialog::chooseLike()
{
    if (!m_likeChoice->isChosen())
        m_likeChoice->showChosen();
    if (m_dislikeChoice->isChosen())
        m_dislikeChoice->showUnchosen();
}

void FeedbackDialog::chooseDislike()
{
    if (!m_dislikeChoice->isChosen())
        m_dislikeChoice->showChosen();
    if (m_likeChoice->isChosen())
        m_likeChoice->showUnchosen();
}

void FeedbackDialog::send()
{
    const QString likeText = choiceText(likeCaption, m_likeChoice->text());
    const QString dislikeText = choiceText(dislikeCaption, m_dislikeChoice->text());
    QString typedText = m_messageEdit->toPlainText();
    typedText.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    const QString message = TextDecoding::trimmedOfControls(typedText).toString();
    const QString feedback =
        composeFeedback(likeText, m_likeChoice->isChosen(), dislikeText, m_dislikeChoice->isChosen(), message);

    if (message.isEmpty()) {
        m_messageEdit->setFocus();
        if (beepRecorder())
            beepRecorder()();
        else
            QApplication::beep();
        return;
    }

    const QString email = TextDecoding::trimmedOfControls(m_emailEdit->text()).toString();
    if (!email.isEmpty() && !isValidEmail(email)) {
        m_emailEdit->setFocus();
        showBox(QMessageBox::Critical, translate(QStringLiteral("Failure")),
                translate(QStringLiteral("Invalid e-mail address!")));
        return;
    }

    bool sent = false;
    try {
        const FormFields fields = feedbackFields(m_identity, feedback, email);
        // The request waits in an event loop that keeps the windows painted but holds back the user's input.
        BusyCursor busy;
        sent = sendFeedback(m_server, fields);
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

void FeedbackDialog::limitMessageLength(int position, int added)
{
    QTextDocument* document = m_messageEdit->document();
    // A line break counts as the CR LF it becomes in the sent text.
    const int length = document->characterCount() - 1 + document->blockCount() - 1;
    int excess = length - messageMaxLength;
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
    // Qt's boxes break lines only at LF; the messages themselves keep their carriage returns.
    QString shown = text;
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    MessageBox::show(this, icon, title, shown);
}

void FeedbackDialog::setBeepRecorder(std::function<void()> recorder)
{
    beepRecorder() = std::move(recorder);
}
