#include "gui/about/AboutDialog.h"

#include "core/VendorSite.h"
#include "gui/about/TickSource.h"
#include "gui/common/AccessibleRoles.h"
#include "gui/common/ClickableLabel.h"
#include "gui/common/DialogFont.h"
#include "gui/common/MessageBox.h"
#include "i18n/Translation.h"
#include "platform/UrlOpener.h"

#include <QAction>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

static void initResources()
{
    // The pictures live in a static library; make sure the linker keeps them.
    Q_INIT_RESOURCE(about);
}

namespace {

// When the Info menu was last closed, and for which button and menu. Kept for the whole run.
quint32 lastMenuCloseTick = 0;
QPointer<QWidget> lastMenuButton;
QPointer<QMenu> lastMenu;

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

QLabel* makeLabel(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    return label;
}

QPushButton* makeButton(QWidget* parent, const char* name)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setMinimumSize(122, 33);
    button->setFont(dialogFont(16));
    return button;
}

QAction* makeItem(QMenu* menu, const char* name)
{
    QAction* item = menu->addAction(QString());
    item->setObjectName(QLatin1String(name));
    return item;
}

// The central panel's size in English, and the black margins around it where the rain falls.
constexpr QSize panelSizeInEnglish(350, 291);
constexpr int sideMargin = 48;
constexpr int topMargin = 42;
constexpr int bottomMargin = 41;

} // namespace

AboutDialog::AboutDialog(const AppIdentity& identity, const ProgramFolder& programFolder, UrlOpener& urlOpener,
                         const QString& vendorHost, RandomSource& random, TickSource& ticks, QWidget* parent)
    : QDialog(parent)
    , m_identity(identity)
    , m_programFolder(programFolder)
    , m_urlOpener(urlOpener)
    , m_vendorHost(vendorHost)
    , m_random(random)
    , m_ticks(ticks)
{
    initResources();
    buildLayout();
    setUpContents();
}

AboutDialog::~AboutDialog() = default;

