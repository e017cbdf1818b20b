/*
 * Adds a dotted keyboard-focus frame to push buttons on top of whatever style it wraps. The
 * wrapped style draws each control first, so this only ever adds to its drawing.
 */
#include "gui/common/FocusFrameStyle.h"

#include <QPainter>
#include <QStyleOptionButton>

void FocusFrameStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                  const QWidget* widget) const
{
    QProxyStyle::drawControl(element, option, painter, widget);
    const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
    // Only push buttons carrying a button option get the extra frame.
    if (element != CE_PushButton || !button)
        return;
    // The focus that the keyboard moved, as the styles show it; a click does not show it.
    const bool keyboardFocus =
        option->state.testFlag(State_HasFocus) && option->state.testFlag(State_KeyboardFocusChange);
    const bool unmarked = button->features & (QStyleOptionButton::DefaultButton | QStyleOptionButton::Flat);
    // The frame appears only when the keyboard gave the focus and the button is a default or flat
    // one.
    if (!keyboardFocus || !unmarked)
        return;
    // The painter's state is saved and restored so later drawing does not inherit the dotted pen.
    painter->save();
    painter->setPen(QPen(option->palette.color(QPalette::ButtonText), 1, Qt::DotLine));
    painter->setBrush(Qt::NoBrush);
    // The rectangle shrinks by one pixel so a 1-pixel pen stays inside the focus rectangle.
    painter->drawRect(subElementRect(SE_PushButtonFocusRect, option, widget).adjusted(0, 0, -1, -1));
    painter->restore();
}
