/*
 * Drives an UpdatePopup through Qt Test. Each case builds a popup from fixed inputs, a URL opener
 * that records what it is asked to open, and a main window that is already shown, then checks the
 * popup's words, place, window flags, grow and shrink animations, countdown, link address, hover
 * colour, keyboard access and dragging. The helpers below find controls and timers by object name,
 * so renaming a child of the popup breaks them. The countdown lowers the global
 * updatePopupSecondsLeft, which makePopup sets back to 11 before each build. The German file
 * loaded in initTestCase stays loaded for every case, and init clears the opener's record between
 * cases.
 */
#include "gui/common/ClickableLabel.h"
#include "gui/common/ReadableColours.h"
#include "gui/update/UpdatePopup.h"
#include "i18n/Translation.h"
#include "platform/ProgramFolder.h"
#include "platform/UrlOpener.h"
#include "support/NamedChild.h"
#include "support/RecordingUrlOpener.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

// The popup's controls and timers, found by their object names.
QLabel* iconLabel(const UpdatePopup& popup)
{
    return namedChild<QLabel>(popup, "iconLabel");
}

QLabel* titleLabel(const UpdatePopup& popup)
{
    return namedChild<QLabel>(popup, "titleLabel");
}

ClickableLabel* linkLabel(const UpdatePopup& popup)
{
    return namedChild<ClickableLabel>(popup, "linkLabel");
}

QPushButton* closeButton(const UpdatePopup& popup)
{
    return namedChild<QPushButton>(popup, "closeButton");
}

// The test expects this timer to have stopped by the time the popup is visible.
QTimer* showTimer(const UpdatePopup& popup)
{
    return namedChild<QTimer>(popup, "showTimer");
}

// shownPopup stops this timer so that the countdown only moves when a case calls countDownToClose
// by hand.
QTimer* closeTimer(const UpdatePopup& popup)
{
    return namedChild<QTimer>(popup, "closeTimer");
}

} // namespace

class TestUpdatePopup : public QObject
{
    Q_OBJECT

private:
    // The shared countdown is reset first because every popup lowers the same global, and an
    // earlier case may have left it at 0. The test language file has entries for the product name
    // and version, which lets the first case check that they are shown untranslated.
    std::unique_ptr<UpdatePopup> makePopup(const QString& downloadUrl = QStringLiteral("https://dl.test/q.zip"))
    {
        updatePopupSecondsLeft = 11;
        UpdatePopup::Inputs inputs;
        inputs.productName = QStringLiteral("Quillory");
        inputs.serverVersion = QStringLiteral("1.5");
        inputs.downloadUrl = downloadUrl;
        inputs.vendorHost = QStringLiteral("vendor.test");
        // The opener and main window are members, so they outlive each popup, which is a local
        // unique_ptr inside a case.
        inputs.urlOpener = &m_opener;
        inputs.mainWindow = &m_mainWindow;
        return std::make_unique<UpdatePopup>(inputs);
    }

    // Shown at full size, with the self-closing countdown out of the way.
    std::unique_ptr<UpdatePopup> shownPopup(const QString& downloadUrl = QStringLiteral("https://dl.test/q.zip"))
    {
        auto popup = makePopup(downloadUrl);
        // Stopping the close timer keeps real seconds from lowering the countdown while a case
        // runs. growIntoView is then called directly instead of waiting for the show timer.
        closeTimer(*popup)->stop();
        popup->growIntoView();
        return popup;
    }

    QRect expectedGeometry() const
    {
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        // 320 by 68 pixels, 5 pixels in from the top and right edges. On a 1920-wide screen at the
        // origin this gives x = 1920 - 320 - 5 = 1595 and y = 5.
        return QRect(screen.x() + screen.width() - 320 - 5, screen.y() + 5, 320, 68);
    }

