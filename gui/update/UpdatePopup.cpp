#include "gui/update/UpdatePopup.h"

#include "gui/common/DialogFont.h"
#include "i18n/Translation.h"
#include "online/Check.h"
#include "platform/UrlOpener.h"

#include <QApplication>
#include <QCursor>
#include <QFrame>
#include <QGuiApplication>
#include <QIcon>
#include <QMouseEvent>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

qint64 updatePopupSecondsLeft = 11;

static void initUpdateResources()
{
    // The pictures live in a static library; make sure the linker keeps them.
    Q_INIT_RESOURCE(update);
}

namespace {

constexpr int ClientWidth = 320;
constexpr int ClientHeight = 68;
constexpr int AnimationMs = 100;

} // namespace

void DownloadLinkLabel::mousePressEvent(QMouseEvent* event)
{
    // Taken here so that the press never reaches the panels that drag the window.
    event->accept();
}

void DownloadLinkLabel::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

UpdatePopup::UpdatePopup(const Inputs& inputs, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus)
    , m_inputs(inputs)
    , m_cursorPos([] { return QCursor::pos(); })
    , m_animation(new QPropertyAnimation(this, "geometry", this))
{
    initUpdateResources();
    setObjectName(QStringLiteral("updatePopup"));
    // A frameless tool window above the others: no taskbar entry of its own, and shown without taking the
    // focus from the window the user works in.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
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
    // Fixed pixel positions instead of layouts: a layout would give the window a minimum size and stop
    // the grow and shrink animations short of the centre.
    m_frame = new QFrame(this);
    m_frame->setObjectName(QStringLiteral("frame"));
    m_frame->setFrameStyle(QFrame::Panel | QFrame::Raised);
    m_frame->setLineWidth(1);
    m_frame->setGeometry(0, 0, ClientWidth, ClientHeight);

    m_iconLabel = new QLabel(m_frame);
    m_iconLabel->setObjectName(QStringLiteral("iconLabel"));
    m_iconLabel->setGeometry(4, 4, 60, 60);
    m_iconLabel->setAlignment(Qt::AlignCenter);

    m_buttonStrip = new QWidget(m_frame);
    m_buttonStrip->setObjectName(QStringLiteral("buttonStrip"));
    m_buttonStrip->setGeometry(ClientWidth - 1 - 22, 1, 22, ClientHeight - 2);

    m_textPanel = new QWidget(m_frame);
    m_textPanel->setObjectName(QStringLiteral("textPanel"));
    m_textPanel->setGeometry(67, 1, 230, ClientHeight - 2);
    m_textPanel->setAttribute(Qt::WA_NoMousePropagation);

    m_titleLabel = new QLabel(m_textPanel);
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    m_titleLabel->setGeometry(3, 3, 224, 16);
    m_titleLabel->setAlignment(Qt::AlignCenter);
    m_titleLabel->setTextFormat(Qt::PlainText);
    QFont bold = dialogFont(13);
    bold.setBold(true);
    m_titleLabel->setFont(bold);

    m_linkLabel = new DownloadLinkLabel(m_textPanel);
    m_linkLabel->setObjectName(QStringLiteral("linkLabel"));
    m_linkLabel->setGeometry(0, 22, 230, 44);
    m_linkLabel->setAlignment(Qt::AlignCenter);
    m_linkLabel->setWordWrap(true);
    m_linkLabel->setTextFormat(Qt::PlainText);
    QFont underlined = dialogFont(13);
    underlined.setUnderline(true);
    m_linkLabel->setFont(underlined);
    m_linkLabel->setCursor(Qt::PointingHandCursor);
    m_linkLabel->setAttribute(Qt::WA_NoMousePropagation);
    connect(m_linkLabel, &DownloadLinkLabel::clicked, this, &UpdatePopup::openDownloadPage);

    m_closeButton = new QPushButton(m_buttonStrip);
    m_closeButton->setObjectName(QStringLiteral("closeButton"));
    m_closeButton->setGeometry(0, 0, 22, 22);
    m_closeButton->setIcon(QIcon(QStringLiteral(":/update/close")));
    m_closeButton->setFlat(true);
    m_closeButton->setFocusPolicy(Qt::NoFocus);
    m_closeButton->setCursor(Qt::PointingHandCursor);
    m_closeButton->setAttribute(Qt::WA_NoMousePropagation);
    connect(m_closeButton, &QPushButton::clicked, this, &QWidget::close);

    // The window's body drags it; the text panel, the link and the close button do not.
    for (QObject* handle :
         {static_cast<QObject*>(this), static_cast<QObject*>(m_frame), static_cast<QObject*>(m_iconLabel),
          static_cast<QObject*>(m_titleLabel), static_cast<QObject*>(m_buttonStrip)})
        handle->installEventFilter(this);
}

void UpdatePopup::placeAndLabel()
{
    m_iconLabel->setPixmap(QApplication::windowIcon().pixmap(QSize(32, 32)));

    resize(ClientWidth, ClientHeight);
    // The primary screen's full area, not its work area: 5 pixels from its top and right edges.
    QRect screen(0, 0, 1024, 768);
    if (const QScreen* primary = QGuiApplication::primaryScreen())
        screen = primary->geometry();
    move(screen.x() + screen.width() - ClientWidth - 5, screen.y() + 5);
    m_fullGeometry = geometry();

    m_titleLabel->setText(translate(QStringLiteral("UPDATE AVAILABLE")));
    m_linkLabel->setText(translate(QStringLiteral("Click to download")) + QLatin1Char(' ') + m_inputs.productName
                         + QLatin1Char(' ') + m_inputs.serverVersion);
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
    m_frame->move((width() - ClientWidth) / 2, (height() - ClientHeight) / 2);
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
    const QPalette::ColorRole role = m_linkLabel->rect().contains(point) ? QPalette::Highlight : QPalette::WindowText;
    QPalette palette = m_linkLabel->palette();
    const QColor colour = QApplication::palette().color(role);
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
