#pragma once

#include "core/AppIdentity.h"
#include "gui/about/RainCanvas.h"
#include "gui/common/WindowDragger.h"
#include "platform/ProgramFolder.h"

#include <QDialog>

class ClickableLabel;
class QAction;
class QFrame;
class QLabel;
class QMenu;
class QPushButton;
class QTimer;
class RandomSource;
class TickSource;
class UrlOpener;

// The about box: product and version, the maker's logo, links to the vendor's pages and the licence, with
// falling characters around its central panel and a picture hidden behind it. It is released when it
// closes, so every opening starts fresh.
class AboutDialog : public QDialog
{
    Q_OBJECT
public:
    // identity: the product's name and version as the main window keeps them. vendorHost: the vendor's web
    // host, shown in the link and used in its addresses. random and ticks must outlive the box.
    AboutDialog(const AppIdentity& identity, const ProgramFolder& programFolder, UrlOpener& urlOpener,
                const QString& vendorHost, RandomSource& random, TickSource& ticks, QWidget* parent = nullptr);
    ~AboutDialog() override;

    // Renders the logo and the hidden picture for the window's current device pixel ratio.
    void renderLargePictures();

    const RainModel& rain() const { return m_rainCanvas->rain(); }
    // The surface the rain steps draw on.
    const QImage& rainCanvas() const { return m_rainCanvas->picture(); }

public slots:
    void revealHiddenPicture();
    void slidePanelAway();
    void bringPanelBack();
    void showInfoMenu();
    void openWebSite();
    void openCredits();
    void openUninstallGuide();
    void openLicense();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildLayout();
    void setUpContents();
    void fitToContents();
    void adaptToPixelDensity();
    void showProgramIcon();

    // Controls, menu items and timers; each one's object name is its name without "m_", by which tests find it.
    RainCanvas* m_rainCanvas;
    QFrame* m_hiddenPanel;
    QLabel* m_hiddenPicture;
    QFrame* m_mainPanel;
    QLabel* m_logo;
    QFrame* m_iconFrame;
    QLabel* m_programIcon;
    QLabel* m_productLabel;
    QPushButton* m_okButton;
    QPushButton* m_infoButton;
    ClickableLabel* m_webLink;
    QMenu* m_infoMenu;
    QAction* m_creditsAction;
    QAction* m_uninstallAction;
    QAction* m_licenseAction;
    QTimer* m_slideTimer;

    AppIdentity m_identity;
    ProgramFolder m_programFolder;
    UrlOpener& m_urlOpener;
    QString m_vendorHost;
    RandomSource& m_random;
    TickSource& m_ticks;
    WindowDragger m_dragger{this};
};

// Opens the menu under the button. A click on the button that has just closed the same menu, less than
// 100 ms ago by the tick source, only closes it.
void showMenuBelow(QWidget* button, QMenu* menu, TickSource& ticks);
