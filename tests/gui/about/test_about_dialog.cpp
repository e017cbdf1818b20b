/*
 * Drives the about box through Qt Test with its randomness, clock, link opener and message boxes
 * replaced. ScriptedRandom fixes where and how each drop of the rain starts, ManualTicks sets the
 * tick count the info menu reads, the recording opener keeps every address asked for, and a
 * message-box hook records each box instead of showing it. init clears the records and installs
 * the hook; cleanup deletes any box still alive, removes the hook and empties the temporary
 * program folder, so each test starts from nothing. The box's controls are reached by object name.
 */
#include "ScriptedRandom.h"
#include "gui/about/AboutDialog.h"
#include "gui/about/TickSource.h"
#include "gui/common/MessageBox.h"
#include "platform/UrlOpener.h"
#include "support/NamedChild.h"
#include "support/RecordingUrlOpener.h"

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

// A tick source that moves only when a test sets value, so the menu's 100 ms rule can be checked
// at exact counts, including across the 32-bit wrap.
class ManualTicks : public TickSource
{
public:
    quint32 now() override { return value; }
    quint32 value = 0;
};

// One message box caught by the hook; icon is "error" for a critical box and "other" for any other
// kind.
struct ShownBox
{
    QString icon;
    QString caption;
    QString text;
};

// The host the box is given; the link shows it as its text and the vendor's pages are expected as
// addresses on it.
const QString vendorHost = QStringLiteral("127.0.0.1:8631");

// The box's controls, menu items and timers, found by their object names.
QFrame* hiddenPanel(const AboutDialog& box)
{
    return namedChild<QFrame>(box, "hiddenPanel");
}

QLabel* hiddenPicture(const AboutDialog& box)
{
    return namedChild<QLabel>(box, "hiddenPicture");
}

QFrame* mainPanel(const AboutDialog& box)
{
    return namedChild<QFrame>(box, "mainPanel");
}

QLabel* logo(const AboutDialog& box)
{
    return namedChild<QLabel>(box, "logo");
}

QLabel* programIcon(const AboutDialog& box)
{
    return namedChild<QLabel>(box, "programIcon");
}

QLabel* productLabel(const AboutDialog& box)
{
    return namedChild<QLabel>(box, "productLabel");
}

QPushButton* okButton(const AboutDialog& box)
{
    return namedChild<QPushButton>(box, "okButton");
}

QPushButton* infoButton(const AboutDialog& box)
{
    return namedChild<QPushButton>(box, "infoButton");
}

QLabel* webLink(const AboutDialog& box)
{
    return namedChild<QLabel>(box, "webLink");
}

QMenu* infoMenu(const AboutDialog& box)
{
    return namedChild<QMenu>(box, "infoMenu");
}

QAction* licenseAction(const AboutDialog& box)
{
    return namedChild<QAction>(box, "licenseAction");
}

QTimer* rainTimer(const AboutDialog& box)
{
    return namedChild<QTimer>(box, "rainTimer");
}

QTimer* slideTimer(const AboutDialog& box)
{
    return namedChild<QTimer>(box, "slideTimer");
}

} // namespace

// Each private slot is a test run by QTEST_MAIN, and each _data slot fills the rows of the test of
// the same name.
class AboutDialogTest : public QObject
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
    // Creates the box with a fixed identity and the shared fakes and keeps it in m_box, so cleanup
    // can delete it.
    AboutDialog* makeBox(const QString& productName = QStringLiteral("Quillory"));
    AboutDialog* makeShownBox();
    bool clickOpensInfoMenu(AboutDialog* box);

    // The box gets a program path inside this folder, and the license test writes "license.txt"
    // into this folder itself.
    QTemporaryDir m_programFolder;
    RecordingUrlOpener m_opener;
    ManualTicks m_ticks;
    // Every value is 90: drops start at row 28 of 31 with speed 1 and brightness 90.
    ScriptedRandom m_random{{90}};
    // Filled by the message-box hook installed in init, one entry per box the dialog tried to
    // show.
    QList<ShownBox> m_boxes;
    // A QPointer turns null when the box deletes itself, which the closing test waits for; cleanup
    // deletes whatever remains, and deleting null does nothing.
    QPointer<AboutDialog> m_box;
};

AboutDialog* AboutDialogTest::makeBox(const QString& productName)
{
    AppIdentity identity;
    identity.companyName = QStringLiteral("KALVARO");
    identity.productName = productName;
    // The title joins company and product with " - ".
    identity.title = identity.companyName + QStringLiteral(" - ") + productName;
    identity.version = QStringLiteral("1.4");
    m_box = new AboutDialog(identity, ProgramFolder(m_programFolder.filePath(QStringLiteral("quillory"))), m_opener,
                            vendorHost, m_random, m_ticks);
    return m_box;
}