    // Languages is made beside the quillory path given to ProgramFolder, because the loader looks
    // for the language folder there.
    QTemporaryDir m_programDir;
    RecordingUrlOpener m_opener;
    // The window that is expected to keep or get back the focus. It is shown once here and stays
    // open for every case.
    QWidget m_mainWindow;

private slots:
    void initTestCase()
    {
        QDir(m_programDir.path()).mkpath(QStringLiteral("Languages"));
        QFile language(m_programDir.filePath(QStringLiteral("Languages/Deutsch.lang.txt")));
        QVERIFY(language.open(QIODevice::WriteOnly));
        // Lines of the form {key}wording, ended by CRLF.
        language.write("{UPDATE AVAILABLE}NEUE VERSION\r\n{Click to download}Zum Laden klicken:\r\n"
                       "{Quillory}Federkiel\r\n{1.5}eins\r\n{IMPORTANT}WICHTIG\r\n");
        language.close();
        loadLanguageFile(QStringLiteral("Deutsch.lang.txt"),
                         ProgramFolder(m_programDir.filePath(QStringLiteral("quillory"))));
        // Confirms the file was read before any case relies on its wording.
        QCOMPARE(translate(QStringLiteral("UPDATE AVAILABLE")), QStringLiteral("NEUE VERSION"));

        m_mainWindow.setWindowTitle(QStringLiteral("main"));
        m_mainWindow.resize(300, 200);
        m_mainWindow.show();
        // Activation and focus checks need a window that is actually mapped.
        QVERIFY(QTest::qWaitForWindowExposed(&m_mainWindow));
    }

    // The opener is a member shared by all cases, so each case must start with an empty record of
    // opened URLs.
    void init() { m_opener.opened.clear(); }

    void showsTranslatedWordsWithProductAndVersionAsTheyAre()
    {
        auto popup = makePopup();
        QCOMPARE(titleLabel(*popup)->text(), QStringLiteral("NEUE VERSION"));
        // The translated "Click to download", a space, then the product name and version
        // unchanged, even though the language file has entries for both.
        QCOMPARE(linkLabel(*popup)->text(), QStringLiteral("Zum Laden klicken: Quillory 1.5"));
        // With PlainText, any markup in a translation or a name is shown as characters.
        QCOMPARE(titleLabel(*popup)->textFormat(), Qt::PlainText);
        QCOMPARE(linkLabel(*popup)->textFormat(), Qt::PlainText);
    }

