/*
 * Tests WindowDragger. The dragger moves a widget by the distance the mouse travels on the screen
 * between a press and a release. Each event is built with only a screen position, and press, drag
 * and release are called directly in the order a real drag produces them. The expected window
 * positions follow from adding up the moves.
 */
#include "gui/common/WindowDragger.h"

#include <QMouseEvent>
#include <QWidget>
#include <QtTest>

namespace {

// A mouse event at a screen position; the position inside the window plays no part in dragging.
QMouseEvent mouseAt(QEvent::Type type, const QPoint& screen, Qt::MouseButton button = Qt::NoButton)
{
    // The same button is passed as both the button and the buttons held; the position inside the
    // window stays at 5, 5 in every event.
    return QMouseEvent(type, QPointF(5, 5), QPointF(screen), button, button, Qt::NoModifier);
}

} // namespace

class WindowDraggerTest : public QObject
{
    Q_OBJECT

private slots:
    void followsTheMouseWhileGripped_data()
    {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<bool>("grips");
        QTest::newRow("left") << Qt::LeftButton << true;
        QTest::newRow("middle") << Qt::MiddleButton << true;
        // A right button press does not start a drag, so the window stays where it was.
        QTest::newRow("right") << Qt::RightButton << false;
    }

    void followsTheMouseWhileGripped()
    {
        QFETCH(Qt::MouseButton, button);
        QFETCH(bool, grips);
        QWidget window;
        window.move(100, 100);
        WindowDragger dragger(&window);

        QMouseEvent press = mouseAt(QEvent::MouseButtonPress, QPoint(200, 200), button);
        dragger.press(&press);
        QCOMPARE(dragger.isDragging(), grips);
        // Each move shifts the window by the travel since the previous one, so the steps add up.
        QMouseEvent first = mouseAt(QEvent::MouseMove, QPoint(230, 220));
        dragger.drag(&first);
        QMouseEvent second = mouseAt(QEvent::MouseMove, QPoint(225, 260));
        dragger.drag(&second);
        // From 200,200 to 230,220 is +30,+20, and then to 225,260 is −5,+40. The total +25,+60
        // moves the window from 100,100 to 125,160.
        QCOMPARE(window.pos(), grips ? QPoint(125, 160) : QPoint(100, 100));

        // After the release the mouse moves on its own.
        dragger.release();
        QVERIFY(!dragger.isDragging());
        QMouseEvent after = mouseAt(QEvent::MouseMove, QPoint(400, 400));
        dragger.drag(&after);
        // Once released, a move changes nothing, so the window stays at the position reached
        // before.
        QCOMPARE(window.pos(), grips ? QPoint(125, 160) : QPoint(100, 100));
    }

    void aNewPressStartsFromWhereTheMouseIs()
    {
        QWidget window;
        window.move(0, 0);
        WindowDragger dragger(&window);
        QMouseEvent press = mouseAt(QEvent::MouseButtonPress, QPoint(10, 10), Qt::LeftButton);
        dragger.press(&press);
        QMouseEvent move = mouseAt(QEvent::MouseMove, QPoint(20, 10));
        dragger.drag(&move);
        dragger.release();

        QMouseEvent pressElsewhere = mouseAt(QEvent::MouseButtonPress, QPoint(500, 500), Qt::LeftButton);
        dragger.press(&pressElsewhere);
        QMouseEvent smallMove = mouseAt(QEvent::MouseMove, QPoint(501, 503));
        dragger.drag(&smallMove);
        // The first drag left the window at 10,0. The new press at 500,500 becomes the new
        // starting point, so the move to 501,503 adds 1,3, giving 11,3.
        QCOMPARE(window.pos(), QPoint(11, 3));
    }
};

QTEST_MAIN(WindowDraggerTest)
#include "test_window_dragger.moc"
