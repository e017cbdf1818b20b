/*
 * Qt Test cases for AboutDialog, each built with test-controlled collaborators: a manual tick
 * source, a scripted random source, a URL opener that records instead of opening, and a
 * message-box recorder that init installs. Each test makes one dialog through makeBox or
 * makeShownBox, which keeps it in a QPointer. cleanup deletes that dialog unless it already
 * deleted itself, removes the recorder and empties the temporary program folder. The rows cover
 * captions, pictures at the device pixel ratio, the rain animation, the panel slide, dragging,
 * reopening the Info menu, links, the license file and closing.
 */
#include "support/RecordingUrlOpener.h"
#include "ScriptedRandom.h"
#include "gui/common/AboutMessageBox.h"
#include "gui/about/AboutDialog.h"
#include "gui/about/TickSource.h"
#include "platform/UrlOpener.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

// A tick source whose reading changes only when a test assigns value, so the dialog's time checks
// see exactly the instants a row sets up.
class ManualTicks : public TickSource
{
public:
    quint32 now() override { return value; }
    quint32 value = 0;
};

// One message box captured by the recorder. The icon is reduced to "error" for Critical and
// "other" for anything else, so rows compare strings rather than enum values.
struct ShownBox
{
    QString icon;
    QString caption;
    QString text;
};

const QString vendorHost = QStringLiteral("127.0.0.1:8631");

} // namespace

class TestAboutBox : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void captionsFollowTheLanguage_data();
    void captionsFollowTheLanguage();
    void picturesFollowTheDevicePixelRatio();
    void rainFallsInTheMarginsAroundThePanel();
    void resizeReseedsWithTheStartGrid();
    void revealSlidesThePanelAwayAndBack();
    void draggingMovesTheWindow_data();
    void draggingMovesTheWindow();
    void infoMenuReopensOnlyAfter100Ms_data();
    void infoMenuReopensOnlyAfter100Ms();
    void linksOpenTheVendorsPages_data();
    void linksOpenTheVendorsPages();
    void licenseOpensInTheDefaultViewer_data();
    void licenseOpensInTheDefaultViewer();
    void okAndEscapeOnAButtonClose_data();
    void okAndEscapeOnAButtonClose();

private:
    AboutDialog* makeBox(const QString& productName = QStringLiteral("Quillory"));
    AboutDialog* makeShownBox();
    bool clickOpensInfoMenu(AboutDialog* box);

    // Its path is handed to the dialog as the program folder, and the license rows create entries
    // in it; cleanup empties it after every row.
    QTemporaryDir m_programFolder;
    // Collects every URL the dialog asks to open; init clears it before each row.
    RecordingUrlOpener m_opener;
    ManualTicks m_ticks;
    // Every value is 90: drops start at row 28 of 31 with speed 1 and brightness 90.
    ScriptedRandom m_random{{90}};
    // Filled by the recorder lambda that init installs, in the order the boxes were shown.
    QList<ShownBox> m_boxes;
    // Becomes null when the dialog deletes itself, so cleanup's delete does nothing in that case
    // and okAndEscapeOnAButtonClose can tell that the box closed.
    QPointer<AboutDialog> m_box;
};

// Each call overwrites m_box, and cleanup deletes only that one, so every test builds exactly one
// dialog. The title is the company name, " - " and the product name, and the version is fixed at
// 1.4.
AboutDialog* TestAboutBox::makeBox(const QString& productName)
{
    AppIdentity identity;
    identity.companyName = QStringLiteral("KALVARO");
    identity.productName = productName;
    identity.title = identity.companyName + QStringLiteral(" - ") + productName;
    identity.version = QStringLiteral("1.4");
    m_box = new AboutDialog(identity, ProgramFolder(m_programFolder.filePath(QStringLiteral("quillory"))), m_opener,
                          vendorHost, m_random, m_ticks);
    return m_box;
}

// A failed expose wait only logs a warning, so the test goes on and its own checks report the real
// failure.
AboutDialog* TestAboutBox::makeShownBox()
{
    AboutDialog* box = makeBox();
    box->show();
    if (!QTest::qWaitForWindowExposed(box))
        qWarning("The about box was not exposed");
    return box;
}

void TestAboutBox::init()
{
    m_opener.opened.clear();
    m_boxes.clear();
    // The lambda captures this; cleanup clears the recorder so no box shown later reaches a
    // finished test object.
    AboutMessageBox::setRecorder([this](QMessageBox::Icon icon, const QString& caption, const QString& text) {
        m_boxes.append(
            {icon == QMessageBox::Critical ? QStringLiteral("error") : QStringLiteral("other"), caption, text});
    });
}