AboutDialog* AboutDialogTest::makeShownBox()
{
    AboutDialog* box = makeBox();
    box->show();
    // Pictures and pixels need a window on screen; a failure only warns, so the test goes on and
    // fails at its own checks.
    if (!QTest::qWaitForWindowExposed(box))
        qWarning("The about box was not exposed");
    return box;
}

void AboutDialogTest::init()
{
    m_opener.opened.clear();
    m_boxes.clear();
    // Answering Ok at once keeps a box from waiting for a user and stalling the run.
    MessageBox::setTestHook([this](const MessageBox::Shown& box) {
        m_boxes.append({box.icon == QMessageBox::Critical ? QStringLiteral("error") : QStringLiteral("other"),
                        box.title, box.text});
        return QMessageBox::Ok;
    });
}

void AboutDialogTest::cleanup()
{
    delete m_box;
    MessageBox::setTestHook({});
    // System is listed so a dangling link is found too; a file or link goes with QFile::remove,
    // while the folder made by the license test needs removeRecursively.
    for (const QString& name :
         QDir(m_programFolder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System)) {
        if (!QFile::remove(m_programFolder.filePath(name)))
            QDir(m_programFolder.filePath(name)).removeRecursively();
    }
}

void AboutDialogTest::captionsFollowTheLanguage_data()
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
    // The markup and "%s" must show as typed in the title and product line, so the name is taken
    // neither as rich text nor as a format string.
    QTest::newRow("product name that looks like markup")
        << QStringLiteral("<b>Quill</b> %s") << QStringLiteral("About <b>Quill</b> %s")
        << QStringLiteral("<b>Quill</b> %s 1.4") << englishButtons << englishItems;
}

void AboutDialogTest::captionsFollowTheLanguage()
{
    QFETCH(QString, productName);
    QFETCH(QString, title);
    QFETCH(QString, productLine);
    QFETCH(QStringList, buttons);
    QFETCH(QStringList, items);

    AboutDialog* box = makeBox(productName);

    QCOMPARE(box->windowTitle(), title);
    QCOMPARE(productLabel(*box)->text(), productLine);
    QCOMPARE(productLabel(*box)->textFormat(), Qt::PlainText);
    // OK comes before Info, and the menu items come in the order given by the row.
    QCOMPARE(QStringList({okButton(*box)->text(), infoButton(*box)->text()}), buttons);
    QStringList menu;
    for (const QAction* item : infoMenu(*box)->actions())
        menu.append(item->text());
    QCOMPARE(menu, items);
}

void AboutDialogTest::picturesFollowTheDevicePixelRatio()
{
    AboutDialog* box = makeShownBox();
    // Every picture is expected at this ratio, which depends on the screen the box opened on.
    const qreal ratio = box->devicePixelRatioF();

    const struct
    {
        QLabel* picture;
        QSize size;
    } pictures[] = {
        {logo(*box), QSize(344, 105)}, {hiddenPicture(*box), QSize(320, 214)}, {programIcon(*box), QSize(32, 32)}};
    for (const auto& [picture, size] : pictures) {
        const QPixmap shown = picture->pixmap();
        QVERIFY2(!shown.isNull(), qPrintable(picture->objectName()));
        QCOMPARE(shown.size(), size * ratio);
        QCOMPARE(shown.devicePixelRatio(), ratio);
    }
    QCOMPARE(box->rainCanvas().devicePixelRatio(), ratio);

    // Moving to another monitor renders the large pictures again.
    logo(*box)->clear();
    hiddenPicture(*box)->clear();
    // Qt sends this event when a window moves to another screen; sending it by hand after clearing
    // the labels checks that the box renders both large pictures again.
    QEvent screenChange(QEvent::ScreenChangeInternal);
    QApplication::sendEvent(box, &screenChange);
    QCOMPARE(logo(*box)->pixmap().size(), QSize(344, 105) * ratio);
    QCOMPARE(hiddenPicture(*box)->pixmap().size(), QSize(320, 214) * ratio);
}

