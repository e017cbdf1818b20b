#pragma once

#include <QMessageBox>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

// Every message box of the program. Its texts come from files, servers, PDF documents and language files,
// so the box always shows them as plain text, never as markup.
namespace MessageBox {

// What a box shows, as the test hook receives it.
struct Shown
{
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString title;
    QString text;
    QMessageBox::StandardButtons buttons;
    QStringList captions;
};

// Shows a modal box and returns the button pressed; closing the box any other way counts as its escape
// button, and as Cancel when it has none. The buttons are captioned from the list: the k-th button the box
// creates, in the order of the standard buttons' values, gets the k-th caption while the list has one; the
// others keep Qt's captions. A window-modal box blocks only the window it belongs to.
QMessageBox::StandardButton show(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text,
                                 QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                 const QStringList& captions = {}, Qt::WindowModality modality = Qt::ApplicationModal);

// Tests answer the boxes instead of the user: while a hook is set, no box opens and the hook's return value
// is the button pressed. An empty function restores the boxes.
void setTestHook(std::function<QMessageBox::StandardButton(const Shown& box)> hook);

} // namespace MessageBox
