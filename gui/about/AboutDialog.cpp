#include "gui/about/AboutDialog.h"

#include "gui/common/AboutMessageBox.h"
#include "gui/about/TickSource.h"
#include "i18n/Translation.h"
#include "platform/UrlOpener.h"

#include <QAction>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QIcon>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

static void initResources()
{
    // The pictures live in a static library; make sure the linker keeps them.
    Q_INIT_RESOURCE(about);
}

namespace {

// When the Info menu was last closed, and for which button and menu. Kept for the whole run.
quint32 LastPopupTick = 0;
QPointer<QWidget> LastPopupButton;
QPointer<QMenu> LastPopupMenu;

QFont tahoma(int pixels)
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(pixels);
    return font;
}

QString picturePath(const QString& name)
{
    return QStringLiteral(":/about/") + name + QStringLiteral(".svg");
}

// Draws a picture at its size on screen times the device pixel ratio, so that it is sharp on every monitor
// instead of being stretched from the 96-dpi size.
QPixmap renderPicture(const QString& name, const QSize& size, qreal ratio)
{
    QImageReader reader(picturePath(name));
    reader.setScaledSize(size * ratio);
    QImage image = reader.read();
    image.setDevicePixelRatio(ratio);
    return QPixmap::fromImage(image);
}

QLabel* makeLabel(QWidget* parent, const char* name, const QRect& geometry)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(geometry);
    label->setTextFormat(Qt::PlainText);
    return label;
}

QPushButton* makeButton(QWidget* parent, const char* name, const QRect& geometry)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(geometry);
    button->setFont(tahoma(16));
    return button;
}

QAction* makeItem(QMenu* menu, const char* name)
{
    QAction* item = menu->addAction(QString());
    item->setObjectName(QLatin1String(name));
    return item;
}

// The "About %s" caption with the product's name put in after the lookup, so that translations can place it.
QString formatCaption(const QString& format, const QString& productName)
{
    QString caption = format;
    const int placeholder = caption.indexOf(QStringLiteral("%s"));
    if (placeholder >= 0)
        caption.replace(placeholder, 2, productName);
    return caption;
}

// The rain's strokes on the window's off-screen canvas.
class CanvasSurface : public RainSurface
{
public:
    CanvasSurface(QImage& canvas, const QFont& font, const QSize& cell)
        : m_painter(&canvas), m_ascent(QFontMetrics(font).ascent()), m_cell(cell)
    {
        m_painter.setFont(font);
    }

    void fillBlack(const QRect& cell) override { m_painter.fillRect(cell, Qt::black); }

    void drawCharacter(const QPoint& topLeft, QChar character, const RainColour& colour) override
    {
        // The cell is cleared first, so it shows only the last character drawn in it.
        m_painter.fillRect(QRect(topLeft, m_cell), Qt::black);
        m_painter.setPen(QColor(colour.red, colour.green, colour.blue));
        m_painter.drawText(topLeft + QPoint(0, m_ascent), QString(character));
    }

private:
    QPainter m_painter;
    int m_ascent;
    QSize m_cell;
};

} // namespace

AboutDialog::AboutDialog(const AppIdentity& identity, const ProgramFolder& programFolder, UrlOpener& urlOpener,
                     const QString& vendorHost, RandomSource& random, TickSource& ticks, QWidget* parent)
    : QDialog(parent), m_identity(identity), m_programFolder(programFolder), m_urlOpener(urlOpener),
      m_vendorHost(vendorHost), m_random(random), m_ticks(ticks)
{
    initResources();
    buildLayout();
    FormCreate();
}

AboutDialog::~AboutDialog() = default;

