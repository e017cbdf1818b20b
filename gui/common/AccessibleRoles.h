#pragma once

#include <QAccessible>

class QWidget;

// The program's own answer to "what is this widget?" for assistive technology, where Qt's answer for the widget's
// class would be wrong: a ClickableLabel is a button or a link, not text, and a widget given a role here has that
// role. Everything else keeps Qt's own interface.
namespace AccessibleRoles {

// Makes the program's interfaces known to Qt; once is enough, more calls do nothing.
void install();

// The widget is presented with this role from now on; call it before anything asks for the widget's interface,
// that is, while the widget is being built. A picture that only decorates is given QAccessible::Client, the role
// of a plain panel, and no name, so that screen readers pass it over as they pass over the panels of a layout.
void setRole(QWidget* widget, QAccessible::Role role);

} // namespace AccessibleRoles
