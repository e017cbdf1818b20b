/*
 * Builds a modal password prompt for one PDF file and turns its outcome into a password, a skip of
 * this file or a skip of every protected file. The static ask and askOrSkip build the dialog, run
 * exec() and map its result code. A single hook, kept for the whole process and set by
 * setTestHook, answers in their place without showing anything. Skip Protected Files ends the
 * dialog with its own code, so its result is told apart from OK and Cancel.
 */
#include "gui/main/PasswordDialog.h"

#include "i18n/Translation.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The dialog's result for Skip Protected Files, beside Accepted and Rejected.
constexpr int kSkipAll = 2;

// A function-local static, built on first use; it stays empty until setTestHook assigns a
// function.
std::function<std::optional<QString>(const QString&, bool)>& testHook()
{
    static std::function<std::optional<QString>(const QString&, bool)> hook;
    return hook;
}

} // namespace

PasswordDialog::PasswordDialog(const QString& fileName, bool wasWrong, QWidget* parent, Buttons buttons)
    : QDialog(parent)
    , m_messageLabel(new QLabel(this))
    , m_fileLabel(new QLabel(this))
    , m_passwordEdit(new QLineEdit(this))
    , m_buttons(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this))
{
    setObjectName(QStringLiteral("passwordDialog"));
    setWindowTitle(translate(QStringLiteral("Password")));

    // The captions come from language files and the name from the file system: neither is markup.
    m_messageLabel->setObjectName(QStringLiteral("messageLabel"));
    m_messageLabel->setTextFormat(Qt::PlainText);
    m_messageLabel->setWordWrap(true);
    const QString message = wasWrong ? translate(QStringLiteral("The password is wrong. Enter it again:"))
                                     : translate(QStringLiteral("This PDF file is protected by a password:"));
    m_messageLabel->setText(message);
    m_fileLabel->setObjectName(QStringLiteral("fileLabel"));
    m_fileLabel->setTextFormat(Qt::PlainText);
    // Only the last part of the path is shown: "/scans/report.pdf" shows "report.pdf".
    m_fileLabel->setText(QFileInfo(fileName).fileName());
    QFont bold = m_fileLabel->font();
    bold.setBold(true);
    m_fileLabel->setFont(bold);

    m_passwordEdit->setObjectName(QStringLiteral("passwordEdit"));
    m_passwordEdit->setEchoMode(QLineEdit::Password);
    // The field is where the keyboard starts: a screen reader says which file wants the password with its name.
    m_passwordEdit->setAccessibleDescription(message + QLatin1Char(' ') + m_fileLabel->text());
    m_buttons->setObjectName(QStringLiteral("buttons"));
    // The standard buttons take their captions from the program's own translations.
    m_buttons->button(QDialogButtonBox::Ok)->setText(translate(QStringLiteral("OK")));
    m_buttons->button(QDialogButtonBox::Cancel)->setText(translate(QStringLiteral("Cancel")));
    // Only askOrSkip asks for this button; ask keeps OK and Cancel.
    if (buttons == Buttons::OkCancelSkipAll) {
        QPushButton* skipAll =
            m_buttons->addButton(translate(QStringLiteral("Skip Protected Files")), QDialogButtonBox::DestructiveRole);
        skipAll->setObjectName(QStringLiteral("skipAllButton"));
        // A DestructiveRole button emits neither accepted nor rejected, so its click ends the
        // dialog itself with kSkipAll.
        connect(skipAll, &QPushButton::clicked, this, [this] { done(kSkipAll); });
    }
    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* field = new QFormLayout;
    auto* fieldLabel = new QLabel(translate(QStringLiteral("Password:")), this);
    fieldLabel->setTextFormat(Qt::PlainText);
    fieldLabel->setBuddy(m_passwordEdit);
    field->addRow(fieldLabel, m_passwordEdit);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_messageLabel);
    layout->addWidget(m_fileLabel);
    layout->addLayout(field);
    layout->addWidget(m_buttons);
    // The dialog keeps the size its contents ask for, and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // About 32 average characters wide, measured in the field's own font.
    m_passwordEdit->setMinimumWidth(m_passwordEdit->fontMetrics().averageCharWidth() * 32);
    // Typing starts in the field as soon as the dialog appears.
    m_passwordEdit->setFocus();
}

QString PasswordDialog::password() const
{
    return m_passwordEdit->text();
}

std::optional<QString> PasswordDialog::ask(QWidget* parent, const QString& fileName, bool wasWrong)
{
    // A set hook answers in place of the dialog, and no window is shown.
    if (testHook())
        return testHook()(fileName, wasWrong);
    PasswordDialog dialog(fileName, wasWrong, parent);
    // Cancel, Escape and closing the window all reject the dialog and give nullopt.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.password();
}

PasswordDialog::Answer PasswordDialog::askOrSkip(QWidget* parent, const QString& fileName, bool wasWrong)
{
    if (testHook()) {
        const std::optional<QString> password = testHook()(fileName, wasWrong);
        // The hook cannot ask to skip all: no password becomes the default Answer, which skips
        // only this file.
        return password ? Answer{Answer::Kind::Password, *password} : Answer{};
    }
    PasswordDialog dialog(fileName, wasWrong, parent, Buttons::OkCancelSkipAll);
    const int result = dialog.exec();
    // Tested first, since kSkipAll is neither Accepted nor Rejected.
    if (result == kSkipAll)
        return {Answer::Kind::SkipProtectedFiles, QString()};
    // Cancel or closing the dialog skips this file alone, through the default Answer.
    if (result != QDialog::Accepted)
        return {};
    return {Answer::Kind::Password, dialog.password()};
}

void PasswordDialog::setTestHook(std::function<std::optional<QString>(const QString& fileName, bool wasWrong)> hook)
{
    // Replaces any earlier hook.
    testHook() = std::move(hook);
}
