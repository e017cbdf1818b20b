#pragma once

#include <QList>
#include <QObject>
#include <QPoint>
#include <QSize>
#include <QTimer>

class QWidget;
class Settings;

// Keeps a window's place and size in the settings file. The window's moves and resizes are saved once it
// has been still for a moment, so that dragging it writes the file once instead of at every step; a write
// that fails is shown once and not again until a write succeeds.
//
// The rules of the saved entries: a move saves the position, a resize of a normal window its position and
// size, of a maximised one only its state (the entries of the normal state keep the last normal geometry), and a
// minimised one rewrites the file unchanged. Geometry that Qt hands over while the window is hidden was set by the
// program, not the user, and is not saved.
class WindowGeometryKeeper : public QObject
{
    Q_OBJECT
public:
    static constexpr int kQuietMs = 500;

    WindowGeometryKeeper(QWidget* window, Settings& settings);

    // Puts the saved geometry on the window, which has not been shown yet.
    void restore();

    // While off, moves and resizes are not saved and a pending save is dropped.
    void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }

    // Saves a pending move or resize now; the window calls it when it closes.
    void flush();
    bool hasPendingSave() const { return !m_pending.isEmpty(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // What one move or resize of the window asks to write, with the geometry it had then.
    enum class Entry
    {
        Position,
        NormalGeometry,
        Maximized,
        Unchanged
    };
    struct PendingSave
    {
        Entry entry;
        QPoint position;
        QSize size;
    };

    void queue(const PendingSave& save);
    void save();

    QWidget* m_window;
    Settings& m_settings;
    QTimer m_quietTimer;
    bool m_enabled = false;
    // In the order of the events; a later save of an entry replaces an earlier one of the same entry.
    QList<PendingSave> m_pending;
    bool m_failureShown = false;
};