    void startsHiddenAtTheTopRightOfThePrimaryScreen()
    {
        auto popup = makePopup();
        QVERIFY(!popup->isVisible());
        // The popup already has its final size and place while it is still hidden.
        QCOMPARE(popup->geometry(), expectedGeometry());
        const Qt::WindowFlags flags = popup->windowFlags();
        QVERIFY(flags.testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(flags.testFlag(Qt::FramelessWindowHint));
        // It shows without taking the focus, and still takes the keyboard when the user calls it.
        QVERIFY(popup->testAttribute(Qt::WA_ShowWithoutActivating));
        QVERIFY(!flags.testFlag(Qt::WindowDoesNotAcceptFocus));
        QCOMPARE(popup->windowType(), Qt::Tool);
    }

    void growsIntoViewWhileTheMainWindowKeepsTheFocus()
    {
        m_mainWindow.activateWindow();
        // Activation happens asynchronously, so the check polls until the main window is active.
        QTRY_COMPARE(QApplication::activeWindow(), &m_mainWindow);
        auto popup = makePopup();
        // Waits for the show timer to fire and the popup to appear.
        QTRY_VERIFY(popup->isVisible());
        QVERIFY(!showTimer(*popup)->isActive());
        // Polls until the grow animation reaches full size. The last check shows that growing did
        // not take the focus.
        QTRY_COMPARE(popup->geometry(), expectedGeometry());
        QCOMPARE(QApplication::activeWindow(), &m_mainWindow);
    }

    void theCloseButtonHidesItAtOnce()
    {
        auto popup = shownPopup();
        QVERIFY(popup->isVisible());
        QTest::mouseClick(closeButton(*popup), Qt::LeftButton);
        QVERIFY(!popup->isVisible());
        // Closing must not open any address.
        QVERIFY(m_opener.opened.isEmpty());
    }

    void theCountdownShrinksItAwayAtTheEleventhTick()
    {
        auto popup = shownPopup();
        // The countdown starts at 11, so ten ticks bring it to 1 and the popup stays visible at
        // full size.
        for (int tick = 1; tick <= 10; ++tick)
            popup->countDownToClose();
        QTRY_COMPARE(popup->geometry(), expectedGeometry());
        QVERIFY(popup->isVisible());
        // The eleventh tick brings the count to 0, stops the close timer and starts the shrink.
        popup->countDownToClose();
        QCOMPARE(updatePopupSecondsLeft, 0);
        QVERIFY(!closeTimer(*popup)->isActive());
        // The shrinking animation runs before the window goes.
        QVERIFY(popup->isVisible());
        // Polls until the shrink animation ends and the window hides.
        QTRY_VERIFY(!popup->isVisible());
    }

    void theLinkOpensOnlyWebAddresses_data()
    {
        QTest::addColumn<QString>("downloadUrl");
        QTest::addColumn<QUrl>("opened");
        QTest::newRow("https") << "https://dl.test/q.zip" << QUrl("https://dl.test/q.zip");
        QTest::newRow("http") << "http://dl.test/q.zip" << QUrl("http://dl.test/q.zip");
        // An empty address, a file address and a script address all fall back to https and the
        // root of vendorHost. Only http and https addresses pass through unchanged.
        QTest::newRow("empty") << "" << QUrl("https://vendor.test/");
        QTest::newRow("file") << "file:///etc/passwd" << QUrl("https://vendor.test/");
        QTest::newRow("script") << "javascript:alert(1)" << QUrl("https://vendor.test/");
    }

    void theLinkOpensOnlyWebAddresses()
    {
        QFETCH(QString, downloadUrl);
        QFETCH(QUrl, opened);
        auto popup = shownPopup(downloadUrl);
        QTest::mouseClick(linkLabel(*popup), Qt::LeftButton);
        // Exactly one address is opened per click, and the click also hides the popup.
        QCOMPARE(m_opener.opened, QList<QUrl>{opened});
        QVERIFY(!popup->isVisible());
    }

    void theLinkIsHighlightedUnderTheMouse()
    {
        auto popup = shownPopup();
        QPoint cursor;
        // The popup reads the cursor from this captured point instead of the real mouse, so moving
        // it is enough to test hovering.
        popup->setCursorSource([&cursor] { return cursor; });

        // The highlight is the selection's colour, kept readable as text on the popup's face: its hue stays, and
        // its lightness moves as far as the contrast needs.
        const QPalette system = QApplication::palette();
        const QColor face = system.color(QPalette::Button);
        const QColor highlight = system.color(QPalette::Highlight);
        QCOMPARE(linkLabel(*popup)->foregroundRole(), QPalette::WindowText);
        cursor = linkLabel(*popup)->mapToGlobal(linkLabel(*popup)->rect().center());
        popup->highlightLinkUnderMouse();
        const QColor hovered = linkLabel(*popup)->palette().color(QPalette::WindowText);
        QCOMPARE(hovered.hslHue(), highlight.hslHue());
        // 4.5 is the lowest contrast ratio against the face colour that the test accepts.
        QVERIFY2(ReadableColours::contrast(hovered, face) >= 4.5, qPrintable(hovered.name()));
        // The hover colour must differ from the normal text colour, or hovering would show no
        // change.
        QVERIFY(hovered != system.color(QPalette::ButtonText));

        cursor = iconLabel(*popup)->mapToGlobal(iconLabel(*popup)->rect().center());
        popup->highlightLinkUnderMouse();
        // Off the link, the label's WindowText entry holds the system's button text colour,
        // matching the button-coloured face taken above.
        QCOMPARE(linkLabel(*popup)->palette().color(QPalette::WindowText), system.color(QPalette::ButtonText));
    }

    // F6 in the window the user works in brings the keyboard to the notice; the countdown waits while it is there.
    // Tab reaches the close button, Enter on the link opens the download page, Esc closes the notice and gives the
    // keyboard back.
    void theKeyboardReachesAndClosesIt_data()
    {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<bool>("opens");
        QTest::newRow("Esc") << QList<int>{Qt::Key_Escape} << false;
        QTest::newRow("Enter on the link") << QList<int>{Qt::Key_Return} << true;
        QTest::newRow("Space on the link") << QList<int>{Qt::Key_Space} << true;
        // Tab moves the focus from the link to the close button, and Space then presses it.
        QTest::newRow("Tab, Space on the close button") << QList<int>{Qt::Key_Tab, Qt::Key_Space} << false;
    }

    void theKeyboardReachesAndClosesIt()
    {
        QFETCH(QList<int>, keys);
        QFETCH(bool, opens);
        m_mainWindow.activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), &m_mainWindow);
        auto popup = makePopup();
        QTRY_VERIFY(popup->isVisible());
        QCOMPARE(QApplication::activeWindow(), &m_mainWindow);

