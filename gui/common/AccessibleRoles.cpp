#include "gui/common/AccessibleRoles.h"

#include "gui/common/ClickableLabel.h"
#include "gui/common/ClickableLabelAccessible.h"

#include <QAccessibleWidget>
#include <QWidget>

namespace {

// The dynamic property that carries a role given with setRole().
const char kRoleProperty[] = "quilloryAccessibleRole";

QAccessibleInterface* programInterface(const QString&, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget)
        return nullptr;
    if (auto* label = qobject_cast<ClickableLabel*>(widget))
        return new ClickableLabelAccessible(label);
    const QVariant role = widget->property(kRoleProperty);
    if (role.isValid())
        return new QAccessibleWidget(widget, static_cast<QAccessible::Role>(role.toInt()));
    return nullptr;
}

} // namespace

namespace AccessibleRoles {

void install()
{
    // Qt keeps a factory once, however often it is installed.
    QAccessible::installFactory(programInterface);
}

void setRole(QWidget* widget, QAccessible::Role role)
{
    install();
    widget->setProperty(kRoleProperty, static_cast<int>(role));
}

} // namespace AccessibleRoles
