#include "gui/update/UpdatePopup.h"

#include "gui/common/AccessibleRoles.h"
#include "gui/common/ClickableLabel.h"
#include "gui/common/DialogFont.h"
#include "gui/common/ReadableColours.h"
#include "i18n/Translation.h"
#include "online/ServerAnswer.h"
#include "platform/UrlOpener.h"

#include <QApplication>
#include <QCursor>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

qint64 updatePopupSecondsLeft = 11;

static void initUpdateResources()
{
    // The pictures live in a static library; make sure the linker keeps them.
    Q_INIT_RESOURCE(update);
}

namespace {

// The popup's size in English; a language with longer captions makes it larger.
constexpr QSize sizeInEnglish(320, 68);
constexpr int AnimationMs = 100;

} // namespace

UpdatePopup::UpdatePopup(const Inputs& inputs, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_inputs(inputs)
    , m_cursorPos([] { return QCursor::pos(); })
    , m_animation(new QPropertyAnimation(this, "geometry", this))
{
    initUpdateResources();
    setObjectName(QStringLiteral("updatePopup"));
    // A frameless tool window above the others: no taskbar entry of its own, and shown without taking the
    // focus from the window the user works in. The keyboard comes only when the user calls it with F6.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    AccessibleRoles::setRole(this, QAccessible::Notification);
    // The shortcut belongs to the popup, so it works only while the popup is shown, from any of the program's
    // windows.
    auto* reach = new QShortcut(QKeySequence(Qt::Key_F6), this);
    reach->setObjectName(QStringLiteral("reachShortcut"));
    reach->setContext(Qt::ApplicationShortcut);
    connect(reach, &QShortcut::activated, this, &UpdatePopup::takeKeyboard);
    setFont(dialogFont(11));
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
    buildLayout();

    m_showTimer = new QTimer(this);
    m_showTimer->setObjectName(QStringLiteral("showTimer"));
    m_showTimer->setInterval(1);
    connect(m_showTimer, &QTimer::timeout, this, &UpdatePopup::growIntoView);
    m_closeTimer = new QTimer(this);
    m_closeTimer->setObjectName(QStringLiteral("closeTimer"));
    m_closeTimer->setInterval(1000);
    connect(m_closeTimer, &QTimer::timeout, this, &UpdatePopup::countDownToClose);
    m_linkHoverTimer = new QTimer(this);
    m_linkHoverTimer->setObjectName(QStringLiteral("linkHoverTimer"));
    m_linkHoverTimer->setInterval(100);
    connect(m_linkHoverTimer, &QTimer::timeout, this, &UpdatePopup::highlightLinkUnderMouse);

    placeAndLabel();
    highlightLinkUnderMouse();

    m_showTimer->start();
    m_closeTimer->start();
    m_linkHoverTimer->start();
}

UpdatePopup::~UpdatePopup() = default;

void UpdatePopup::setCursorSource(std::function<QPoint()> cursorPos)
{
    m_cursorPos = std::move(cursorPos);
}

void UpdatePopup::buildLayout()
{
    // The window itself has no layout: a layout would give it a minimum size and stop the grow and shrink
    // animations short of the centre. The frame inside it is laid out and keeps its size while the window
    // grows and shrinks around it.
    m_frame = new QFrame(this);
    m_frame->setObjectName(QStringLiteral("frame"));
    m_frame->setFrameStyle(QFrame::Panel | QFrame::Raised);
    m_frame->setLineWidth(1);
    auto* row = new QHBoxLayout(m_frame);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    m_iconLabel = new QLabel(m_frame);
    m_iconLabel->setObjectName(QStringLiteral("iconLabel"));
    m_iconLabel->setFixedSize(60, 60);
    m_iconLabel->setAlignment(Qt::AlignCenter);
    row->addSpacing(3);
    row->addWidget(m_iconLabel, 0, Qt::AlignVCenter);
    row->addSpacing(3);

    m_textPanel = new QWidget(m_frame);
    m_textPanel->setObjectName(QStringLiteral("textPanel"));
    m_textPanel->setMinimumWidth(230);
    m_textPanel->setAttribute(Qt::WA_NoMousePropagation);
    auto* text = new QVBoxLayout(m_textPanel);
    text->setContentsMargins(0, 3, 0, 0);
    text->setSpacing(3);
    row->addWidget(m_textPanel, 1);

    m_titleLabel = new QLabel(m_textPanel);
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    m_titleLabel->setAlignment(Qt::AlignCenter);
    m_titleLabel->setTextFormat(Qt::PlainText);
    QFont bold = dialogFont(13);
    bold.setBold(true);
    m_titleLabel->setFont(bold);
    // The title keeps off the panel's sides, which take the mouse as the rest of the panel does.
    auto* titleRow = new QHBoxLayout;
    titleRow->setContentsMargins(3, 0, 3, 0);
    titleRow->addWidget(m_titleLabel);
    text->addLayout(titleRow);

    m_linkLabel = new ClickableLabel(ClickableLabel::Kind::Link, m_textPanel);
    m_linkLabel->setObjectName(QStringLiteral("linkLabel"));
    m_linkLabel->setAlignment(Qt::AlignCenter);
    m_linkLabel->setWordWrap(true);
    // Room for two lines, as in English.
    m_linkLabel->setMinimumHeight(44);
    QFont underlined = dialogFont(13);
    underlined.setUnderline(true);
    m_linkLabel->setFont(underlined);
    m_linkLabel->setAttribute(Qt::WA_NoMousePropagation);
    // The link is drawn in the colour the mouse's highlight sets.
    m_linkLabel->setForegroundRole(QPalette::WindowText);
    text->addWidget(m_linkLabel, 1);
    connect(m_linkLabel, &ClickableLabel::clicked, this, &UpdatePopup::openDownloadPage);

    m_buttonStrip = new QWidget(m_frame);
    m_buttonStrip->setObjectName(QStringLiteral("buttonStrip"));
    m_buttonStrip->setFixedWidth(22);
    auto* strip = new QVBoxLayout(m_buttonStrip);
    strip->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_buttonStrip);

    m_closeButton = new QPushButton(m_buttonStrip);
    m_closeButton->setObjectName(QStringLiteral("closeButton"));
    m_closeButton->setFixedSize(22, 22);
    strip->addWidget(m_closeButton);
    strip->addStretch();
    m_closeButton->setIcon(QIcon(QStringLiteral(":/update/close")));
    m_closeButton->setFlat(true);
    // Reached with Tab once F6 has brought the keyboard to the popup; a click leaves the focus where it is.
    m_closeButton->setFocusPolicy(Qt::TabFocus);
    m_closeButton->setCursor(Qt::PointingHandCursor);
    m_closeButton->setAttribute(Qt::WA_NoMousePropagation);
    connect(m_closeButton, &QPushButton::clicked, this, &UpdatePopup::dismiss);

    // The window's body drags it; the text panel, the link and the close button do not.
    for (QObject* handle :
         {static_cast<QObject*>(this), static_cast<QObject*>(m_frame), static_cast<QObject*>(m_iconLabel),
          static_cast<QObject*>(m_titleLabel), static_cast<QObject*>(m_buttonStrip)})
        handle->installEventFilter(this);
}

