#include "gui/common/WindowDragger.h"

#include <QMouseEvent>
#include <QWidget>

WindowDragger::WindowDragger(QWidget* window)
    : m_window(window)
{
}

void WindowDragger::press(const QMouseEvent* event)
{
    if (event->button() == Qt::RightButton)
        return;
    m_lastPosition = event->globalPosition().toPoint();
    m_dragging = true;
}

void WindowDragger::drag(const QMouseEvent* event)
{
    if (!m_dragging)
        return;
    // Screen positions, not positions in the window, so that the window moving under the mouse does not
    // feed back into the distance.
    const QPoint position = event->globalPosition().toPoint();
    m_window->move(m_window->pos() + position - m_lastPosition);
    m_lastPosition = position;
}

void WindowDragger::release()
{
    m_dragging = false;
}
