/*
 * Tests MessageBox::show, which does not return until its box has been answered. playTheUser must
 * therefore be called before show. It starts a timer that looks every 10 ms for a visible
 * QMessageBox among the top-level widgets, stops and disposes of itself, and then lets the test
 * read the box and press one of its buttons. The answer show returns is then compared with the
 * button pressed.
 */
#include "gui/common/MessageBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <QtTest>

#include <functional>

namespace {

// The user: waits for the next box to open, lets the test look at it, then presses what the test says.
void playTheUser(std::function<void(QMessageBox&)> act)
{
    // The timer is on the heap and has no parent, so it lasts after this function returns, until
    // it finds the box.
    auto* user = new QTimer;
    QObject::connect(user, &QTimer::timeout, [user, act] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible()) {
                user->stop();
                // deleteLater is used because the timer is being deleted from inside its own
                // timeout handler.
                user->deleteLater();
                act(*box);
                return;
            }
        }
    });
    user->start(10);
}

// The caption Qt itself gives a standard button.
QString qtCaption(QMessageBox::StandardButton button)
{
    // A box holding only this button shows Qt's own caption for it.
    QMessageBox box(QMessageBox::NoIcon, QString(), QString(), button);
    return box.button(button)->text();
}

} // namespace

class MessageBoxTest : public QObject
{
    Q_OBJECT

private slots:
    void showsTheTextAsWrittenAndCaptionsTheButtonsInOrder()
    {
        QWidget window;
        window.show();
        struct Seen
        {
            QString text;
            Qt::TextFormat format = Qt::AutoText;
            QMessageBox::Icon icon = QMessageBox::NoIcon;
            QString title;
            QWidget* owner = nullptr;
            Qt::WindowModality modality = Qt::NonModal;
            QStringList captions;
        } seen;
        playTheUser([&seen](QMessageBox& box) {
            // Everything is read while the box is still open, before the click on No answers it.
            seen = {box.text(),
                    box.textFormat(),
                    box.icon(),
                    box.windowTitle(),
                    box.parentWidget(),
                    box.windowModality(),
                    {box.button(QMessageBox::Yes)->text(), box.button(QMessageBox::No)->text(),
                     box.button(QMessageBox::Cancel)->text()}};
            box.button(QMessageBox::No)->click();
        });
        // Yes comes before No among the standard buttons' values, whatever order the flags are written in; the
        // list is one caption short, so Cancel keeps Qt's.
        const QMessageBox::StandardButton pressed = MessageBox::show(
            &window, QMessageBox::Question, QStringLiteral("Neu starten"),
            QStringLiteral("Jetzt <b>neu</b> & starten?"), QMessageBox::Cancel | QMessageBox::No | QMessageBox::Yes,
            {QStringLiteral("<i>Ja</i>"), QStringLiteral("Nein")});

        QCOMPARE(pressed, QMessageBox::No);
        QCOMPARE(seen.text, QStringLiteral("Jetzt <b>neu</b> & starten?"));
        // With plain text, the markup and the ampersand appear exactly as written.
        QCOMPARE(seen.format, Qt::PlainText);
        QCOMPARE(seen.icon, QMessageBox::Question);
        QCOMPARE(seen.title, QStringLiteral("Neu starten"));
        QCOMPARE(seen.owner, &window);
        // With no modality passed, the box blocks the whole application.
        QCOMPARE(seen.modality, Qt::ApplicationModal);
        // Two captions for three buttons: Yes and No take them in value order, and Cancel keeps
        // Qt's caption.
        QCOMPARE(seen.captions, (QStringList{"<i>Ja</i>", "Nein", qtCaption(QMessageBox::Cancel)}));
    }

    void escapeAnswersWithTheEscapeButton_data()
    {
        QTest::addColumn<QMessageBox::StandardButtons>("buttons");
        QTest::addColumn<QMessageBox::StandardButton>("answer");
        QTest::newRow("OK alone") << QMessageBox::StandardButtons(QMessageBox::Ok) << QMessageBox::Ok;
        // Offered Yes and No, Escape gives No; offered OK alone, it gives OK.
        QTest::newRow("Yes and No") << (QMessageBox::Yes | QMessageBox::No) << QMessageBox::No;
    }

    void escapeAnswersWithTheEscapeButton()
    {
        QFETCH(QMessageBox::StandardButtons, buttons);
        QFETCH(QMessageBox::StandardButton, answer);
        // There is no owner window, so this box is found only as a top-level widget.
        playTheUser([](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); });
        QCOMPARE(
            MessageBox::show(nullptr, QMessageBox::Warning, QStringLiteral("Title"), QStringLiteral("Text"), buttons),
            answer);
    }

    void aBoxCanBeModalToItsWindowOnly()
    {
        QWidget window;
        window.show();
        Qt::WindowModality modality = Qt::NonModal;
        playTheUser([&modality](QMessageBox& box) {
            modality = box.windowModality();
            box.button(QMessageBox::Ok)->click();
        });
        // The empty caption list and Qt::WindowModal ask for a box that blocks only its owner
        // window.
        QCOMPARE(MessageBox::show(&window, QMessageBox::Warning, QStringLiteral("IMPORTANT"), QStringLiteral("Text"),
                                  QMessageBox::Ok, {}, Qt::WindowModal),
                 QMessageBox::Ok);
        QCOMPARE(modality, Qt::WindowModal);
    }
};

QTEST_MAIN(MessageBoxTest)
#include "test_message_box.moc"
