#pragma once

#include <QIcon>
#include <QMargins>
#include <QString>
#include <QWidget>

#include <vector>

class QPushButton;

// A row of the main window's buttons. A button only triggers the window's menu item of the same command, so that
// each command has one place; the items may be made after the bar.
class ButtonBar : public QWidget
{
public:
    struct Button
    {
        const char* name;
        QString caption;
        // The name of its picture among the window's icons.
        QString icon;
        // At least this wide and 34 pixels high, the size the window's layout was drawn for; a longer caption
        // widens it.
        int width;
        // The object name of the menu item it triggers.
        const char* menuItem;
    };
    enum class Side
    {
        Left,
        Right
    };

    ButtonBar(const char* name, Side side, const QMargins& margins, const std::vector<Button>& buttons,
              QWidget* parent);

    QPushButton* button(const char* name) const;
    // One of the window's icons by its name.
    static QIcon picture(const QString& name);
};
