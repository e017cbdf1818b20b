#pragma once

#include <QAccessibleWidget>

class ClickableLabel;

// What assistive technology sees of a ClickableLabel: a button or a link named by its caption (or by its
// accessible name where one is set), focusable, checkable where the label is, and with the press action, which
// activates it as a click does.
class ClickableLabelAccessible : public QAccessibleWidget
{
public:
    explicit ClickableLabelAccessible(ClickableLabel* label);

    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString& actionName) const override;

private:
    ClickableLabel* label() const;
};