// Deleting a null QPointer is a no-op, which covers dialogs that already released themselves.
void TestAboutBox::cleanup()
{
    delete m_box;
    AboutMessageBox::setRecorder({});
    // System widens the listing beyond plain files and folders, so the link entries left by the
    // license rows are also found. QFile::remove deletes files and links, and anything it cannot
    // remove is treated as a folder.
    for (const QString& name :
         QDir(m_programFolder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System)) {
        if (!QFile::remove(m_programFolder.filePath(name)))
            QDir(m_programFolder.filePath(name)).removeRecursively();
    }
}

void TestAboutBox::captionsFollowTheLanguage_data()
{
    QTest::addColumn<QString>("productName");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("productLine");
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<QStringList>("items");

    const QStringList englishButtons = {QStringLiteral("OK"), QStringLiteral("Info")};
    const QStringList englishItems = {QStringLiteral("Acknowledgements..."), QStringLiteral("How to uninstall..."),
                                      QStringLiteral("License...")};
    QTest::newRow("English") << QStringLiteral("Quillory") << QStringLiteral("About Quillory")
                             << QStringLiteral("Quillory 1.4") << englishButtons << englishItems;
    // Tags and a printf-style %s in the product name must come through literally in the title and
    // the product line, with no markup or formatting applied.
    QTest::newRow("product name that looks like markup")
        << QStringLiteral("<b>Quill</b> %s") << QStringLiteral("About <b>Quill</b> %s")
        << QStringLiteral("<b>Quill</b> %s 1.4") << englishButtons << englishItems;
}

void TestAboutBox::captionsFollowTheLanguage()
{
    QFETCH(QString, productName);
    QFETCH(QString, title);
    QFETCH(QString, productLine);
    QFETCH(QStringList, buttons);
    QFETCH(QStringList, items);

    AboutDialog* box = makeBox(productName);

    QCOMPARE(box->windowTitle(), title);
    QCOMPARE(box->Label2->text(), productLine);
    // Plain text format is what keeps the tags in the markup row shown as characters.
    QCOMPARE(box->Label2->textFormat(), Qt::PlainText);
    QCOMPARE(QStringList({box->BitBtn1->text(), box->BitBtn2->text()}), buttons);
    QStringList menu;
    for (const QAction* item : box->PopupMenu1->actions())
        menu.append(item->text());
    QCOMPARE(menu, items);
}

// Each picture is expected at its logical size times the ratio, for example a 688x210 logo at
// ratio 2, and tagged with that ratio so it draws at 344x105 logical pixels.
void TestAboutBox::picturesFollowTheDevicePixelRatio()
{
    AboutDialog* box = makeShownBox();
    const qreal ratio = box->devicePixelRatioF();

    const struct
    {
        QLabel* picture;
        QSize size;
    } pictures[] = {{box->Image2, QSize(344, 105)}, {box->ImageEgg, QSize(320, 214)}, {box->Image1, QSize(32, 32)}};
    for (const auto& [picture, size] : pictures) {
        const QPixmap shown = picture->pixmap();
        QVERIFY2(!shown.isNull(), qPrintable(picture->objectName()));
        QCOMPARE(shown.size(), size * ratio);
        QCOMPARE(shown.devicePixelRatio(), ratio);
    }
    QCOMPARE(box->rainCanvas().devicePixelRatio(), ratio);

    // Moving to another monitor renders the large pictures again.
    box->Image2->clear();
    box->ImageEgg->clear();
    // The event is sent straight to the box. Both large labels were cleared first, so pixmaps of
    // the right size afterwards show they were rendered again, while the icon is left out of the
    // check.
    QEvent screenChange(QEvent::ScreenChangeInternal);
    QApplication::sendEvent(box, &screenChange);
    QCOMPARE(box->Image2->pixmap().size(), QSize(344, 105) * ratio);
    QCOMPARE(box->ImageEgg->pixmap().size(), QSize(320, 214) * ratio);
}

void TestAboutBox::rainFallsInTheMarginsAroundThePanel()
{
    AboutDialog* box = makeShownBox();
    // All drops fall from row 28, the first row below the panel.
    QVERIFY(box->Panel1->geometry().bottom() < 28 * 12);
    // Rows are 12 logical pixels tall, so row 28 spans y 336 to 347. At ratio 1.5 the loop scans
    // device rows 504 to 521. A pixel passes only if green is above 100 and green > red > blue,
    // which a black background never gives.
    const auto rainInRow28 = [box] {
        const QImage shown = box->grab().toImage();
        const qreal ratio = shown.devicePixelRatio();
        for (int y = qRound(28 * 12 * ratio); y < qRound(29 * 12 * ratio); ++y) {
            for (int x = 0; x < shown.width(); ++x) {
                const QColor colour = shown.pixelColor(x, y);
                if (colour.green() > 100 && colour.green() > colour.red() && colour.red() > colour.blue())
                    return true;
            }
        }
        return false;
    };
    // Polls until the timer has drawn at least one frame.
    QTRY_VERIFY(rainInRow28());
}

