#include "ProgramWindows.h"
#include "gui/common/MessageBox.h"
#include "gui/common/QuilloryApplication.h"
#include "i18n/Translation.h"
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

using ProgramWindows::Opening;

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
    const auto& windows = ProgramWindows::all();
    for (int i = 0; i < int(windows.size()); ++i) {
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
    const ProgramWindows::Window& opened = ProgramWindows::all()[size_t(window)];
    const std::unique_ptr<QWidget> shown = opened.open(opening);
    shown->show();
    QVERIFY(QTest::qWaitForWindowExposed(shown.get()));

    const QStringList cramped = crampedCaptions(shown.get());
    QVERIFY2(cramped.isEmpty(), qPrintable(cramped.join(QStringLiteral("; "))));
    // In English every window keeps the size it always had.
    if (languageNameOf(languageFile) == QLatin1String("English") && opened.englishSize.isValid())
        QCOMPARE(shown->size(), opened.englishSize);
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
