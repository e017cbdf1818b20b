#pragma once

#include <QSplitter>

class PagePanel;
class QAction;
class QMenu;
class Settings;

// The text with the page panel beside it, hidden until View > Show Page. The choice and the panel's width are kept
// in the settings: the width when the panel is hidden or the window closes, and the panel comes back at it.
class PageSplitter : public QSplitter
{
    Q_OBJECT
public:
    PageSplitter(QWidget* text, const QString& pdfLibraryPath, Settings& settings, QWidget* parent);

    PagePanel* panel() const { return m_panel; }
    // Adds View > Show Page (F9) to the menu, checked as the settings say; it shows and hides the panel.
    QAction* addShowAction(QMenu* view);
    // Shows or hides the panel, keeping its width as it goes. A panel shown takes its kept width, within three
    // quarters of the room, or two fifths of the room the first time.
    void showPanel(bool shown);
    // Keeps the width of the panel, when it is on screen, for the next start.
    void keepPanelWidth();

signals:
    // The panel has come out: it has no page to show yet.
    void panelShown();

private:
    void savePanelWidth();

    PagePanel* m_panel;
    Settings& m_settings;
};