void AboutDialogTest::rainFallsInTheMarginsAroundThePanel()
{
    AboutDialog* box = makeShownBox();
    // All drops fall from row 28, the first row below the panel.
    QVERIFY(mainPanel(*box)->geometry().bottom() < 28 * 12);
    const auto rainInRow28 = [box] {
        const QImage shown = box->grab().toImage();
        const qreal ratio = shown.devicePixelRatio();
        // Row 28 is scanned in device pixels; at ratio 2 that is y 672 up to 695.
        for (int y = qRound(28 * 12 * ratio); y < qRound(29 * 12 * ratio); ++y) {
            for (int x = 0; x < shown.width(); ++x) {
                const QColor colour = shown.pixelColor(x, y);
                // A drop pixel is taken as bright green with red above blue, which the black
                // background and other controls do not give.
                if (colour.green() > 100 && colour.green() > colour.red() && colour.red() > colour.blue())
                    return true;
            }
        }
        return false;
    };
    // The drops appear only after the rain timer has stepped, so the check is retried until they
    // show.
    QTRY_VERIFY(rainInRow28());
}

void AboutDialogTest::resizeReseedsWithTheStartGrid()
{
    AboutDialog* box = makeShownBox();
    const int columns = box->rain().columns();
    const int rows = box->rain().rows();
    // Columns are 8 pixels wide, so a box 446 pixels wide has 55 columns.
    QCOMPARE(columns, box->width() / 8);
    // Two steps move the drops off row 28; stopping the timer then keeps any later step from
    // changing the drops checked after the resize.
    QTRY_VERIFY(box->rain().stepCount() >= 2);
    rainTimer(*box)->stop();
    QVERIFY(box->rain().drops()[0].row != 28);

    box->setFixedSize(600, 400);

    QTRY_COMPARE(box->rainCanvas().size(), QSize(600, 400) * box->devicePixelRatioF());
    // The grid keeps the columns and rows it started with even though the canvas now has another
    // size.
    QCOMPARE(box->rain().columns(), columns);
    QCOMPARE(box->rain().rows(), rows);
    // The reseed gives two drops per column, every one back at start row 28.
    QCOMPARE(box->rain().dropCount(), 2 * columns);
    for (const RainDrop& drop : box->rain().drops())
        QCOMPARE(drop.row, 28);
    QImage black(box->rainCanvas().size(), QImage::Format_RGB32);
    black.fill(Qt::black);
    black.setDevicePixelRatio(box->rainCanvas().devicePixelRatio());
    // The resized canvas is expected wholly black, nothing of the old rain kept.
    QCOMPARE(box->rainCanvas().convertToFormat(QImage::Format_RGB32), black);
}

void AboutDialogTest::revealSlidesThePanelAwayAndBack()
{
    AboutDialog* box = makeShownBox();
    const QPoint home = mainPanel(*box)->pos();
    QVERIFY(!hiddenPanel(*box)->isVisible());
    // The hidden panel's place is fixed even while it is hidden.
    QCOMPARE(hiddenPanel(*box)->geometry(), QRect(61, 77, 324, 220));

    // A double-click on the program icon shows the hidden panel and starts the slide.
    QTest::mouseDClick(programIcon(*box), Qt::LeftButton);
    QVERIFY(hiddenPanel(*box)->isVisible());
    QVERIFY(slideTimer(*box)->isActive());

    // While the panel slides, neither picture answers a double-click.
    QTest::mouseDClick(hiddenPicture(*box), Qt::LeftButton);
    QVERIFY(hiddenPanel(*box)->isVisible());
    QVERIFY(mainPanel(*box)->x() >= home.x());
    QTest::mouseDClick(programIcon(*box), Qt::LeftButton);

    // The slide ends at the first step that takes the panel's left edge past the client area.
    QTRY_VERIFY(!slideTimer(*box)->isActive());
    // The slide stops after 80 steps of 5 pixels, 400 pixels from home.
    QCOMPARE(mainPanel(*box)->pos(), QPoint(home.x() + 80 * 5, home.y()));
    QVERIFY(mainPanel(*box)->x() > box->width());
    // The step before the last left the panel's edge still within the box.
    QVERIFY(mainPanel(*box)->x() - 5 <= box->width());

    // Once the slide has ended, a double-click on the hidden picture hides it and puts the panel
    // home at once, without a slide.
    QTest::mouseDClick(hiddenPicture(*box), Qt::LeftButton);
    QVERIFY(!hiddenPanel(*box)->isVisible());
    QCOMPARE(mainPanel(*box)->pos(), home);

    QTest::mouseDClick(programIcon(*box), Qt::LeftButton);
    // The slide can be started again after a return.
    QVERIFY(slideTimer(*box)->isActive());
}

