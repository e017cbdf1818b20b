#include "core/Settings.h"
#include "gui/about/AboutDialog.h"
#include "gui/about/RandomSource.h"
#include "gui/about/TickSource.h"
#include "gui/common/MessageBox.h"
#include "gui/common/QuilloryApplication.h"
#include "gui/feedback/FeedbackDialog.h"
#include "gui/language/LanguageDialog.h"
#include "gui/main/FindBar.h"
#include "gui/main/MainWindow.h"
#include "gui/main/PasswordDialog.h"
#include "gui/textfiles/TextFilesDialog.h"
#include "gui/update/UpdatePopup.h"
#include "i18n/Translation.h"
#include "support/NamedChild.h"
#include "support/RecordingUrlOpener.h"

#include <QAbstractButton>
#include <QDir>
#include <QLabel>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// What a window is opened with: its program folder, whose settings name the language, and that language's file.
struct Opening
{
    ProgramFolder programFolder;
    QString dataFolder;
    QString userDataRoot;
    QString languageFile;
    UrlOpener* urlOpener;
};

const AppIdentity identity{QStringLiteral("KALVARO"), QStringLiteral("Quillory"), QStringLiteral("KALVARO - Quillory"),
                           QStringLiteral("1.4")};

std::unique_ptr<QWidget> openMainWindow(const Opening& opening)
{
    // The window reads its language from the settings, as after the restart that follows a language choice.
    Settings settings(opening.dataFolder);
    settings.open();
    settings.saveLanguageFile(opening.languageFile);
    return MainWindow::open(
        AppContext{opening.programFolder, opening.userDataRoot, QStringLiteral("127.0.0.1:9"), opening.urlOpener, {}});
}

std::unique_ptr<QWidget> openMainWindowWithFindBar(const Opening& opening)
{
    std::unique_ptr<QWidget> window = openMainWindow(opening);
    window->findChild<FindBar*>()->openReplace();
    return window;
}

std::unique_ptr<QWidget> openPasswordDialog(const Opening&)
{
    // The longer of its two messages, and a long name.
    return std::make_unique<PasswordDialog>(QStringLiteral("/home/user/Documents/Quarterly report 2026 (final).pdf"),
                                            true);
}

std::unique_ptr<QWidget> openRunPasswordDialog(const Opening&)
{
    return std::make_unique<PasswordDialog>(QStringLiteral("/home/user/Documents/Quarterly report 2026 (final).pdf"),
                                            true, nullptr, PasswordDialog::Buttons::OkCancelSkipAll);
}

std::unique_ptr<QWidget> openTextFilesDialog(const Opening& opening)
{
    // The dialog reads its choices from the program's settings, which outlive it.
    static std::unique_ptr<Settings> settings;
    settings = std::make_unique<Settings>(opening.dataFolder);
    settings->open();
    auto dialog = std::make_unique<TextFilesDialog>(BatchSetup(), *settings, opening.urlOpener);
    dialog->addSources({QStringLiteral("/home/user/Documents/Quarterly reports 2026 (final)")});
    return dialog;
}

std::unique_ptr<QWidget> openAboutBox(const Opening& opening)
{
    return std::make_unique<AboutDialog>(identity, opening.programFolder, *opening.urlOpener,
                                         QStringLiteral("www.kalvaro.com"), systemRandomSource(), systemTickSource());
}

std::unique_ptr<QWidget> openFeedbackForm(const Opening&)
{
    return std::make_unique<FeedbackDialog>(identity, FeedbackServer::forHost(QStringLiteral("127.0.0.1:9")));
}

std::unique_ptr<QWidget> openLanguageDialog(const Opening& opening)
{
    return std::make_unique<LanguageDialog>(
        AppContext{opening.programFolder, opening.userDataRoot, QStringLiteral("127.0.0.1:9"), opening.urlOpener, {}},
        opening.dataFolder, [](const QString&) {});
}

std::unique_ptr<QWidget> openUpdatePopup(const Opening& opening)
{
    auto popup = std::make_unique<UpdatePopup>(UpdatePopup::Inputs{QStringLiteral("Quillory"), QStringLiteral("1.10.2"),
                                                                   QString(), QStringLiteral("127.0.0.1:9"),
                                                                   opening.urlOpener, nullptr});
    // Shown at once and for good: the animations and the countdown do not change its captions.
    for (const char* name : {"showTimer", "closeTimer", "linkHoverTimer"})
        namedChild<QTimer>(*popup, name)->stop();
    return popup;
}

// Every window of the program, with its size in English where it has the size it always had (windows that are
// newer than that have none).
struct Window
{
    const char* name;
    std::function<std::unique_ptr<QWidget>(const Opening&)> open;
    QSize englishSize;
};