void TestAboutBox::resizeReseedsWithTheStartGrid()
{
    AboutDialog* box = makeShownBox();
    // Each column is 8 pixels wide; the grid size is recorded so the check after resizing can show
    // it was kept.
    const int columns = box->rain().matrixWidth;
    const int rows = box->rain().matrixHeight;
    QCOMPARE(columns, box->width() / 8);
    // Two steps let the drops leave row 28; stopping the timer stops further drawing, so the
    // canvas checks below see only the reseed.
    QTRY_VERIFY(box->rain().RainStep >= 2);
    box->tmTimer->stop();
    QVERIFY(box->rain().RainDrops()[0].Row != 28);

    box->setFixedSize(600, 400);

    // Waits for the resize to be handled. The canvas follows the new size, while the grid stays as
    // it was and gets two drops per column, all back at row 28.
    QTRY_COMPARE(box->rainCanvas().size(), QSize(600, 400) * box->devicePixelRatioF());
    QCOMPARE(box->rain().matrixWidth, columns);
    QCOMPARE(box->rain().matrixHeight, rows);
    QCOMPARE(box->rain().RainDropCount(), 2 * columns);
    for (const RainDrop& drop : box->rain().RainDrops())
        QCOMPARE(drop.Row, 28);
    QImage black(box->rainCanvas().size(), QImage::Format_RGB32);
    black.fill(Qt::black);
    black.setDevicePixelRatio(box->rainCanvas().devicePixelRatio());
    // Both images are in RGB32 with the same ratio, so the comparison comes down to pixels: the
    // canvas must be cleared to black.
    QCOMPARE(box->rainCanvas().convertToFormat(QImage::Format_RGB32), black);
}

void TestAboutBox::revealSlidesThePanelAwayAndBack()
{
    AboutDialog* box = makeShownBox();
    const QPoint home = box->Panel1->pos();
    QVERIFY(!box->PanelEgg->isVisible());
    QCOMPARE(box->PanelEgg->geometry(), QRect(61, 77, 324, 220));

    // Double-clicking the icon shows the hidden panel and starts the slide timer.
    QTest::mouseDClick(box->Image1, Qt::LeftButton);
    QVERIFY(box->PanelEgg->isVisible());
    QVERIFY(box->TimerEgg->isActive());

    // While the panel slides, neither picture answers a double-click.
    QTest::mouseDClick(box->ImageEgg, Qt::LeftButton);
    QVERIFY(box->PanelEgg->isVisible());
    // The panel may have moved right but never left of its home.
    QVERIFY(box->Panel1->x() >= home.x());
    QTest::mouseDClick(box->Image1, Qt::LeftButton);

    // The slide ends at the first step that takes the panel's left edge past the client area.
    QTRY_VERIFY(!box->TimerEgg->isActive());
    // 80 steps of 5 pixels: the last step is the first to leave x beyond the width, and the step
    // before it did not.
    QCOMPARE(box->Panel1->pos(), QPoint(home.x() + 80 * 5, home.y()));
    QVERIFY(box->Panel1->x() > box->width());
    QVERIFY(box->Panel1->x() - 5 <= box->width());

    // Once the slide has stopped, a double-click on the hidden picture hides it and puts the panel
    // back home, and the icon can start the slide again.
    QTest::mouseDClick(box->ImageEgg, Qt::LeftButton);
    QVERIFY(!box->PanelEgg->isVisible());
    QCOMPARE(box->Panel1->pos(), home);

    QTest::mouseDClick(box->Image1, Qt::LeftButton);
    QVERIFY(box->TimerEgg->isActive());
}

void TestAboutBox::draggingMovesTheWindow_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<bool>("moves");

    // Left and middle drags move the window from the window itself, the panel, pictures and label.
    // A right drag, or any drag on the link label, leaves it in place.
    QTest::newRow("window, left") << QStringLiteral("AboutBox") << Qt::LeftButton << true;
    QTest::newRow("panel, middle") << QStringLiteral("Panel1") << Qt::MiddleButton << true;
    QTest::newRow("icon, left") << QStringLiteral("Image1") << Qt::LeftButton << true;
    QTest::newRow("logo, left") << QStringLiteral("Image2") << Qt::LeftButton << true;
    QTest::newRow("product line, left") << QStringLiteral("Label2") << Qt::LeftButton << true;
    QTest::newRow("hidden picture, left") << QStringLiteral("ImageEgg") << Qt::LeftButton << true;
    QTest::newRow("panel, right") << QStringLiteral("Panel1") << Qt::RightButton << false;
    QTest::newRow("product line, right") << QStringLiteral("Label2") << Qt::RightButton << false;
    QTest::newRow("link, left") << QStringLiteral("Label5") << Qt::LeftButton << false;
}

