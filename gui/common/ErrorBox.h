#pragma once

#include <QString>
#include <QWidget>

// The application's error box: the application's name as title, the error icon, the message with the
// full-stop rule applied.
namespace ErrorBox {

void show(QWidget* parent, const QString& message);
// The error of a file: the message as it is, then a line that names the file, unless the message does.
void showForFile(QWidget* parent, const QString& message, const QString& fileName);
// The line that names a file below its error: "File: NAME".
QString fileLine(const QString& fileName);

} // namespace ErrorBox

// Runs a command or window event so that no exception leaves it: an error ends the command and is shown in
// the error box. Returns false when the body raised an error.
template <typename Body> bool runGuarded(QWidget* parent, Body&& body);

#include "gui/common/ErrorBox.inl"
