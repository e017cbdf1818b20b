#include "gui/update/UpdatePopup.h"

#include "online/Check.h"
#include "i18n/Translation.h"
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

qint64 CloseCountdown = 11;

static void initNewVersionResources()
{
    // The pictures live in a static library; make sure the linker keeps them.
    Q_INIT_RESOURCE(update);
}

namespace {

constexpr int ClientWidth = 320;
constexpr int ClientHeight = 68;
constexpr int AnimationMs = 100;

QFont tahoma(int pixelHeight)
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(pixelHeight);
    return font;
}

} // namespace

void TLinkLabel::mousePressEvent(QMouseEvent* event)
{
    // Taken here so that the press never reaches the panels that drag the window.
    event->accept();
}

void TLinkLabel::mouseReleaseEvent(QMouseEvent* event)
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
    initNewVersionResources();
    setObjectName(QStringLiteral("NewVer"));
    // A frameless tool window above the others: no taskbar entry of its own, and shown without taking the
    // focus from the window the user works in.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setFont(tahoma(11));
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
    buildLayout();

    TimerStart = new QTimer(this);
    TimerStart->setObjectName(QStringLiteral("TimerStart"));
    TimerStart->setInterval(1);
    connect(TimerStart, &QTimer::timeout, this, &UpdatePopup::TimerStartTimer);
    TimerClose = new QTimer(this);
    TimerClose->setObjectName(QStringLiteral("TimerClose"));
    TimerClose->setInterval(1000);
    connect(TimerClose, &QTimer::timeout, this, &UpdatePopup::TimerCloseTimer);
    TimerLink = new QTimer(this);
    TimerLink->setObjectName(QStringLiteral("TimerLink"));
    TimerLink->setInterval(100);
    connect(TimerLink, &QTimer::timeout, this, &UpdatePopup::TimerLinkTimer);

    FormCreate();

    TimerStart->start();
    TimerClose->start();
    TimerLink->start();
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
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setLineWidth(1);
    Panel1->setGeometry(0, 0, ClientWidth, ClientHeight);

    Image1 = new QLabel(Panel1);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(4, 4, 60, 60);
    Image1->setAlignment(Qt::AlignCenter);

    Panel3 = new QWidget(Panel1);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    Panel3->setGeometry(ClientWidth - 1 - 22, 1, 22, ClientHeight - 2);

    Panel2 = new QWidget(Panel1);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setGeometry(67, 1, 230, ClientHeight - 2);
    Panel2->setAttribute(Qt::WA_NoMousePropagation);

    Label1 = new QLabel(Panel2);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(3, 3, 224, 16);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setTextFormat(Qt::PlainText);
    QFont bold = tahoma(13);
    bold.setBold(true);
    Label1->setFont(bold);

    Label2 = new TLinkLabel(Panel2);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(0, 22, 230, 44);
    Label2->setAlignment(Qt::AlignCenter);
    Label2->setWordWrap(true);
    Label2->setTextFormat(Qt::PlainText);
    QFont underlined = tahoma(13);
    underlined.setUnderline(true);
    Label2->setFont(underlined);
    Label2->setCursor(Qt::PointingHandCursor);
    Label2->setAttribute(Qt::WA_NoMousePropagation);
    connect(Label2, &TLinkLabel::clicked, this, &UpdatePopup::Label2Click);

    Button1 = new QPushButton(Panel3);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(0, 0, 22, 22);
    Button1->setIcon(QIcon(QStringLiteral(":/update/close")));
    Button1->setFlat(true);
    Button1->setFocusPolicy(Qt::NoFocus);
    Button1->setCursor(Qt::PointingHandCursor);
    Button1->setAttribute(Qt::WA_NoMousePropagation);
    connect(Button1, &QPushButton::clicked, this, &UpdatePopup::Button1Click);

    // The window's body drags it; the second panel, the link and the close button do not.
    for (QObject* handle : {static_cast<QObject*>(this), static_cast<QObject*>(Panel1),
                            static_cast<QObject*>(Image1), static_cast<QObject*>(Label1),
                            static_cast<QObject*>(Panel3)})
        handle->installEventFilter(this);
}

void UpdatePopup::FormCreate()
{
    Image1->setPixmap(QApplication::windowIcon().pixmap(QSize(32, 32)));

    resize(ClientWidth, ClientHeight);
    // The primary screen's full area, not its work area: 5 pixels from its top and right edges.
    QRect screen(0, 0, 1024, 768);
    if (const QScreen* primary = QGuiApplication::primaryScreen())
        screen = primary->geometry();
    move(screen.x() + screen.width() - ClientWidth - 5, screen.y() + 5);
    m_fullGeometry = geometry();

    Label1->setText(translate(QStringLiteral("UPDATE AVAILABLE")));
    Label2->setText(translate(QStringLiteral("Click to download")) + QLatin1Char(' ') + m_inputs.ProductName
                    + QLatin1Char(' ') + m_inputs.ServerVersion);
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
    Panel1->move((width() - ClientWidth) / 2, (height() - ClientHeight) / 2);
}

void UpdatePopup::TimerStartTimer()
{
    TimerStart->stop();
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

void UpdatePopup::TimerCloseTimer()
{
    --CloseCountdown;
    if (CloseCountdown > 0)
        return;
    TimerClose->stop();
    if (m_animation->state() == QAbstractAnimation::Running) {
        m_animation->stop();
        setGeometry(m_fullGeometry);
    }
    m_fullGeometry = geometry();
    m_animation->setDuration(AnimationMs);
    m_animation->setStartValue(m_fullGeometry);
    m_animation->setEndValue(centrePoint());
    connect(m_animation, &QPropertyAnimation::finished, this, [this] {
        close();
        // Back to full size, so that the window object stays as it was created.
        setGeometry(m_fullGeometry);
    }, Qt::SingleShotConnection);
    m_animation->start();
}

void UpdatePopup::TimerLinkTimer()
{
    const QPoint point = Label2->mapFromGlobal(m_cursorPos());
    const QPalette::ColorRole role = Label2->rect().contains(point) ? QPalette::Highlight : QPalette::WindowText;
    QPalette palette = Label2->palette();
    const QColor colour = QApplication::palette().color(role);
    if (palette.color(QPalette::WindowText) != colour) {
        palette.setColor(QPalette::WindowText, colour);
        Label2->setPalette(palette);
    }
}

void UpdatePopup::Label2Click()
{
    if (m_inputs.urlOpener)
        m_inputs.urlOpener->open(DownloadLink(m_inputs.DownloadURL, m_inputs.vendorHost));
    close();
}

void UpdatePopup::Button1Click()
{
    close();
}

bool UpdatePopup::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        FormMouseDown(static_cast<QMouseEvent*>(event));
        return true;
    case QEvent::MouseMove:
        FormMouseMove(static_cast<QMouseEvent*>(event));
        return true;
    case QEvent::MouseButtonRelease:
        FormMouseUp(static_cast<QMouseEvent*>(event));
        return true;
    default:
        return QWidget::eventFilter(watched, event);
    }
}

void UpdatePopup::FormMouseDown(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton)
        return;
    dragging = true;
    const QPoint p = event->globalPosition().toPoint();
    dx = p.x();
    dy = p.y();
}

void UpdatePopup::FormMouseMove(QMouseEvent* event)
{
    if (!dragging)
        return;
    const QPoint p = event->globalPosition().toPoint();
    move(pos() + QPoint(p.x() - dx, p.y() - dy));
    dx = p.x();
    dy = p.y();
}

void UpdatePopup::FormMouseUp(QMouseEvent* /*event*/)
{
    dragging = false;
}