void TestAboutBox::draggingMovesTheWindow()
{
    QFETCH(QString, control);
    QFETCH(Qt::MouseButton, button);
    QFETCH(bool, moves);

    AboutDialog* box = makeShownBox();
    // The dialog's own object name is "AboutBox", so that row targets the window itself.
    QWidget* target = box->objectName() == control ? box : box->findChild<QWidget*>(control);
    QVERIFY(target);
    const QPoint start = box->pos();
    // The grip is in the target's own coordinates; moving 30,20 while pressed should shift the
    // window by the same amount. QTRY allows for the window move arriving later.
    const QPoint grip(5, 5);

    QTest::mousePress(target, button, {}, grip);
    QTest::mouseMove(target, grip + QPoint(30, 20));
    QTest::mouseRelease(target, button, {}, grip + QPoint(30, 20));

    const QPoint expected = moves ? start + QPoint(30, 20) : start;
    QTRY_COMPARE(box->pos(), expected);
    // A drag must never resize the fixed 446x374 box.
    QCOMPARE(box->size(), QSize(446, 374));
}

void TestAboutBox::infoMenuReopensOnlyAfter100Ms_data()
{
    QTest::addColumn<quint32>("closedAt");
    QTest::addColumn<quint32>("delay");
    QTest::addColumn<bool>("opens");

    QTest::newRow("99 ms") << quint32(1000) << quint32(99) << false;
    QTest::newRow("100 ms") << quint32(1000) << quint32(100) << true;
    // 0xFFFFFFC0 plus 100 wraps to 36, plus 99 to 35. These rows expect the 100 ms rule to hold
    // even though the later tick is numerically smaller.
    QTest::newRow("99 ms across the tick count's wrap") << quint32(0xFFFFFFC0) << quint32(99) << false;
    QTest::newRow("100 ms across the tick count's wrap") << quint32(0xFFFFFFC0) << quint32(100) << true;
}

// The queued lambda runs inside the menu's loop while the menu is open, and closing the menu ends
// that loop so mouseClick returns. processEvents runs the lambda in the no-menu case too, before
// opened, held by reference, is read.
bool TestAboutBox::clickOpensInfoMenu(AboutDialog* box)
{
    bool opened = false;
    // Runs inside the menu's own event loop when the menu opens, and right after the click otherwise.
    QMetaObject::invokeMethod(
        box,
        [box, &opened] {
            if (box->PopupMenu1->isVisible()) {
                opened = true;
                box->PopupMenu1->close();
            }
        },
        Qt::QueuedConnection);
    QTest::mouseClick(box->BitBtn2, Qt::LeftButton);
    QCoreApplication::processEvents();
    return opened;
}

void TestAboutBox::infoMenuReopensOnlyAfter100Ms()
{
    QFETCH(quint32, closedAt);
    QFETCH(quint32, delay);
    QFETCH(bool, opens);

    AboutDialog* box = makeShownBox();
    // The menu opens and closes while the tick reads closedAt, so that is the close time the
    // second click is measured against.
    m_ticks.value = closedAt;
    QVERIFY(clickOpensInfoMenu(box));
    // The menu drops from the button's bottom-left corner in global coordinates.
    QCOMPARE(box->PopupMenu1->pos(), box->BitBtn2->mapToGlobal(QPoint(0, box->BitBtn2->height())));

    m_ticks.value = closedAt + delay;
    QCOMPARE(clickOpensInfoMenu(box), opens);
    // A swallowed click is forgotten, so the next one opens the menu however soon it comes.
    if (!opens)
        QVERIFY(clickOpensInfoMenu(box));
}

void TestAboutBox::linksOpenTheVendorsPages_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("address");

    QTest::newRow("web site link") << QStringLiteral("Label5") << QStringLiteral("http://127.0.0.1:8631/");
    QTest::newRow("Acknowledgements...") << QStringLiteral("Credits1")
                                         << QStringLiteral("https://127.0.0.1:8631/blog/credits-and-acknowledgements/");
    QTest::newRow("How to uninstall...") << QStringLiteral("Howtouninstall1")
                                         << QStringLiteral(
                                                "http://127.0.0.1:8631/blog/how-to-uninstall-kalvaro-software/");
}

