#pragma once

#include <QDialog>
#include <QString>

#include <functional>
#include <optional>

class QDialogButtonBox;
class QLabel;
class QLineEdit;

// Asks for the password of a protected PDF file: what is wrong, the file's name, a masked field, OK and
// Cancel. The name comes from the file system and is shown as plain text.
class PasswordDialog : public QDialog
{
    Q_OBJECT
public:
    // wasWrong: the password given last for this file did not open it.
    PasswordDialog(const QString& fileName, bool wasWrong, QWidget* parent = nullptr);

    QString password() const;

    // Shows the dialog modally and returns the password entered, or nothing when the user cancels.
    static std::optional<QString> ask(QWidget* parent, const QString& fileName, bool wasWrong);
    // Tests answer instead of the user: while a hook is set, ask() opens no dialog and returns the hook's
    // answer. An empty function restores the dialog.
    static void setTestHook(std::function<std::optional<QString>(const QString& fileName, bool wasWrong)> hook);

private:
    // The controls; each one's object name is its name without "m_", by which tests find it.
    QLabel* m_messageLabel;
    QLabel* m_fileLabel;
    QLineEdit* m_passwordEdit;
    QDialogButtonBox* m_buttons;
};
