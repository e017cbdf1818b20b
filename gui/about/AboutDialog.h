#pragma once

#include "gui/about/RainModel.h"
#include "core/AppIdentity.h"
#include "platform/ProgramFolder.h"

#include <QDialog>
#include <QImage>
#include <memory>

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QMouseEvent;
class QPushButton;
class QTimer;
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
    void HighDPIImageYukle();

    const RainModel& rain() const { return *m_rain; }
    // The surface the rain steps draw on; the paint event shows it.
    const QImage& rainCanvas() const { return outCanvas; }

    // Controls, menu items and timers, by the names the program and its tests know them by.
    QFrame* PanelEgg;
    QLabel* ImageEgg;
    QFrame* Panel1;
    QLabel* Image2;
    QFrame* Bevel1;
    QLabel* Image1;
    QLabel* Label2;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
    QLabel* Label5;
    QMenu* PopupMenu1;
    QAction* Credits1;
    QAction* Howtouninstall1;
    QAction* LicensePrivacyPolicy1;
    QTimer* tmTimer;
    QTimer* TimerEgg;

public slots:
    void Image1DblClick();
    void TimerEggTimer();
    void ImageEggDblClick();
    void BitBtn1Click();
    void BitBtn2Click();
    void Label5Click();
    void Credits1Click();
    void Howtouninstall1Click();
    void LicensePrivacyPolicy1Click();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildLayout();
    void FormCreate();
    void FormResize();
    void FormAfterMonitorDpiChanged();
    void FormMouseDown(QMouseEvent* event);
    void FormMouseMove(QMouseEvent* event);
    void FormMouseUp();
    void showProgramIcon();

    void StartRain();
    void SetupRain();
    void StepRain();

    AppIdentity m_identity;
    ProgramFolder m_programFolder;
    UrlOpener& m_urlOpener;
    QString m_vendorHost;
    RandomSource& m_random;
    TickSource& m_ticks;

    std::unique_ptr<RainModel> m_rain;
    QImage outCanvas;
    int bitmapWidth = 0;
    int bitmapHeight = 0;
    bool dragging = false;
    int dx = 0;
    int dy = 0;
};

// Opens the menu under the button. A click on the button that has just closed the same menu, less than
// 100 ms ago by the tick source, only closes it.
void ShowPopupBelow(QWidget* button, QMenu* menu, TickSource& ticks);