void TestAboutBox::linksOpenTheVendorsPages()
{
    QFETCH(QString, control);
    QFETCH(QString, address);

    AboutDialog* box = makeShownBox();
    // The label shows the bare host and its tooltip the full address. The link is clicked, menu
    // actions are found by object name and triggered, and exactly one URL must be recorded.
    QCOMPARE(box->Label5->text(), vendorHost);
    QCOMPARE(box->Label5->toolTip(), QStringLiteral("http://127.0.0.1:8631/"));
    if (control == box->Label5->objectName())
        QTest::mouseClick(box->Label5, Qt::LeftButton);
    else
        box->findChild<QAction*>(control)->trigger();

    QCOMPARE(m_opener.opened, QList<QUrl>({QUrl(address)}));
}

void TestAboutBox::licenseOpensInTheDefaultViewer_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<bool>("opens");

    QTest::newRow("file") << QStringLiteral("file") << true;
    QTest::newRow("link to a file") << QStringLiteral("link") << true;
    QTest::newRow("missing") << QString() << false;
    QTest::newRow("link to nothing") << QStringLiteral("dangling link") << false;
    QTest::newRow("folder") << QStringLiteral("folder") << false;
}

// "file" writes license.txt. "link" writes agreement.txt and links license.txt to it. "dangling
// link" makes the link with no target. "folder" makes license.txt a directory. The missing row
// matches no branch and creates nothing.
void TestAboutBox::licenseOpensInTheDefaultViewer()
{
    QFETCH(QString, setup);
    QFETCH(bool, opens);

    const QString license = m_programFolder.filePath(QStringLiteral("license.txt"));
    const QString target = m_programFolder.filePath(QStringLiteral("agreement.txt"));
    if (setup == QLatin1String("file") || setup == QLatin1String("link")) {
        QFile file(setup == QLatin1String("file") ? license : target);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("Licence terms\n");
    }
    if (setup.endsWith(QLatin1String("link")))
        QVERIFY(QFile::link(target, license));
    if (setup == QLatin1String("folder"))
        QVERIFY(QDir().mkdir(license));

    // The box need not be shown: triggering the action either records a file URL or shows one
    // Critical box, never both.
    AboutDialog* box = makeBox();
    box->LicensePrivacyPolicy1->trigger();

    if (opens) {
        QCOMPARE(m_opener.opened, QList<QUrl>({QUrl::fromLocalFile(license)}));
        QVERIFY(m_boxes.isEmpty());
    } else {
        QVERIFY(m_opener.opened.isEmpty());
        QCOMPARE(m_boxes.size(), 1);
        QCOMPARE(m_boxes[0].icon, QStringLiteral("error"));
        QCOMPARE(m_boxes[0].caption, QStringLiteral("License"));
        QCOMPARE(m_boxes[0].text, QStringLiteral("File not found!"));
    }
}

void TestAboutBox::okAndEscapeOnAButtonClose_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("closes");

    // A key of 0 means a mouse click instead of a key press.
    QTest::newRow("OK clicked") << QStringLiteral("BitBtn1") << 0 << true;
    QTest::newRow("Escape on OK") << QStringLiteral("BitBtn1") << int(Qt::Key_Escape) << true;
    QTest::newRow("Escape on Info") << QStringLiteral("BitBtn2") << int(Qt::Key_Escape) << true;
    QTest::newRow("another key on OK") << QStringLiteral("BitBtn1") << int(Qt::Key_A) << false;
}

void TestAboutBox::okAndEscapeOnAButtonClose()
{
    QFETCH(QString, button);
    QFETCH(int, key);
    QFETCH(bool, closes);

    AboutDialog* box = makeShownBox();
    auto* target = box->findChild<QPushButton*>(button);
    QVERIFY(target);
    // OK comes first, so it has the keyboard focus when the box opens.
    box->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(box));
    QCOMPARE(QApplication::focusWidget(), box->BitBtn1);
    // Moving focus to the target makes the key press go to that button rather than to OK.
    target->setFocus();
    if (key == 0)
        QTest::mouseClick(target, Qt::LeftButton);
    else
        QTest::keyClick(target, Qt::Key(key));

    if (closes) {
        // The box releases itself once it has closed.
        QTRY_VERIFY(m_box.isNull());
    } else {
        // An ordinary key leaves the box open and undeleted.
        QVERIFY(box->isVisible());
    }
}

// QTEST_MAIN creates the application and runs every private slot. The moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestAboutBox)
#include "test_aboutdialog.moc"
