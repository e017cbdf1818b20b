#pragma once

#include <QLabel>

// A label that is a control: a click with the left button, or Space, Enter or Return while it has the keyboard
// focus, activates it. Tab reaches it, and the focus shows as a dotted frame in its text's colour, which stays
// readable on whatever background the label has. Assistive technology sees a button or a link, named by the
// caption, with an action that activates it; a checkable one reports whether it is checked. Its text is plain
// text, as every label's of the program, and it takes its own mouse presses, so that a press on it never reaches
// a window that is dragged by its body.
class ClickableLabel : public QLabel
{
    Q_OBJECT
public:
    enum class Kind
    {
        Button,
        Link,
    };

    explicit ClickableLabel(Kind kind, QWidget* parent = nullptr);

    Kind kind() const { return m_kind; }
    // A checkable label is one of a set of choices that stays chosen, such as the feedback form's like and
    // dislike.
    void setCheckable(bool checkable);
    bool isCheckable() const { return m_checkable; }
    bool isChecked() const { return m_checked; }
    void setChecked(bool checked);

signals:
    void clicked();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    Kind m_kind;
    bool m_checkable = false;
    bool m_checked = false;
};