void AboutDialog::buildLayout()
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // The box is released when it closes.
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(tahoma(11));
    setFixedSize(446, 374);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    black.setColor(QPalette::WindowText, Qt::white);
    black.setColor(QPalette::Button, QColor(0x2a, 0x2a, 0x2a));
    black.setColor(QPalette::ButtonText, Qt::white);
    black.setColor(QPalette::Light, Qt::white);
    black.setColor(QPalette::Dark, QColor(0xa0, 0xa0, 0xa0));
    setPalette(black);
    setAutoFillBackground(true);

    // Created before Panel1, so that it lies behind it.
    PanelEgg = new QFrame(this);
    PanelEgg->setObjectName(QStringLiteral("PanelEgg"));
    PanelEgg->setGeometry(0, 0, 324, 220);
    PanelEgg->setVisible(false);
    ImageEgg = makeLabel(PanelEgg, "ImageEgg", QRect(2, 3, 320, 214));
    ImageEgg->setScaledContents(true);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(48, 42, 350, 291);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setLineWidth(1);
    Panel1->setAutoFillBackground(true);

    Image2 = makeLabel(Panel1, "Image2", QRect(3, 4, 344, 105));
    Image2->setScaledContents(true);

    Bevel1 = new QFrame(Panel1);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setGeometry(9, 122, 34, 34);
    Bevel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Bevel1->setLineWidth(1);

    Image1 = makeLabel(Panel1, "Image1", QRect(10, 123, 32, 32));
    Image1->setAlignment(Qt::AlignCenter);

    Label2 = makeLabel(Panel1, "Label2", QRect(49, 122, 290, 40));
    Label2->setFont(tahoma(16));
    Label2->setWordWrap(true);
    Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    BitBtn1 = makeButton(Panel1, "BitBtn1", QRect(49, 224, 122, 33));
    BitBtn2 = makeButton(Panel1, "BitBtn2", QRect(177, 224, 122, 33));
    BitBtn2->setIcon(QIcon(picturePath(QStringLiteral("arrow"))));
    BitBtn2->setIconSize(QSize(16, 16));
    // The arrow sits on the right of the caption.
    BitBtn2->setLayoutDirection(Qt::RightToLeft);
    setTabOrder(BitBtn1, BitBtn2);

    Label5 = makeLabel(Panel1, "Label5", QRect(4, 274, 342, 13));
    QFont linkFont(QStringLiteral("MS Sans Serif"));
    linkFont.setPixelSize(11);
    linkFont.setUnderline(true);
    Label5->setFont(linkFont);
    QPalette lime = Label5->palette();
    lime.setColor(QPalette::WindowText, QColor(0x00, 0xff, 0x00));
    Label5->setPalette(lime);
    Label5->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label5->setCursor(Qt::PointingHandCursor);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Credits1 = makeItem(PopupMenu1, "Credits1");
    Howtouninstall1 = makeItem(PopupMenu1, "Howtouninstall1");
    LicensePrivacyPolicy1 = makeItem(PopupMenu1, "LicensePrivacyPolicy1");

    tmTimer = new QTimer(this);
    tmTimer->setObjectName(QStringLiteral("tmTimer"));
    TimerEgg = new QTimer(this);
    TimerEgg->setObjectName(QStringLiteral("TimerEgg"));
    TimerEgg->setInterval(5);

    connect(tmTimer, &QTimer::timeout, this, &AboutDialog::StepRain);
    connect(TimerEgg, &QTimer::timeout, this, &AboutDialog::TimerEggTimer);
    connect(BitBtn1, &QPushButton::clicked, this, &AboutDialog::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &AboutDialog::BitBtn2Click);
    connect(Credits1, &QAction::triggered, this, &AboutDialog::Credits1Click);
    connect(Howtouninstall1, &QAction::triggered, this, &AboutDialog::Howtouninstall1Click);
    connect(LicensePrivacyPolicy1, &QAction::triggered, this, &AboutDialog::LicensePrivacyPolicy1Click);

    const QList<QWidget*> filtered = {this,   PanelEgg, ImageEgg, Panel1,  Image2, Bevel1,
                                      Image1, Label2,   Label5,   BitBtn1, BitBtn2};
    for (QWidget* control : filtered)
        control->installEventFilter(this);
}

