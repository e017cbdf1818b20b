/*
 * Asks a question in a plain-text message box with captioned standard buttons and returns the
 * pressed button as an int. A test can queue one answer, which the next call returns instead of
 * showing a box and then clears.
 */
#include "gui/common/MessageDialogs.h"

#include <QAbstractButton>

#include <optional>

namespace MessageDialogs {

namespace {
std::optional<int> nextAnswer;
} // namespace

int ask(QWidget* parent, const QString& message, QMessageBox::Icon kind, QMessageBox::StandardButtons buttons,
        const QString& title, const QStringList& captions)
{
    // The queued answer is used once; the call after it shows a box again.
    if (nextAnswer) {
        const int answer = *nextAnswer;
        nextAnswer.reset();
        return answer;
    }
    QMessageBox box(kind, title, message, buttons, parent);
    box.setTextFormat(Qt::PlainText);
    // The buttons in the order of the standard buttons' values, which is the order the list names them in.
    QList<QAbstractButton*> ordered;
    // The same ordering as MessageBox::show: captions go to the buttons in ascending flag order.
    for (int flag = QMessageBox::FirstButton; flag <= QMessageBox::LastButton; flag <<= 1) {
        if (QAbstractButton* button = box.button(static_cast<QMessageBox::StandardButton>(flag)))
            ordered.append(button);
    }
    for (int i = 0; i < ordered.size() && i < captions.size(); ++i)
        ordered[i]->setText(captions[i]);
    box.exec();
    const QMessageBox::StandardButton pressed = box.standardButton(box.clickedButton());
    // A box closed without a button counts as Cancel.
    return pressed == QMessageBox::NoButton ? QMessageBox::Cancel : pressed;
}

void setNextAnswer(int button)
{
    nextAnswer = button;
}

} // namespace MessageDialogs
