#pragma once

#include <QDialog>
#include <QString>

#include <functional>
#include <optional>

class QDialogButtonBox;
class QLabel;
class QLineEdit;

// Asks for the password of a protected PDF file: what is wrong, the file's name, a masked field, OK and
// Cancel, and in a run over many files Skip Protected Files. The name comes from the file system and is shown as
// plain text.
class PasswordDialog : public QDialog
{
    Q_OBJECT
public:
    enum class Buttons
    {
        OkCancel,
        // Also Skip Protected Files, for the rest of a run.
        OkCancelSkipAll
    };

    // What the user chose in a run over many files.
    struct Answer
    {
        enum class Kind
        {
            Password,
            SkipFile,
            SkipProtectedFiles
        };
        Kind kind = Kind::SkipFile;
        QString password;
    };

    // wasWrong: the password given last for this file did not open it.
    PasswordDialog(const QString& fileName, bool wasWrong, QWidget* parent = nullptr,
                   Buttons buttons = Buttons::OkCancel);

    QString password() const;

    // Shows the dialog modally and returns the password entered, or nothing when the user cancels.
    static std::optional<QString> ask(QWidget* parent, const QString& fileName, bool wasWrong);
    // The same with Skip Protected Files; Cancel skips the file alone. A test hook's answer is a password or,
    // when it gives none, the file skipped.
    static Answer askOrSkip(QWidget* parent, const QString& fileName, bool wasWrong);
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
