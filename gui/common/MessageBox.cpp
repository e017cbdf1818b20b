/*
 * Shows every message box as plain text with captions mapped onto its standard buttons, or hands
 * what it would show to a test hook. The hook lives in a function-local static; while it is set,
 * its return value is taken as the button pressed.
 */
#include "gui/common/MessageBox.h"

#include <QAbstractButton>

namespace MessageBox {

namespace {
std::function<QMessageBox::StandardButton(const Shown&)>& testHook()
{
    static std::function<QMessageBox::StandardButton(const Shown&)> instance;
    return instance;
}
} // namespace

QMessageBox::StandardButton show(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text,
                                 QMessageBox::StandardButtons buttons, const QStringList& captions,
                                 Qt::WindowModality modality)
{
    if (testHook())
        return testHook()(Shown{icon, title, text, buttons, captions});
    QMessageBox box(icon, title, text, buttons, parent);
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(modality);
    // The buttons in the order of the standard buttons' values, which is the order the list names them in.
    QList<QAbstractButton*> ordered;
    // The flags double from FirstButton to LastButton, so for Ok|Cancel with captions {"A", "B"},
    // Ok (0x400) comes before Cancel (0x400000) and gets "A".
    for (int flag = QMessageBox::FirstButton; flag <= QMessageBox::LastButton; flag <<= 1) {
        if (QAbstractButton* button = box.button(static_cast<QMessageBox::StandardButton>(flag)))
            ordered.append(button);
    }
    // Spare captions are dropped, and buttons without one keep Qt's text.
    for (int i = 0; i < ordered.size() && i < captions.size(); ++i)
        ordered[i]->setText(captions[i]);
    box.exec();
    const QMessageBox::StandardButton pressed = box.standardButton(box.clickedButton());
    // A box closed without any button reports NoButton, which is turned into Cancel.
    return pressed == QMessageBox::NoButton ? QMessageBox::Cancel : pressed;
}

void setTestHook(std::function<QMessageBox::StandardButton(const Shown& box)> hook)
{
    testHook() = std::move(hook);
}

} // namespace MessageBox
