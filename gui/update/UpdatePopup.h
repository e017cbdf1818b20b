#pragma once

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

// Counts the seconds the update popup stays; it starts at 11 with the program and the popup's TimerClose
// counts it down.
extern qint64 CloseCountdown;

// The link of the popup: a label that takes its own clicks, so that a press on it never starts a drag.
class TLinkLabel : public QLabel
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
        QString ProductName;
        QString ServerVersion;
        QString DownloadURL;
        QString vendorHost;
        UrlOpener* urlOpener = nullptr;
        // Gets the keyboard focus back when the popup is shown.
        QWidget* mainWindow = nullptr;
    };

    // Created hidden; TimerStart shows it a moment later.
    explicit UpdatePopup(const Inputs& inputs, QWidget* parent = nullptr);
    ~UpdatePopup() override;

    // Where the mouse cursor is on the screen; QCursor::pos() unless replaced.
    void setCursorSource(std::function<QPoint()> cursorPos);

    QFrame* Panel1;
    QLabel* Image1;
    QWidget* Panel2;
    QLabel* Label1;
    TLinkLabel* Label2;
    QWidget* Panel3;
    QPushButton* Button1;
    QTimer* TimerStart;
    QTimer* TimerClose;
    QTimer* TimerLink;

public slots:
    void TimerStartTimer();
    void TimerCloseTimer();
    void TimerLinkTimer();
    void Label2Click();
    void Button1Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void FormCreate();
    void FormMouseDown(QMouseEvent* event);
    void FormMouseMove(QMouseEvent* event);
    void FormMouseUp(QMouseEvent* event);
    void buildLayout();
    QRect centrePoint() const;

    Inputs m_inputs;
    std::function<QPoint()> m_cursorPos;
    QPropertyAnimation* m_animation;
    QRect m_fullGeometry;
    bool dragging = false;
    int dx = 0;
    int dy = 0;
};
