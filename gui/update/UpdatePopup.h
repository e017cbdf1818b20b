#pragma once

#include "gui/common/WindowDragger.h"

#include <QPoint>
#include <QWidget>

#include <functional>

class ClickableLabel;
class QFrame;
class QLabel;
class QPropertyAnimation;
class QPushButton;
class QTimer;
class UrlOpener;

// Counts the seconds the update popup stays; it starts at 11 with the program and the popup's close timer
// counts it down.
extern qint64 updatePopupSecondsLeft;

// The small stay-on-top window that announces another version, top right on the primary screen. It shows
// without taking the focus and without a taskbar entry, can be dragged by its body and closes itself after
// eleven seconds. Assistive technology sees a notification. F6 in any of the program's windows brings the
// keyboard to its link while it is shown, and the countdown waits while it has the keyboard; Tab moves between
// the link and the close button, Esc closes it and gives the keyboard back to the main window.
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
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeAndLabel();
    // Activates the popup and puts the keyboard on its link.
    void takeKeyboard();
    // Closes the popup and gives the keyboard back to the main window, where it was before F6.
    void dismiss();
    void buildLayout();
    QRect centrePoint() const;

    // The controls and timers; each one's object name is its name without "m_", by which tests find it.
    QFrame* m_frame;
    QLabel* m_iconLabel;
    QWidget* m_textPanel;
    QLabel* m_titleLabel;
    ClickableLabel* m_linkLabel;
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