void AboutDialog::buildLayout()
{
    setObjectName(QStringLiteral("aboutDialog"));
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // The box is released when it closes.
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(dialogFont(11));

    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    black.setColor(QPalette::WindowText, Qt::white);
    black.setColor(QPalette::Button, QColor(0x2a, 0x2a, 0x2a));
    black.setColor(QPalette::ButtonText, Qt::white);
    black.setColor(QPalette::Light, Qt::white);
    black.setColor(QPalette::Dark, QColor(0xa0, 0xa0, 0xa0));
    setPalette(black);
    setAutoFillBackground(true);

    // The box itself has no layout: the main panel slides away and the hidden one lies behind it, so both are
    // placed by hand (see fitToContents); their contents are laid out. The rain lies behind both and the hidden
    // panel behind the main one, in the order they are created.
    m_rainCanvas = new RainCanvas(m_random, this);
    m_hiddenPanel = new QFrame(this);
    m_hiddenPanel->setObjectName(QStringLiteral("hiddenPanel"));
    m_hiddenPanel->setVisible(false);
    auto* hidden = new QHBoxLayout(m_hiddenPanel);
    hidden->setContentsMargins(2, 3, 2, 3);
    m_hiddenPicture = makeLabel(m_hiddenPanel, "hiddenPicture");
    m_hiddenPicture->setFixedSize(320, 214);
    m_hiddenPicture->setScaledContents(true);
    // A surprise for the mouse, which says nothing that the box does not say otherwise.
    AccessibleRoles::setRole(m_hiddenPicture, QAccessible::Client);
    hidden->addWidget(m_hiddenPicture);

    m_mainPanel = new QFrame(this);
    m_mainPanel->setObjectName(QStringLiteral("mainPanel"));
    m_mainPanel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    m_mainPanel->setLineWidth(1);
    m_mainPanel->setAutoFillBackground(true);
    auto* panel = new QVBoxLayout(m_mainPanel);
    panel->setContentsMargins(2, 3, 2, 3);
    panel->setSpacing(0);

    m_logo = makeLabel(m_mainPanel, "logo");
    m_logo->setFixedSize(344, 105);
    m_logo->setScaledContents(true);
    panel->addWidget(m_logo, 0, Qt::AlignHCenter);
    panel->addSpacing(13);

    // The program's icon in its sunken frame, and beside it the product line above the buttons.
    auto* middle = new QHBoxLayout;
    middle->setSpacing(0);
    panel->addLayout(middle, 1);
    middle->addSpacing(6);
    m_iconFrame = new QFrame(m_mainPanel);
    m_iconFrame->setObjectName(QStringLiteral("iconFrame"));
    m_iconFrame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_iconFrame->setLineWidth(1);
    m_iconFrame->setFixedSize(34, 34);
    auto* iconRoom = new QHBoxLayout(m_iconFrame);
    iconRoom->setContentsMargins(0, 0, 0, 0);
    m_programIcon = makeLabel(m_iconFrame, "programIcon");
    m_programIcon->setFixedSize(32, 32);
    m_programIcon->setAlignment(Qt::AlignCenter);
    iconRoom->addWidget(m_programIcon);
    middle->addWidget(m_iconFrame, 0, Qt::AlignTop);
    middle->addSpacing(6);

    auto* text = new QVBoxLayout;
    text->setSpacing(0);
    middle->addLayout(text, 1);
    middle->addSpacing(8);
    m_productLabel = makeLabel(m_mainPanel, "productLabel");
    m_productLabel->setFont(dialogFont(16));
    m_productLabel->setWordWrap(true);
    m_productLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_productLabel->setMinimumWidth(290);
    text->addWidget(m_productLabel);
    text->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    text->addLayout(buttons);
    m_okButton = makeButton(m_mainPanel, "okButton");
    m_okButton->setDefault(true);
    m_infoButton = makeButton(m_mainPanel, "infoButton");
    m_infoButton->setIcon(QIcon(picturePath(QStringLiteral("arrow"))));
    m_infoButton->setIconSize(QSize(16, 16));
    // The arrow sits on the right of the caption.
    m_infoButton->setLayoutDirection(Qt::RightToLeft);
    setTabOrder(m_okButton, m_infoButton);
    buttons->addWidget(m_okButton);
    buttons->addWidget(m_infoButton);
    buttons->addStretch();

    panel->addSpacing(17);
    m_webLink = new ClickableLabel(ClickableLabel::Kind::Link, m_mainPanel);
    m_webLink->setObjectName(QStringLiteral("webLink"));
    QFont linkFont(QStringLiteral("MS Sans Serif"));
    linkFont.setPixelSize(11);
    linkFont.setUnderline(true);
    m_webLink->setFont(linkFont);
    QPalette lime = m_webLink->palette();
    lime.setColor(QPalette::WindowText, QColor(0x00, 0xff, 0x00));
    m_webLink->setPalette(lime);
    m_webLink->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    panel->addWidget(m_webLink, 0, Qt::AlignHCenter);

    m_infoMenu = new QMenu(this);
    m_infoMenu->setObjectName(QStringLiteral("infoMenu"));
    m_creditsAction = makeItem(m_infoMenu, "creditsAction");
    m_uninstallAction = makeItem(m_infoMenu, "uninstallAction");
    m_licenseAction = makeItem(m_infoMenu, "licenseAction");

    m_slideTimer = new QTimer(this);
    m_slideTimer->setObjectName(QStringLiteral("slideTimer"));
    m_slideTimer->setInterval(5);

    connect(m_slideTimer, &QTimer::timeout, this, &AboutDialog::slidePanelAway);
    connect(m_okButton, &QPushButton::clicked, this, &AboutDialog::close);
    connect(m_webLink, &ClickableLabel::clicked, this, &AboutDialog::openWebSite);
    connect(m_infoButton, &QPushButton::clicked, this, &AboutDialog::showInfoMenu);
    connect(m_creditsAction, &QAction::triggered, this, &AboutDialog::openCredits);
    connect(m_uninstallAction, &QAction::triggered, this, &AboutDialog::openUninstallGuide);
    connect(m_licenseAction, &QAction::triggered, this, &AboutDialog::openLicense);

    m_rainCanvas->setCovers({m_mainPanel, m_hiddenPanel});

    const QList<QWidget*> filtered = {this,        m_hiddenPanel, m_hiddenPicture, m_mainPanel, m_logo,
                                      m_iconFrame, m_programIcon, m_productLabel,  m_okButton,  m_infoButton};
    for (QWidget* control : filtered)
        control->installEventFilter(this);
}

void AboutDialog::setUpContents()
{
    // The product's name goes in after the lookup, so that translations can place it.
    setWindowTitle(
        fillPlaceholders(translate(QStringLiteral("About %s")), QLatin1String("%s"), {m_identity.productName}));
    showProgramIcon();
    m_productLabel->setText(m_identity.productName + QLatin1Char(' ') + m_identity.version);
    m_okButton->setText(translate(QStringLiteral("OK")));
    m_infoButton->setText(translate(QStringLiteral("Info")));
    m_creditsAction->setText(translate(QStringLiteral("Acknowledgements...")));
    m_uninstallAction->setText(translate(QStringLiteral("How to uninstall...")));
    m_licenseAction->setText(translate(QStringLiteral("License...")));
    // The pictures that say something are named: the maker's logo and the program's icon.
    m_logo->setAccessibleName(
        fillPlaceholders(translate(QStringLiteral("Logo of %s")), QLatin1String("%s"), {m_identity.companyName}));
    m_programIcon->setAccessibleName(m_identity.productName);
    m_webLink->setText(m_vendorHost);
    m_webLink->setToolTip(VendorSite::homePageAddress(VendorSite::Scheme::Http, m_vendorHost));
    renderLargePictures();
    fitToContents();
    // The rain's grid is made for the window's outer size at this moment and kept for the life of the box.
    m_rainCanvas->start(frameGeometry().size());
}

