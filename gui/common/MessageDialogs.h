#pragma once

#include <QMessageBox>
#include <QStringList>

class QWidget;

namespace MessageDialogs {

// The platform's standard message dialog with the buttons captioned from a list: the k-th button the
// dialog creates gets the k-th caption while the list has one. Returns the button pressed; closing the
// dialog any other way counts as its escape button.
int ask(QWidget* parent, const QString& message, QMessageBox::Icon kind, QMessageBox::StandardButtons buttons,
        const QString& title, const QStringList& captions);

// Tests queue the answer of the next dialog instead of showing it.
void setNextAnswer(int button);

} // namespace MessageDialogs