        // F6 is sent to the main window, yet the popup is expected to become active with the link
        // focused.
        QTest::keyClick(&m_mainWindow, Qt::Key_F6);
        QTRY_COMPARE(QApplication::activeWindow(), popup.get());
        QCOMPARE(QApplication::focusWidget(), linkLabel(*popup));
        const qint64 secondsLeft = updatePopupSecondsLeft;
        // Twenty ticks while the popup holds the keyboard must leave the count unchanged and the
        // popup visible.
        for (int tick = 0; tick < 20; ++tick)
            popup->countDownToClose();
        QCOMPARE(updatePopupSecondsLeft, secondsLeft);
        QVERIFY(popup->isVisible());

        for (int key : keys)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        QTRY_VERIFY(!popup->isVisible());
        QCOMPARE(m_opener.opened.size(), opens ? 1 : 0);
        // Only the cases that close without opening check that the keyboard returns to the main
        // window.
        if (!opens)
            QTRY_COMPARE(QApplication::activeWindow(), &m_mainWindow);
    }

    void f6DoesNothingOnceItIsClosed()
    {
        m_mainWindow.activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), &m_mainWindow);
        auto popup = shownPopup();
        popup->close();
        QTest::keyClick(&m_mainWindow, Qt::Key_F6);
        // There is no state to poll for, so the test waits briefly to give any late activation
        // time to happen.
        QTest::qWait(50);
        QVERIFY(!popup->isVisible());
        QCOMPARE(QApplication::activeWindow(), &m_mainWindow);
    }

    void dragging_data()
    {
        QTest::addColumn<QString>("part");
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<bool>("moves");
        // The left button moves the popup from the picture, title and strip, and the middle button
        // moves it from the frame. The right button never moves it, and the link, close button and
        // text panel never start a drag.
        QTest::newRow("picture, left") << "iconLabel" << QPoint(30, 30) << Qt::LeftButton << true;
        QTest::newRow("frame, middle") << "frame" << QPoint(2, 2) << Qt::MiddleButton << true;
        QTest::newRow("title, left") << "titleLabel" << QPoint(10, 8) << Qt::LeftButton << true;
        QTest::newRow("strip under the button, left") << "buttonStrip" << QPoint(11, 40) << Qt::LeftButton << true;
        QTest::newRow("title, right") << "titleLabel" << QPoint(10, 8) << Qt::RightButton << false;
        QTest::newRow("picture, right") << "iconLabel" << QPoint(30, 30) << Qt::RightButton << false;
        QTest::newRow("link, left") << "linkLabel" << QPoint(20, 20) << Qt::LeftButton << false;
        QTest::newRow("close button, left") << "closeButton" << QPoint(11, 11) << Qt::LeftButton << false;
        QTest::newRow("text panel, left") << "textPanel" << QPoint(1, 10) << Qt::LeftButton << false;
    }

    void dragging()
    {
        QFETCH(QString, part);
        QFETCH(QPoint, at);
        QFETCH(Qt::MouseButton, button);
        QFETCH(bool, moves);
        auto popup = shownPopup();
        QTRY_COMPARE(popup->geometry(), expectedGeometry());
        auto* target = popup->findChild<QWidget*>(part);
        QVERIFY(target);
        // The point must land on the part itself and not on a child of it, or the press would go
        // to the child.
        QCOMPARE(target->childAt(at), nullptr);
        const QPoint start = popup->pos();

        // Positions are relative to the part, which travels with a dragged window: each step moves it by
        // the step's offset from the press point.
        QTest::mousePress(target, button, {}, at);
        QTest::mouseMove(target, at + QPoint(-30, 20));
        QTest::mouseMove(target, at + QPoint(-10, 5));
        // The first step moves the window by (-30, 20), and the part moves with it. The second
        // position is then (-10, 5) from the press point in the part's new coordinates, for a
        // total of (-40, 25).
        QCOMPARE(popup->pos(), moves ? start + QPoint(-40, 25) : start);
        // Dragging changes only the position, never the size.
        QCOMPARE(popup->size(), QSize(320, 68));
        QTest::mouseRelease(target, button, {}, at);

        // After the release further moves leave the window where it is.
        const QPoint dropped = popup->pos();
        QTest::mouseMove(target, at + QPoint(10, 10));
        QCOMPARE(popup->pos(), dropped);
    }
};

// QTEST_MAIN creates the QApplication that the widgets need.
QTEST_MAIN(TestUpdatePopup)
#include "test_update_popup.moc"
