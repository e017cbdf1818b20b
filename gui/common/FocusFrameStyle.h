#pragma once

#include <QProxyStyle>

// The desktop's style with the keyboard's focus always shown on push buttons. Styles such as Qt's Fusion draw a
// default button the same with the focus and without it, and a flat button with no sign of it at all; over
// whatever style the desktop chose, this one adds a dotted frame inside such a button, in its text's colour, while
// the keyboard is on it.
class FocusFrameStyle : public QProxyStyle
{
    Q_OBJECT
public:
    using QProxyStyle::QProxyStyle;

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
};
