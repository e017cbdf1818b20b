#pragma once

#include <QPoint>

class QMouseEvent;
class QWidget;

// Moves a frameless-looking window by its body: a press with any button but the right one grips the window,
// every move while gripped shifts it by the distance the mouse travelled, and a release lets it go. The
// window decides which of its controls and which events count; it hands those to this helper.
class WindowDragger
{
public:
    explicit WindowDragger(QWidget* window);

    // Grips the window unless the right button was pressed, which stays free for context menus.
    void press(const QMouseEvent* event);
    // Moves the window by the mouse's travel since the last press or move; nothing happens when not gripped.
    void drag(const QMouseEvent* event);
    void release();

    bool isDragging() const { return m_dragging; }

private:
    QWidget* m_window;
    bool m_dragging = false;
    // The mouse's last position in screen coordinates.
    QPoint m_lastPosition;
};
