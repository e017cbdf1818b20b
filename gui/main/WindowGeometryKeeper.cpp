#include "gui/main/WindowGeometryKeeper.h"

#include "core/Settings.h"
#include "gui/common/ErrorBox.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <utility>

WindowGeometryKeeper::WindowGeometryKeeper(QWidget* window, Settings& settings)
    : QObject(window)
    , m_window(window)
    , m_settings(settings)
{
    m_quietTimer.setSingleShot(true);
    m_quietTimer.setInterval(kQuietMs);
    connect(&m_quietTimer, &QTimer::timeout, this, &WindowGeometryKeeper::save);
    window->installEventFilter(this);
}

void WindowGeometryKeeper::restore()
{
    // Sizes are the window's own, without the frame that the window manager adds.
    const Settings::Geometry saved = m_settings.geometry();
    if (saved.position)
        m_window->move(*saved.position);
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize screenSize = screen ? screen->geometry().size() : QSize();
    QSize size = m_window->size();
    if (saved.size.width() != 0 && saved.size.width() <= screenSize.width())
        size.setWidth(saved.size.width());
    if (saved.size.height() != 0 && saved.size.height() <= screenSize.height())
        size.setHeight(saved.size.height());
    m_window->resize(size);
    // Without a saved position the window opens centred, at its final size.
    if (!saved.position && screen)
        m_window->move(screen->availableGeometry().center() - m_window->rect().center());
    if (saved.maximized)
        m_window->setWindowState(m_window->windowState() | Qt::WindowMaximized);
}

void WindowGeometryKeeper::setEnabled(bool enabled)
{
    m_enabled = enabled;
    if (!enabled) {
        m_quietTimer.stop();
        m_pending.clear();
    }
}

bool WindowGeometryKeeper::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window && m_enabled && m_window->isVisible()) {
        if (event->type() == QEvent::Move) {
            queue({Entry::Position, m_window->pos(), {}});
        } else if (event->type() == QEvent::Resize) {
            if (m_window->isMinimized())
                queue({Entry::Unchanged, {}, {}});
            else if (m_window->isMaximized())
                queue({Entry::Maximized, {}, {}});
            else
                queue({Entry::NormalGeometry, m_window->pos(), m_window->size()});
        }
    }
    return QObject::eventFilter(watched, event);
}

void WindowGeometryKeeper::queue(const PendingSave& save)
{
    // The geometry is taken when the event comes: a normal size that is maximised a moment later is kept.
    m_pending.removeIf([&](const PendingSave& pending) { return pending.entry == save.entry; });
    m_pending.append(save);
    // Each move or resize starts the quiet period again.
    m_quietTimer.start();
}

void WindowGeometryKeeper::flush()
{
    if (hasPendingSave())
        save();
}

void WindowGeometryKeeper::save()
{
    m_quietTimer.stop();
    const QList<PendingSave> pending = std::exchange(m_pending, {});
    if (!m_enabled || pending.isEmpty())
        return;
    const auto write = [&] {
        for (const PendingSave& save : pending) {
            switch (save.entry) {
            case Entry::Position:
                m_settings.savePosition(save.position);
                break;
            case Entry::NormalGeometry:
                m_settings.saveNormalGeometry(save.position, save.size);
                break;
            case Entry::Maximized:
                // The entries of the normal state keep the last normal geometry.
                m_settings.saveMaximized();
                break;
            case Entry::Unchanged:
                m_settings.save();
                break;
            }
        }
    };
    if (m_failureShown) {
        // The user already knows that the file cannot be written: later failures stay quiet.
        try {
            write();
            m_failureShown = false;
        } catch (...) {
        }
        return;
    }
    m_failureShown = !runGuarded(m_window, write);
}