void AboutDialog::FormCreate()
{
    m_rain = std::make_unique<RainModel>(m_random, QStringLiteral("kal"));
    StartRain();
    setWindowTitle(formatCaption(translate(QStringLiteral("About %s")), m_identity.ProductName));
    showProgramIcon();
    Label2->setText(m_identity.ProductName + QLatin1Char(' ') + m_identity.AppVersion);
    BitBtn1->setText(translate(QStringLiteral("OK")));
    BitBtn2->setText(translate(QStringLiteral("Info")));
    Credits1->setText(translate(QStringLiteral("Acknowledgements...")));
    Howtouninstall1->setText(translate(QStringLiteral("How to uninstall...")));
    LicensePrivacyPolicy1->setText(translate(QStringLiteral("License...")));
    Label5->setText(m_vendorHost);
    Label5->setToolTip(QStringLiteral("http://") + m_vendorHost + QStringLiteral("/"));
    HighDPIImageYukle();
    PanelEgg->move((width() - PanelEgg->width()) / 2, (height() - PanelEgg->height()) / 2);
}

void AboutDialog::HighDPIImageYukle()
{
    const qreal ratio = devicePixelRatioF();
    Image2->clear();
    Image2->setPixmap(renderPicture(QStringLiteral("kalvaro-logo-big-ai-black"), Image2->size(), ratio));
    ImageEgg->clear();
    ImageEgg->setPixmap(renderPicture(QStringLiteral("cat"), ImageEgg->size(), ratio));
}

void AboutDialog::showProgramIcon()
{
    Image1->setPixmap(renderPicture(QStringLiteral("quillory"), QSize(32, 32), devicePixelRatioF()));
}

void AboutDialog::FormAfterMonitorDpiChanged()
{
    HighDPIImageYukle();
    showProgramIcon();
    // The canvas is made for one pixel density; a new one sets the rain up afresh, as the resize that comes with
    // a DPI change does.
    if (!qFuzzyCompare(outCanvas.devicePixelRatio(), devicePixelRatioF()))
        SetupRain();
}

bool AboutDialog::event(QEvent* event)
{
    const bool handled = QDialog::event(event);
    if (event->type() == QEvent::ScreenChangeInternal)
        FormAfterMonitorDpiChanged();
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
    if (event->type() == QEvent::DevicePixelRatioChange)
        FormAfterMonitorDpiChanged();
#endif
    return handled;
}

void AboutDialog::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    FormResize();
}

void AboutDialog::FormResize()
{
    SetupRain();
}

void AboutDialog::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), outCanvas);
}

bool AboutDialog::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (watched == BitBtn1 || watched == BitBtn2) {
        if (type == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            close();
            return true;
        }
        return false;
    }

    const bool mouseEvent = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick ||
                            type == QEvent::MouseMove || type == QEvent::MouseButtonRelease;
    if (!mouseEvent)
        return false;
    auto* mouse = static_cast<QMouseEvent*>(event);

    // The link, the bevel and the frame of the hidden picture take the mouse themselves, so that a press on
    // them never reaches the panel beneath and starts a drag.
    if (watched == Label5) {
        if (type == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton &&
            Label5->rect().contains(mouse->position().toPoint()))
            Label5Click();
        return true;
    }
    if (watched == Bevel1 || watched == PanelEgg)
        return true;

    if (type == QEvent::MouseButtonDblClick) {
        if (watched == Image1)
            Image1DblClick();
        else if (watched == ImageEgg)
            ImageEggDblClick();
    }
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        FormMouseDown(mouse);
        break;
    case QEvent::MouseMove:
        FormMouseMove(mouse);
        break;
    default:
        FormMouseUp();
        break;
    }
    return true;
}

void AboutDialog::FormMouseDown(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton)
        return;
    const QPoint point = event->globalPosition().toPoint();
    dx = point.x();
    dy = point.y();
    dragging = true;
}

void AboutDialog::FormMouseMove(QMouseEvent* event)
{
    if (!dragging)
        return;
    const QPoint point = event->globalPosition().toPoint();
    move(x() + point.x() - dx, y() + point.y() - dy);
    dx = point.x();
    dy = point.y();
}