const Window windows[] = {
    {"main window", openMainWindow, QSize(684, 441)},     {"about box", openAboutBox, QSize(446, 374)},
    {"feedback form", openFeedbackForm, QSize(525, 326)}, {"language dialog", openLanguageDialog, QSize(622, 227)},
    {"update popup", openUpdatePopup, QSize(320, 68)},    {"find bar", openMainWindowWithFindBar, QSize()},
    {"password dialog", openPasswordDialog, QSize()},     {"password dialog of a run", openRunPasswordDialog, QSize()},
    {"text files dialog", openTextFilesDialog, QSize()},
};

// The visible labels and buttons of the window whose caption gets less room than it asks for, each described
// for the failure message.
QStringList crampedCaptions(const QWidget* window)
{
    QStringList cramped;
    for (const QWidget* widget : window->findChildren<QWidget*>()) {
        QString caption;
        QSize needed;
        if (const auto* label = qobject_cast<const QLabel*>(widget)) {
            caption = label->text();
            // A label that wraps its words needs its longest word's width and the height of its lines.
            needed = label->wordWrap() ? QSize(label->minimumSizeHint().width(), label->heightForWidth(label->width()))
                                       : label->sizeHint();
        } else if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
            caption = button->text();
            needed = button->sizeHint();
        }
        // Pictures are drawn into the boxes they are made for; only captions are measured.
        if (caption.isEmpty() || !widget->isVisible())
            continue;
        if (widget->width() < needed.width() || widget->height() < needed.height())
            cramped << QStringLiteral("%1 \"%2\" is %3x%4 but needs %5x%6")
                           .arg(widget->objectName(), caption)
                           .arg(widget->width())
                           .arg(widget->height())
                           .arg(needed.width())
                           .arg(needed.height());
    }
    return cramped;
}

} // namespace

class TestWindowsFit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void everyCaptionGetsItsRoom_data();
    void everyCaptionGetsItsRoom();

private:
    QString executable() const { return m_programFolder.filePath(QStringLiteral("quillory")); }

    // A program folder with the shipped languages; it is its own data folder.
    QTemporaryDir m_programFolder;
    QTemporaryDir m_userData;
    RecordingUrlOpener m_opener;
};

void TestWindowsFit::initTestCase()
{
    QVERIFY(QFile::link(QStringLiteral(QUILLORY_EXECUTABLE), executable()));
    QVERIFY(QFile::link(QStringLiteral(PDFIUM_LIBRARY), m_programFolder.filePath(QStringLiteral("libpdfium.so"))));
    QVERIFY(QFile::link(QStringLiteral(LANGUAGES_DIR), m_programFolder.filePath(QStringLiteral("Languages"))));
    // Whatever a window would ask or report is answered at once.
    MessageBox::setTestHook([](const MessageBox::Shown&) { return QMessageBox::Cancel; });
}

void TestWindowsFit::cleanup()
{
    // Back to English for whatever runs next.
    loadLanguageFile(QStringLiteral("English.lang.txt"), ProgramFolder(executable()));
}

void TestWindowsFit::everyCaptionGetsItsRoom_data()
{
    QTest::addColumn<int>("window");
    QTest::addColumn<QString>("languageFile");
    // A name without a file leaves the program in English.
    QStringList languages{QStringLiteral("English.lang.txt")};
    languages += QDir(QStringLiteral(LANGUAGES_DIR)).entryList({QStringLiteral("*.lang.txt")}, QDir::Files);
    QVERIFY(languages.size() > 1);
    for (int i = 0; i < int(std::size(windows)); ++i) {
        for (const QString& language : languages)
            QTest::addRow("%s, %s", windows[i].name, qPrintable(languageNameOf(language))) << i << language;
    }
}

void TestWindowsFit::everyCaptionGetsItsRoom()
{
    QFETCH(int, window);
    QFETCH(QString, languageFile);
    const ProgramFolder programFolder(executable());
    loadLanguageFile(languageFile, programFolder);
    const Opening opening{programFolder, m_programFolder.path() + QLatin1Char('/'), m_userData.path(), languageFile,
                          &m_opener};
    const std::unique_ptr<QWidget> shown = windows[window].open(opening);
    shown->show();
    QVERIFY(QTest::qWaitForWindowExposed(shown.get()));

    const QStringList cramped = crampedCaptions(shown.get());
    QVERIFY2(cramped.isEmpty(), qPrintable(cramped.join(QStringLiteral("; "))));
    // In English every window keeps the size it always had.
    if (languageNameOf(languageFile) == QLatin1String("English") && windows[window].englishSize.isValid())
        QCOMPARE(shown->size(), windows[window].englishSize);
}

int main(int argc, char** argv)
{
    QuilloryApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Quillory"));
    // The main window's update check keeps its per-user store under the test folders, not the user's own.
    QStandardPaths::setTestModeEnabled(true);
    TestWindowsFit test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_windows_fit.moc"
