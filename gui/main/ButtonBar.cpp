/*
 * Builds a named row of push buttons, each of which triggers the window's menu action of the given
 * object name. Each action is looked up when its button is clicked, so the menu may be built after
 * the bar. A stretch on the far side keeps the buttons at the left or the right edge.
 */
#include "gui/main/ButtonBar.h"

#include <QAction>
#include <QHBoxLayout>
#include <QPushButton>

ButtonBar::ButtonBar(const char* name, Side side, const QMargins& margins, const std::vector<Button>& buttons,
                     QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QLatin1String(name));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(margins);
    row->setSpacing(2);
    if (side == Side::Right)
        row->addStretch();
    for (const Button& entry : buttons) {
        auto* button = new QPushButton(picture(entry.icon), entry.caption, this);
        button->setObjectName(QLatin1String(entry.name));
        button->setMinimumSize(entry.width, 34);
        button->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
        row->addWidget(button);
        // A missing menu item makes the click do nothing.
        connect(button, &QPushButton::clicked, this, [this, item = entry.menuItem] {
            if (auto* action = window()->findChild<QAction*>(QLatin1String(item)))
                action->trigger();
        });
    }
    if (side == Side::Left)
        row->addStretch();
}

QPushButton* ButtonBar::button(const char* name) const
{
    return findChild<QPushButton*>(QLatin1String(name));
}

QIcon ButtonBar::picture(const QString& name)
{
    return QIcon(QStringLiteral(":/icons/") + name);
}