void UpdatePopup::placeAndLabel()
{
    m_iconLabel->setPixmap(QApplication::windowIcon().pixmap(QSize(32, 32)));

    m_titleLabel->setText(translate(QStringLiteral("UPDATE AVAILABLE")));
    m_linkLabel->setText(translate(QStringLiteral("Click to download")) + QLatin1Char(' ') + m_inputs.productName
                         + QLatin1Char(' ') + m_inputs.serverVersion);
    // The program's icon names the program the notice is about; a screen reader says the rest, with the keys.
    m_iconLabel->setAccessibleName(m_inputs.productName);
    m_closeButton->setToolTip(translate(QStringLiteral("Close")));
    m_closeButton->setAccessibleName(translate(QStringLiteral("Close")));
    setAccessibleName(m_titleLabel->text());
    setAccessibleDescription(m_linkLabel->text() + QStringLiteral(". ")
                             + translate(QStringLiteral("F6 goes to the notice, Esc closes it.")));

    // The frame as large as its captions need, and never smaller than in English.
    const int frameWidth = std::max(m_frame->sizeHint().width(), sizeInEnglish.width());
    const int frameHeight =
        std::max({m_frame->sizeHint().height(), m_frame->heightForWidth(frameWidth), sizeInEnglish.height()});
    m_frame->setGeometry(0, 0, frameWidth, frameHeight);

    resize(m_frame->size());
    // The primary screen's full area, not its work area: 5 pixels from its top and right edges.
    QRect screen(0, 0, 1024, 768);
    if (const QScreen* primary = QGuiApplication::primaryScreen())
        screen = primary->geometry();
    move(screen.x() + screen.width() - width() - 5, screen.y() + 5);
    m_fullGeometry = geometry();
}

