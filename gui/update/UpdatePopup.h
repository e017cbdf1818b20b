#pragma once

#include "gui/common/WindowDragger.h"

#include <QLabel>
#include <QPoint>
#include <QWidget>

#include <functional>

class QFrame;
class QMouseEvent;
class QPropertyAnimation;
class QPushButton;
class QTimer;
class UrlOpener;

// Counts the seconds the update popup stays; it starts at 11 with the program and the popup's close timer
// counts it down.
extern qint64 updatePopupSecondsLeft;

// The link of the popup: a label that takes its own clicks, so that a press on it never starts a drag.
class DownloadLinkLabel : public QLabel
{
    Q_OBJECT
public:
    using QLabel::QLabel;

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

// The small stay-on-top window that announces another version, top right on the primary screen. It takes
// no focus, shows no taskbar entry, can be dragged by its body and closes itself after eleven seconds.
class UpdatePopup : public QWidget
{
    Q_OBJECT
public:
    struct Inputs
    {
        QString productName;
        QString serverVersion;
        QString downloadUrl;
        QString vendorHost;
        UrlOpener* urlOpener = nullptr;
        // Gets the keyboard focus back when the popup is shown.
        QWidget* mainWindow = nullptr;
    };

    // Created hidden; the show timer brings it into view a moment later.
    explicit UpdatePopup(const Inputs& inputs, QWidget* parent = nullptr);
    ~UpdatePopup() override;

    // Where the mouse cursor is on the screen; QCursor::pos() unless replaced.
    void setCursorSource(std::function<QPoint()> cursorPos);

public slots:
    void growIntoView();
    void countDownToClose();
    void highlightLinkUnderMouse();
    void openDownloadPage();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeAndLabel();
    void buildLayout();
    QRect centrePoint() const;

    // The controls and timers; each one's object name is its name without "m_", by which tests find it.
    QFrame* m_frame;
    QLabel* m_iconLabel;
    QWidget* m_textPanel;
    QLabel* m_titleLabel;
    DownloadLinkLabel* m_linkLabel;
    QWidget* m_buttonStrip;
    QPushButton* m_closeButton;
    QTimer* m_showTimer;
    QTimer* m_closeTimer;
    QTimer* m_linkHoverTimer;

    Inputs m_inputs;
    std::function<QPoint()> m_cursorPos;
    QPropertyAnimation* m_animation;
    QRect m_fullGeometry;
    WindowDragger m_dragger{this};
};