void AboutDialogTest::draggingMovesTheWindow_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<bool>("moves");

    // The left and middle buttons drag the window from the window or its panel and pictures; the
    // right button and a press on the link do not.
    QTest::newRow("window, left") << QStringLiteral("aboutDialog") << Qt::LeftButton << true;
    QTest::newRow("panel, middle") << QStringLiteral("mainPanel") << Qt::MiddleButton << true;
    QTest::newRow("icon, left") << QStringLiteral("programIcon") << Qt::LeftButton << true;
    QTest::newRow("logo, left") << QStringLiteral("logo") << Qt::LeftButton << true;
    QTest::newRow("product line, left") << QStringLiteral("productLabel") << Qt::LeftButton << true;
    QTest::newRow("hidden picture, left") << QStringLiteral("hiddenPicture") << Qt::LeftButton << true;
    QTest::newRow("panel, right") << QStringLiteral("mainPanel") << Qt::RightButton << false;
    QTest::newRow("product line, right") << QStringLiteral("productLabel") << Qt::RightButton << false;
    QTest::newRow("link, left") << QStringLiteral("webLink") << Qt::LeftButton << false;
}

void AboutDialogTest::draggingMovesTheWindow()
{
    QFETCH(QString, control);
    QFETCH(Qt::MouseButton, button);
    QFETCH(bool, moves);

    AboutDialog* box = makeShownBox();
    // The window itself is matched by its own object name, any other control by findChild.
    QWidget* target = box->objectName() == control ? box : box->findChild<QWidget*>(control);
    QVERIFY(target);
    const QPoint start = box->pos();
    const QPoint grip(5, 5);

    QTest::mousePress(target, button, {}, grip);
    QTest::mouseMove(target, grip + QPoint(30, 20));
    QTest::mouseRelease(target, button, {}, grip + QPoint(30, 20));

    const QPoint expected = moves ? start + QPoint(30, 20) : start;
    QTRY_COMPARE(box->pos(), expected);
    // The box keeps its fixed size whether or not it moved.
    QCOMPARE(box->size(), QSize(446, 374));
}

void AboutDialogTest::infoMenuReopensOnlyAfter100Ms_data()
{
    QTest::addColumn<quint32>("closedAt");
    QTest::addColumn<quint32>("delay");
    QTest::addColumn<bool>("opens");

    QTest::newRow("99 ms") << quint32(1000) << quint32(99) << false;
    QTest::newRow("100 ms") << quint32(1000) << quint32(100) << true;
    // Closed at 0xFFFFFFC0, 99 ms later the count has wrapped to 35; the test expects this to read
    // as 99 ms, as an unsigned 32-bit difference gives.
    QTest::newRow("99 ms across the tick count's wrap") << quint32(0xFFFFFFC0) << quint32(99) << false;
    QTest::newRow("100 ms across the tick count's wrap") << quint32(0xFFFFFFC0) << quint32(100) << true;
}

bool AboutDialogTest::clickOpensInfoMenu(AboutDialog* box)
{
    bool opened = false;
    // Runs inside the menu's own event loop when the menu opens, and right after the click otherwise.
    QMetaObject::invokeMethod(
        box,
        [box, &opened] {
            if (infoMenu(*box)->isVisible()) {
                opened = true;
                infoMenu(*box)->close();
            }
        },
        Qt::QueuedConnection);
    // If the menu opens, its own event loop runs the queued check, which closes it; otherwise
    // processEvents runs the check right away, finding it shut.
    QTest::mouseClick(infoButton(*box), Qt::LeftButton);
    QCoreApplication::processEvents();
    return opened;
}

void AboutDialogTest::infoMenuReopensOnlyAfter100Ms()
{
    QFETCH(quint32, closedAt);
    QFETCH(quint32, delay);
    QFETCH(bool, opens);

    AboutDialog* box = makeShownBox();
    m_ticks.value = closedAt;
    // The first click always opens the menu; closing it at the current count starts the 100 ms
    // wait.
    QVERIFY(clickOpensInfoMenu(box));
    // The menu opens below the Info button, at its bottom-left corner.
    QCOMPARE(infoMenu(*box)->pos(), infoButton(*box)->mapToGlobal(QPoint(0, infoButton(*box)->height())));

    m_ticks.value = closedAt + delay;
    QCOMPARE(clickOpensInfoMenu(box), opens);
    // A swallowed click is forgotten, so the next one opens the menu however soon it comes.
    if (!opens)
        QVERIFY(clickOpensInfoMenu(box));
}

