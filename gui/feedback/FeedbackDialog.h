#pragma once

#include "core/AppIdentity.h"
#include "online/Feedback.h"

#include <QDialog>
#include <QLabel>
#include <QMessageBox>

#include <functional>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// One of the two choice panels of the feedback form. Its colour is its state: it counts as chosen while its
// colour is not the button-face colour.
class TFeedbackChoice : public QLabel
{
    Q_OBJECT
public:
    explicit TFeedbackChoice(QWidget* parent = nullptr);

    QColor color() const;
    bool isChosen() const;
    void showChosen();
    void showUnchosen();

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

// The feedback window: an optional like or dislike, a required message and an optional e-mail address,
// posted to the vendor's server. Each opening creates a new form; it destroys itself when it closes.
class FeedbackDialog : public QDialog
{
    Q_OBJECT
public:
    FeedbackDialog(const AppIdentity& identity, const FeedbackServer& server, QWidget* parent = nullptr);

    // Controls, by the names the rest of the program and its tests know them by.
    QWidget* Panel3;
    TFeedbackChoice* Panel4;
    QLabel* Image1;
    TFeedbackChoice* Panel5;
    QLabel* Image2;
    QLabel* Label1;
    QLabel* Label2;
    QPlainTextEdit* Memo1;
    QWidget* Panel1;
    QLabel* Label3;
    QLineEdit* Edit1;
    QWidget* Panel2;
    QPushButton* BitBtn1;

    // Tests take the message boxes and the beep instead of the user; empty functions restore them.
    using BoxRecorder = std::function<void(QMessageBox::Icon icon, const QString& title, const QString& text)>;
    static void setBoxRecorder(BoxRecorder recorder);
    static void setBeepRecorder(std::function<void()> recorder);

public slots:
    void Image1Click();
    void Image2Click();
    void BitBtn1Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    void buildLayout();
    void limitMemo(int position, int added);
    void showBox(QMessageBox::Icon icon, const QString& title, const QString& text);

    AppIdentity m_identity;
    FeedbackServer m_server;
};