QRect UpdatePopup::centrePoint() const
{
    // A window cannot be smaller than one pixel; the animations start and end there.
    return QRect(geometry().center(), QSize(1, 1));
}

void UpdatePopup::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // While the window grows or shrinks, its middle stays in view.
    m_frame->move((width() - m_frame->width()) / 2, (height() - m_frame->height()) / 2);
}

void UpdatePopup::growIntoView()
{
    m_showTimer->stop();
    m_fullGeometry = geometry();
    m_animation->stop();
    m_animation->setDuration(AnimationMs);
    m_animation->setStartValue(centrePoint());
    m_animation->setEndValue(m_fullGeometry);
    setGeometry(centrePoint());
    show();
    m_animation->start();
    if (m_inputs.mainWindow)
        m_inputs.mainWindow->activateWindow();
}

void UpdatePopup::countDownToClose()
{
    // The notice stays while the user reads it with the keyboard on it.
    if (isActiveWindow())
        return;
    --updatePopupSecondsLeft;
    if (updatePopupSecondsLeft > 0)
        return;
    m_closeTimer->stop();
    if (m_animation->state() == QAbstractAnimation::Running) {
        m_animation->stop();
        setGeometry(m_fullGeometry);
    }
    m_fullGeometry = geometry();
    m_animation->setDuration(AnimationMs);
    m_animation->setStartValue(m_fullGeometry);
    m_animation->setEndValue(centrePoint());
    connect(
        m_animation, &QPropertyAnimation::finished, this,
        [this] {
            close();
            // Back to full size, so that the window object stays as it was created.
            setGeometry(m_fullGeometry);
        },
        Qt::SingleShotConnection);
    m_animation->start();
}

void UpdatePopup::highlightLinkUnderMouse()
{
    const QPoint point = m_linkLabel->mapFromGlobal(m_cursorPos());
    const QPalette::ColorRole role = m_linkLabel->rect().contains(point) ? QPalette::Highlight : QPalette::ButtonText;
    QPalette palette = m_linkLabel->palette();
    // The popup's face is a button's, with a button's text colour. The selection's colour is made for a background;
    // as the colour of text it is made readable on that face.
    const QPalette system = QApplication::palette();
    const QColor colour = ReadableColours::readableOn(system.color(role), system.color(backgroundRole()));
    if (palette.color(QPalette::WindowText) != colour) {
        palette.setColor(QPalette::WindowText, colour);
        m_linkLabel->setPalette(palette);
    }
}

void UpdatePopup::openDownloadPage()
{
    if (m_inputs.urlOpener)
        m_inputs.urlOpener->open(downloadLink(m_inputs.downloadUrl, m_inputs.vendorHost));
    close();
}

void UpdatePopup::takeKeyboard()
{
    // A popup that is growing or shrinking stands at its full size at once and stays.
    if (m_animation->state() == QAbstractAnimation::Running) {
        m_animation->stop();
        setGeometry(m_fullGeometry);
    }
    raise();
    activateWindow();
    m_linkLabel->setFocus(Qt::ShortcutFocusReason);
}

void UpdatePopup::dismiss()
{
    close();
    if (m_inputs.mainWindow)
        m_inputs.mainWindow->activateWindow();
}

void UpdatePopup::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        dismiss();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool UpdatePopup::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        m_dragger.press(static_cast<QMouseEvent*>(event));
        return true;
    case QEvent::MouseMove:
        m_dragger.drag(static_cast<QMouseEvent*>(event));
        return true;
    case QEvent::MouseButtonRelease:
        m_dragger.release();
        return true;
    default:
        return QWidget::eventFilter(watched, event);
    }
}
