/*
 * Tests ClickableLabel as a control, using Qt Test. The data functions give each test its rows,
 * and QSignalSpy counts the clicked signals that each key, click or accessibility action causes.
 * The focus test lays out a real window next to a line edit and compares grabbed images. The
 * accessibility test reads the role, name and states through QAccessible.
 */
#include "gui/common/ClickableLabel.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QLineEdit>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

// A label that is a control: keys and clicks that activate it, the focus it takes and shows, and what assistive
// technology sees of it.
class ClickableLabelTest : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives a key, its modifiers and how many clicked signals it must cause.
    void keysAndClicksActivateIt_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<int>("clicks");
        QTest::newRow("Space") << int(Qt::Key_Space) << Qt::KeyboardModifiers() << 1;
        QTest::newRow("Return") << int(Qt::Key_Return) << Qt::KeyboardModifiers() << 1;
        // Qt reports keys on the numeric keypad with KeypadModifier set, so keypad Enter is sent
        // with it.
        QTest::newRow("Enter on the keypad") << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier) << 1;
        // Holding Ctrl stops Return from activating the label.
        QTest::newRow("Ctrl+Return") << int(Qt::Key_Return) << Qt::KeyboardModifiers(Qt::ControlModifier) << 0;
        QTest::newRow("a letter") << int(Qt::Key_A) << Qt::KeyboardModifiers() << 0;
    }

    void keysAndClicksActivateIt()
    {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(int, clicks);
        ClickableLabel label(ClickableLabel::Kind::Button);
        QSignalSpy clicked(&label, &ClickableLabel::clicked);
        QTest::keyClick(&label, Qt::Key(key), modifiers);
        QCOMPARE(clicked.size(), clicks);
    }

    void onlyALeftClickThatEndsOnItCounts()
    {
        ClickableLabel label(ClickableLabel::Kind::Link);
        // The label is given a size so that the release at x 150 falls outside it.
        label.resize(100, 20);
        QSignalSpy clicked(&label, &ClickableLabel::clicked);
        QTest::mouseClick(&label, Qt::RightButton);
        QCOMPARE(clicked.size(), 0);
        QTest::mousePress(&label, Qt::LeftButton, {}, QPoint(10, 10));
        // A press inside with a release 50 pixels past the right edge does not count as a click.
        QTest::mouseRelease(&label, Qt::LeftButton, {}, QPoint(150, 10));
        QCOMPARE(clicked.size(), 0);
        QTest::mouseClick(&label, Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(clicked.size(), 1);
    }

    // Tab reaches it and a click leaves the keyboard where the user types; with the focus it draws a frame in its
    // text's colour.
    void takesTheFocusByTabAndShowsIt()
    {
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        auto* field = new QLineEdit(&window);
        auto* label = new ClickableLabel(ClickableLabel::Kind::Link, &window);
        label->setText(QStringLiteral("example.com"));
        column->addWidget(field);
        column->addWidget(label);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        field->setFocus();
        // Clicking the label must not take the focus; the line edit keeps it, as the check below
        // shows.
        QTest::mouseClick(label, Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), field);

        const QImage unfocused = label->grab().toImage();
        QTest::keyClick(field, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), label);
        const QImage focused = label->grab().toImage();
        // The same label, grabbed with and without the focus, must give different images.
        QVERIFY(focused != unfocused);
        const QRgb text = label->palette().color(label->foregroundRole()).rgb();
        int framePixels = 0;
        // Scans the bottom pixel row for the exact colour of the text.
        for (int x = 0; x < focused.width(); ++x)
            framePixels += focused.pixel(x, focused.height() - 1) == text ? 1 : 0;
        QVERIFY2(framePixels > 0, "no frame in the text's colour along the bottom edge");
    }

    // A screen reader sees a button or a link named by the caption, unless a name is given; a checkable one says
    // whether it is checked, and its press action activates it as a click does.
    void assistiveTechnologySeesAControl_data()
    {
        QTest::addColumn<ClickableLabel::Kind>("kind");
        QTest::addColumn<bool>("checkable");
        QTest::addColumn<int>("role");
        QTest::newRow("link") << ClickableLabel::Kind::Link << false << int(QAccessible::Link);
        QTest::newRow("button") << ClickableLabel::Kind::Button << false << int(QAccessible::Button);
        QTest::newRow("checkable button") << ClickableLabel::Kind::Button << true << int(QAccessible::Button);
    }

    void assistiveTechnologySeesAControl()
    {
        QFETCH(ClickableLabel::Kind, kind);
        QFETCH(bool, checkable);
        QFETCH(int, role);
        ClickableLabel label(kind);
        label.setText(QStringLiteral("I like it!"));
        label.setCheckable(checkable);
        // The interface comes from the widget itself; it must exist before its role and states can
        // be read.
        QAccessibleInterface* control = QAccessible::queryAccessibleInterface(&label);
        QVERIFY(control);
        QCOMPARE(int(control->role()), role);
        QCOMPARE(control->text(QAccessible::Name), QStringLiteral("I like it!"));
        QVERIFY(control->state().focusable);
        QCOMPARE(bool(control->state().checkable), checkable);
        QVERIFY(!control->state().checked);
        label.setChecked(true);
        // setChecked shows up as a checked state only when the label is checkable.
        QCOMPARE(bool(control->state().checked), checkable);
        label.setAccessibleName(QStringLiteral("Like"));
        QCOMPARE(control->text(QAccessible::Name), QStringLiteral("Like"));

        QAccessibleActionInterface* actions = control->actionInterface();
        QVERIFY(actions);
        QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
        QSignalSpy clicked(&label, &ClickableLabel::clicked);
        actions->doAction(QAccessibleActionInterface::pressAction());
        // QTRY_COMPARE processes events until the count reaches 1 or the timeout passes, so the
        // click may arrive after doAction has returned.
        QTRY_COMPARE(clicked.size(), 1);
    }
};

QTEST_MAIN(ClickableLabelTest)
#include "test_clickable_label.moc"
