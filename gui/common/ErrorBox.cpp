/*
 * Builds the program's error boxes on MessageBox: the application's name as title, the critical
 * icon, the message passed through errorBoxText and one translated OK button. showForFile adds a
 * line naming the file, built by fileLine, unless the message already names it.
 */
#include "gui/common/ErrorBox.h"

#include "core/ErrorText.h"
#include "gui/common/MessageBox.h"
#include "i18n/Translation.h"

#include <QCoreApplication>
#include <QDir>

namespace ErrorBox {

void show(QWidget* parent, const QString& message)
{
    MessageBox::show(parent, QMessageBox::Critical, QCoreApplication::applicationName(), errorBoxText(message),
                     QMessageBox::Ok, {translate(QStringLiteral("OK"))});
}

void showForFile(QWidget* parent, const QString& message, const QString& fileName)
{
    const QString name = QDir::toNativeSeparators(fileName);
    QString text = errorBoxText(message);
    // The check uses the native-separator form: for the message "Cannot read C:\a.pdf" and
    // fileName "C:/a.pdf" on Windows, the name "C:\a.pdf" is found and no file line is added.
    if (!name.isEmpty() && !message.contains(name))
        text += QStringLiteral("\n\n") + fileLine(fileName);
    MessageBox::show(parent, QMessageBox::Critical, QCoreApplication::applicationName(), text, QMessageBox::Ok,
                     {translate(QStringLiteral("OK"))});
}

QString fileLine(const QString& fileName)
{
    // The translated text keeps its %s, which is replaced by the file's native path.
    return fillPlaceholders(translate(QStringLiteral("File: %s")), QLatin1String("%s"),
                            {QDir::toNativeSeparators(fileName)});
}

} // namespace ErrorBox
