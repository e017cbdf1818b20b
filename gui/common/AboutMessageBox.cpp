/*
 * Routes the about box's messages either to a recorder that tests set or to a modal box with one
 * OK button; the recorder lives in a function-local static, so setting it to an empty function
 * brings the box back.
 */
#include "gui/common/AboutMessageBox.h"

namespace AboutMessageBox {

namespace {
std::function<void(QMessageBox::Icon, const QString&, const QString&)>& recorder()
{
    static std::function<void(QMessageBox::Icon, const QString&, const QString&)> instance;
    return instance;
}
} // namespace

void show(QWidget* parent, QMessageBox::Icon icon, const QString& caption, const QString& text)
{
    // While a recorder is set, nothing is shown and nothing blocks, so a test sees only the icon,
    // caption and text.
    if (recorder()) {
        recorder()(icon, caption, text);
        return;
    }
    QMessageBox box(icon, caption, text, QMessageBox::Ok, parent);
    // Translations come from language files: never let the box guess rich text.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void setRecorder(std::function<void(QMessageBox::Icon icon, const QString& caption, const QString& text)> newRecorder)
{
    recorder() = std::move(newRecorder);
}

} // namespace AboutMessageBox