void AboutDialogTest::linksOpenTheVendorsPages_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("address");

    // The link, by mouse or keyboard, opens the site's root; each menu item opens a page of its
    // own.
    QTest::newRow("web site link") << QStringLiteral("webLink") << QStringLiteral("http://127.0.0.1:8631/");
    QTest::newRow("web site link by keyboard")
        << QStringLiteral("webLink by keyboard") << QStringLiteral("http://127.0.0.1:8631/");
    QTest::newRow("Acknowledgements...") << QStringLiteral("creditsAction")
                                         << QStringLiteral("https://127.0.0.1:8631/blog/credits-and-acknowledgements/");
    QTest::newRow("How to uninstall...") << QStringLiteral(
        "uninstallAction") << QStringLiteral("http://127.0.0.1:8631/blog/how-to-uninstall-kalvaro-software/");
}

void AboutDialogTest::linksOpenTheVendorsPages()
{
    QFETCH(QString, control);
    QFETCH(QString, address);

    AboutDialog* box = makeShownBox();
    // The link shows only the host as its text, while its tooltip gives the full address.
    QCOMPARE(webLink(*box)->text(), vendorHost);
    QCOMPARE(webLink(*box)->toolTip(), QStringLiteral("http://127.0.0.1:8631/"));
    if (control == webLink(*box)->objectName()) {
        QTest::mouseClick(webLink(*box), Qt::LeftButton);
    } else if (control == QLatin1String("webLink by keyboard")) {
        // OK has the keyboard first, then Info, then the link.
        QCOMPARE(QApplication::focusWidget(), okButton(*box));
        QTest::keyClick(okButton(*box), Qt::Key_Tab);
        QTest::keyClick(infoButton(*box), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), webLink(*box));
        QTest::keyClick(webLink(*box), Qt::Key_Return);
    } else
        box->findChild<QAction*>(control)->trigger();

    // Exactly one address is opened, so no control opens its page twice.
    QCOMPARE(m_opener.opened, QList<QUrl>({QUrl(address)}));
}

void AboutDialogTest::licenseOpensInTheDefaultViewer_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<bool>("opens");

    // A regular file, or a link leading to one, opens; a missing file, a link to nothing or a
    // folder gives an error box instead.
    QTest::newRow("file") << QStringLiteral("file") << true;
    QTest::newRow("link to a file") << QStringLiteral("link") << true;
    QTest::newRow("missing") << QString() << false;
    QTest::newRow("link to nothing") << QStringLiteral("dangling link") << false;
    QTest::newRow("folder") << QStringLiteral("folder") << false;
}

void AboutDialogTest::licenseOpensInTheDefaultViewer()
{
    QFETCH(QString, setup);
    QFETCH(bool, opens);

    const QString license = m_programFolder.filePath(QStringLiteral("license.txt"));
    const QString target = m_programFolder.filePath(QStringLiteral("agreement.txt"));
    // For the link row the text goes to "agreement.txt", and "license.txt" is then made a link to
    // it.
    if (setup == QLatin1String("file") || setup == QLatin1String("link")) {
        QFile file(setup == QLatin1String("file") ? license : target);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("Licence terms\n");
    }
    if (setup.endsWith(QLatin1String("link")))
        QVERIFY(QFile::link(target, license));
    if (setup == QLatin1String("folder"))
        QVERIFY(QDir().mkdir(license));

    AboutDialog* box = makeBox();
    licenseAction(*box)->trigger();

    if (opens) {
        // The address opened is the license path itself, not the target of its link.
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

void AboutDialogTest::okAndEscapeOnAButtonClose_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("closes");

    // A key of 0 stands for a mouse click; any other value is pressed on the button.
    QTest::newRow("OK clicked") << QStringLiteral("okButton") << 0 << true;
    QTest::newRow("Escape on OK") << QStringLiteral("okButton") << int(Qt::Key_Escape) << true;
    QTest::newRow("Escape on Info") << QStringLiteral("infoButton") << int(Qt::Key_Escape) << true;
    QTest::newRow("another key on OK") << QStringLiteral("okButton") << int(Qt::Key_A) << false;
}

void AboutDialogTest::okAndEscapeOnAButtonClose()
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
    QCOMPARE(QApplication::focusWidget(), okButton(*box));
    // Focus is then moved to the button under test so Escape reaches it.
    target->setFocus();
    if (key == 0)
        QTest::mouseClick(target, Qt::LeftButton);
    else
        QTest::keyClick(target, Qt::Key(key));

    if (closes) {
        // The box releases itself once it has closed.
        QTRY_VERIFY(m_box.isNull());
    } else {
        QVERIFY(box->isVisible());
    }
}

QTEST_MAIN(AboutDialogTest)
#include "test_about_dialog.moc"
