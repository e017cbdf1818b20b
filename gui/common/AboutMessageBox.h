#pragma once

#include <QMessageBox>
#include <QString>
#include <functional>

class QWidget;

// The about box's message boxes: one OK button, the given icon and caption.
namespace AboutMessageBox {

void show(QWidget* parent, QMessageBox::Icon icon, const QString& caption, const QString& text);

// Tests replace the modal box with a recorder of what would be shown; an empty function restores the box.
void setRecorder(std::function<void(QMessageBox::Icon icon, const QString& caption, const QString& text)> recorder);

} // namespace AboutMessageBox
