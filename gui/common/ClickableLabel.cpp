/*
 * A QLabel turned into a control: keys and left clicks emit clicked(), and the label paints its
 * own focus frame. Its accessible interface comes from the factory that AccessibleRoles installs,
 * which is why the constructor installs it first. Mouse presses are swallowed here so that they
 * never reach a parent window that is dragged by its body.
 */
#include "gui/common/ClickableLabel.h"

#include "gui/common/AccessibleRoles.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

ClickableLabel::ClickableLabel(Kind kind, QWidget* parent)
    : QLabel(parent)
    , m_kind(kind)
{
    // Installed before anything can ask for this label's interface, or assistive technology would
    // get Qt's plain-text one.
    AccessibleRoles::install();
    setTextFormat(Qt::PlainText);
    setCursor(Qt::PointingHandCursor);
    // Tab reaches it, a click does not take the focus from where the user types.
    setFocusPolicy(Qt::TabFocus);
}

void ClickableLabel::setCheckable(bool checkable)
{
    m_checkable = checkable;
}

void ClickableLabel::setChecked(bool checked)
{
    // A label that is not checkable never changes state, and setting the same value again sends no
    // event.
    if (!m_checkable || m_checked == checked)
        return;
    m_checked = checked;
    // Only the checked flag is set in the change mask, which tells assistive technology which
    // state changed.
    QAccessible::State changed;
    changed.checked = true;
    QAccessibleStateChangeEvent event(this, changed);
    QAccessible::updateAccessibility(&event);
}

void ClickableLabel::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Select:
    case Qt::Key_Enter:
    case Qt::Key_Return:
        // The keypad's Enter carries KeypadModifier, so it is allowed too; Ctrl+Space and the like
        // pass on to QLabel.
        if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
            event->accept();
            // A held key is still taken but clicks only once, not once per repeat.
            if (!event->isAutoRepeat())
                emit clicked();
            return;
        }
        break;
    default:
        break;
    }
    QLabel::keyPressEvent(event);
}

void ClickableLabel::mousePressEvent(QMouseEvent* event)
{
    event->accept();
}

void ClickableLabel::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    // Releasing outside the label cancels the click, as it does on a button.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

void ClickableLabel::paintEvent(QPaintEvent* event)
{
    QLabel::paintEvent(event);
    if (!hasFocus())
        return;
    // Drawn by the label itself rather than by the style, which shows a label's focus nowhere.
    QPainter painter(this);
    painter.setPen(QPen(palette().color(foregroundRole()), 1, Qt::DotLine));
    // A button's frame sits 3 pixels inside the edge; a link's touches its text.
    const int inset = m_kind == Kind::Button ? 3 : 0;
    painter.drawRect(contentsRect().adjusted(inset, inset, -inset - 1, -inset - 1));
}
