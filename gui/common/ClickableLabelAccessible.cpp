/*
 * Gives a ClickableLabel its face for assistive technology: the role comes from the label's kind,
 * the name falls back to the caption, and the state adds focusable, checkable and checked. One
 * press action, bound to Space, emits the label's clicked() later from the event loop; every other
 * action and binding is left to QAccessibleWidget.
 */
#include "gui/common/ClickableLabelAccessible.h"

#include "gui/common/ClickableLabel.h"

ClickableLabelAccessible::ClickableLabelAccessible(ClickableLabel* label)
    : QAccessibleWidget(label, label->kind() == ClickableLabel::Kind::Link ? QAccessible::Link : QAccessible::Button)
{
}

ClickableLabel* ClickableLabelAccessible::label() const
{
    // The widget is the ClickableLabel given to the constructor, so the cast holds.
    return static_cast<ClickableLabel*>(widget());
}

QString ClickableLabelAccessible::text(QAccessible::Text t) const
{
    // An accessible name set on the label wins; without one, the caption names it.
    if (t == QAccessible::Name && label()->accessibleName().isEmpty())
        return label()->text();
    return QAccessibleWidget::text(t);
}

QAccessible::State ClickableLabelAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    // Focusable follows enabled, so a disabled label is not offered as a place to go.
    state.focusable = label()->isEnabled();
    if (label()->isCheckable()) {
        state.checkable = true;
        state.checked = label()->isChecked();
    }
    return state;
}

QStringList ClickableLabelAccessible::actionNames() const
{
    return QStringList{pressAction()} + QAccessibleWidget::actionNames();
}

void ClickableLabelAccessible::doAction(const QString& actionName)
{
    // Other action names are passed to the base class untouched.
    if (actionName != pressAction()) {
        QAccessibleWidget::doAction(actionName);
        return;
    }
    // Queued, so that an action that opens a modal window does not hold up the assistive technology's call.
    if (label()->isEnabled())
        QMetaObject::invokeMethod(
            label(), [label = label()] { emit label->clicked(); }, Qt::QueuedConnection);
}

QStringList ClickableLabelAccessible::keyBindingsForAction(const QString& actionName) const
{
    if (actionName == pressAction())
        return {QStringLiteral("Space")};
    return QAccessibleWidget::keyBindingsForAction(actionName);
}
