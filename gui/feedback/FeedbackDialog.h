#pragma once

#include "core/AppIdentity.h"
#include "gui/common/ClickableLabel.h"
#include "online/Feedback.h"

#include <QDialog>
#include <QLabel>
#include <QMessageBox>

#include <functional>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// One of the two choice panels of the feedback dialog, a checkable button with a face beside its caption: chosen,
// it is drawn in the selection's colours, otherwise in those of a button's face. The colours follow the desktop's
// palette when it changes.
class FeedbackChoice : public ClickableLabel
{
    Q_OBJECT
public:
    explicit FeedbackChoice(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    QColor color() const;
    bool isChosen() const { return isChecked(); }
    void showChosen();
    void showUnchosen();

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyColours();
};

// The feedback window: an optional like or dislike, a required message and an optional e-mail address,
// posted to the vendor's server. Each opening creates a new dialog; it destroys itself when it closes.
class FeedbackDialog : public QDialog
{
    Q_OBJECT
public:
    FeedbackDialog(const AppIdentity& identity, const FeedbackServer& server, QWidget* parent = nullptr);

    // Tests take the beep instead of the user; an empty function restores it.
    static void setBeepRecorder(std::function<void()> recorder);

public slots:
    void chooseLike();
    void chooseDislike();
    void send();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setTexts();
    void buildLayout();
    void fitToTexts();
    void limitMessageLength(int position, int added);
    void showBox(QMessageBox::Icon icon, const QString& title, const QString& text);

    // The controls; each one's object name is its name without "m_", by which tests find it.
    QWidget* m_choiceRow;
    FeedbackChoice* m_likeChoice;
    QLabel* m_likeFace;
    FeedbackChoice* m_dislikeChoice;
    QLabel* m_dislikeFace;
    QLabel* m_headingLabel;
    QLabel* m_questionLabel;
    QPlainTextEdit* m_messageEdit;
    QWidget* m_emailRow;
    QLabel* m_emailLabel;
    QLineEdit* m_emailEdit;
    QWidget* m_buttonRow;
    QPushButton* m_sendButton;

    AppIdentity m_identity;
    FeedbackServer m_server;
};