void AboutDialog::fitToContents()
{
    // The panel as large as its captions need, and never smaller than in English; the margins stay the same.
    const QSize panel = m_mainPanel->sizeHint().expandedTo(panelSizeInEnglish);
    m_mainPanel->setGeometry(QRect(QPoint(sideMargin, topMargin), panel));
    m_hiddenPanel->resize(m_hiddenPanel->sizeHint());
    setFixedSize(panel + QSize(2 * sideMargin, topMargin + bottomMargin));
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    m_hiddenPanel->move((width() - m_hiddenPanel->width()) / 2, (height() - m_hiddenPanel->height()) / 2);
    m_rainCanvas->setGeometry(rect());
}

void AboutDialog::renderLargePictures()
{
    const qreal ratio = devicePixelRatioF();
    m_logo->clear();
    m_logo->setPixmap(renderPicture(QStringLiteral("kalvaro-logo-big-ai-black"), m_logo->size(), ratio));
    m_hiddenPicture->clear();
    m_hiddenPicture->setPixmap(renderPicture(QStringLiteral("cat"), m_hiddenPicture->size(), ratio));
}

void AboutDialog::showProgramIcon()
{
    m_programIcon->setPixmap(renderPicture(QStringLiteral("quillory"), QSize(32, 32), devicePixelRatioF()));
}

void AboutDialog::adaptToPixelDensity()
{
    renderLargePictures();
    showProgramIcon();
    // A new pixel density sets the rain up afresh, as the resize that comes with it does.
    m_rainCanvas->adaptToPixelDensity();
}

bool AboutDialog::event(QEvent* event)
{
    const bool handled = QDialog::event(event);
    if (event->type() == QEvent::ScreenChangeInternal)
        adaptToPixelDensity();
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
    if (event->type() == QEvent::DevicePixelRatioChange)
        adaptToPixelDensity();
#endif
    return handled;
}

void AboutDialog::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    m_rainCanvas->setGeometry(rect());
}

bool AboutDialog::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (watched == m_okButton || watched == m_infoButton) {
        if (type == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            close();
            return true;
        }
        return false;
    }

    const bool mouseEvent = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick
        || type == QEvent::MouseMove || type == QEvent::MouseButtonRelease;
    if (!mouseEvent)
        return false;
    auto* mouse = static_cast<QMouseEvent*>(event);

    // The icon's frame and the frame of the hidden picture take the mouse themselves, as the link does, so that
    // a press on them never reaches the panel beneath and starts a drag.
    if (watched == m_iconFrame || watched == m_hiddenPanel)
        return true;

    if (type == QEvent::MouseButtonDblClick) {
        if (watched == m_programIcon)
            revealHiddenPicture();
        else if (watched == m_hiddenPicture)
            bringPanelBack();
    }
    // A double-click counts as a press, and every other button event lets the window go.
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        m_dragger.press(mouse);
        break;
    case QEvent::MouseMove:
        m_dragger.drag(mouse);
        break;
    default:
        m_dragger.release();
        break;
    }
    return true;
}

void AboutDialog::revealHiddenPicture()
{
    if (m_slideTimer->isActive())
        return;
    m_hiddenPanel->setVisible(true);
    m_slideTimer->start();
}

void AboutDialog::slidePanelAway()
{
    m_mainPanel->move(m_mainPanel->x() + 5, m_mainPanel->y());
    if (m_mainPanel->x() > width())
        m_slideTimer->stop();
}

void AboutDialog::bringPanelBack()
{
    if (m_slideTimer->isActive())
        return;
    m_hiddenPanel->setVisible(false);
    m_mainPanel->move((width() - m_mainPanel->width()) / 2, m_mainPanel->y());
}

void AboutDialog::showInfoMenu()
{
    showMenuBelow(m_infoButton, m_infoMenu, m_ticks);
}

void AboutDialog::openWebSite()
{
    m_urlOpener.open(VendorSite::homePageUrl(VendorSite::Scheme::Http, m_vendorHost));
}

void AboutDialog::openCredits()
{
    m_urlOpener.open(VendorSite::creditsUrl(m_vendorHost));
}

void AboutDialog::openUninstallGuide()
{
    m_urlOpener.open(VendorSite::uninstallGuideUrl(m_vendorHost));
}

void AboutDialog::openLicense()
{
    const QString file = m_programFolder.licenseFile();
    // A link counts when its target is a file.
    if (QFileInfo(file).isFile()) {
        m_urlOpener.open(QUrl::fromLocalFile(file));
        return;
    }
    MessageBox::show(this, QMessageBox::Critical, translate(QStringLiteral("License")),
                     translate(QStringLiteral("File not found!")));
}

void showMenuBelow(QWidget* button, QMenu* menu, TickSource& ticks)
{
    // The click that closed the menu reaches the button right after; it must not open the menu again.
    if (button == lastMenuButton && menu == lastMenu && ticks.now() - lastMenuCloseTick < 100u) {
        lastMenuButton = nullptr;
        lastMenu = nullptr;
        return;
    }
    const QPointer<QWidget> buttonGuard(button);
    const QPointer<QMenu> menuGuard(menu);
    menu->exec(button->mapToGlobal(QPoint(0, button->height())));
    lastMenuCloseTick = ticks.now();
    lastMenuButton = buttonGuard;
    lastMenu = menuGuard;
}