void AboutDialog::FormMouseUp()
{
    dragging = false;
}

void AboutDialog::StartRain()
{
    m_rain->RainStep = 0;
    // The grid is made for the window's outer size at this moment and kept for the life of the box.
    const QSize outer = frameGeometry().size();
    bitmapWidth = outer.width();
    bitmapHeight = outer.height();
    SetupRain();
    tmTimer->start(50);
}

void AboutDialog::SetupRain()
{
    const qreal ratio = devicePixelRatioF();
    outCanvas = QImage(size() * ratio, QImage::Format_RGB32);
    outCanvas.setDevicePixelRatio(ratio);
    outCanvas.fill(Qt::black);
    m_rain->setGrid(bitmapWidth, bitmapHeight);
    m_rain->SeedDrops();
    update();
}

void AboutDialog::StepRain()
{
    QFont font = this->font();
    font.setPixelSize(m_rain->charHeight);
    {
        CanvasSurface surface(outCanvas, font, QSize(m_rain->charWidth, m_rain->charHeight));
        m_rain->StepRain(surface);
    }
    // Only the margins show the rain; the panels need no repaint.
    QRegion margins(rect());
    if (Panel1->isVisible())
        margins -= Panel1->geometry();
    if (PanelEgg->isVisible())
        margins -= PanelEgg->geometry();
    update(margins);
}

void AboutDialog::Image1DblClick()
{
    if (TimerEgg->isActive())
        return;
    PanelEgg->setVisible(true);
    TimerEgg->start();
}

void AboutDialog::TimerEggTimer()
{
    Panel1->move(Panel1->x() + 5, Panel1->y());
    if (Panel1->x() > width())
        TimerEgg->stop();
}

void AboutDialog::ImageEggDblClick()
{
    if (TimerEgg->isActive())
        return;
    PanelEgg->setVisible(false);
    Panel1->move((width() - Panel1->width()) / 2, Panel1->y());
}

void AboutDialog::BitBtn1Click()
{
    close();
}

void AboutDialog::BitBtn2Click()
{
    ShowPopupBelow(BitBtn2, PopupMenu1, m_ticks);
}

void AboutDialog::Label5Click()
{
    m_urlOpener.open(QUrl(QStringLiteral("http://") + m_vendorHost + QStringLiteral("/")));
}

void AboutDialog::Credits1Click()
{
    m_urlOpener.open(
        QUrl(QStringLiteral("https://") + m_vendorHost + QStringLiteral("/blog/credits-and-acknowledgements/")));
}

void AboutDialog::Howtouninstall1Click()
{
    m_urlOpener.open(
        QUrl(QStringLiteral("http://") + m_vendorHost + QStringLiteral("/blog/how-to-uninstall-kalvaro-software/")));
}

void AboutDialog::LicensePrivacyPolicy1Click()
{
    const QString file = m_programFolder.licenseFile();
    // A link counts when its target is a file.
    if (QFileInfo(file).isFile()) {
        m_urlOpener.open(QUrl::fromLocalFile(file));
        return;
    }
    AboutMessageBox::show(this, QMessageBox::Critical, translate(QStringLiteral("License")),
                          translate(QStringLiteral("File not found!")));
}

void ShowPopupBelow(QWidget* button, QMenu* menu, TickSource& ticks)
{
    // The click that closed the menu reaches the button right after; it must not open the menu again.
    if (button == LastPopupButton && menu == LastPopupMenu && ticks.now() - LastPopupTick < 100u) {
        LastPopupButton = nullptr;
        LastPopupMenu = nullptr;
        return;
    }
    const QPointer<QWidget> buttonGuard(button);
    const QPointer<QMenu> menuGuard(menu);
    menu->exec(button->mapToGlobal(QPoint(0, button->height())));
    LastPopupTick = ticks.now();
    LastPopupButton = buttonGuard;
    LastPopupMenu = menuGuard;
}
