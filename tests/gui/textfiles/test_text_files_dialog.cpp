#include "core/Settings.h"
#include "gui/common/FileDialogs.h"
#include "gui/main/PasswordDialog.h"
#include "gui/textfiles/SourceList.h"
#include "gui/textfiles/TextFilesDialog.h"
#include "platform/Exception.h"
#include "platform/RegularFile.h"
#include "support/Fixtures.h"
#include "support/NamedChild.h"
#include "support/PdfTree.h"
#include "support/RecordingUrlOpener.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

namespace {

QPushButton* button(const QDialog& dialog, const char* name)
{
    return namedChild<QPushButton>(dialog, name);
}

QByteArray contentOf(const QString& path)
{
    try {
        return readRegularFile(path);
    } catch (const Exception&) {
        return "(missing)";
    }
}

// The rows of the summary's list as "FILE: REASON".
QStringList problems(const QDialog& dialog)
{
    const auto* list = namedChild<QTreeWidget>(dialog, "problemList");
    QStringList rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        rows << list->topLevelItem(i)->text(0) + QStringLiteral(": ") + list->topLevelItem(i)->text(1);
    return rows;
}

} // namespace

// Convert to Text Files offscreen, with the program's real worker (or the stand-in that stalls) and the PDF
// library: its choices, a run over a tree of PDF files, the password question with Skip Protected Files, Cancel.
class TestTextFilesDialog : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void shouldHaveDefaultStateAndKeepChoices();
    void aRunWritesTheTreeAndSummarizesIt();
    void skipProtectedFilesAsksOnce();
    void cancelStopsTheRunAndKeepsWholeFiles();

private:
    BatchSetup setupWith(const char* worker = QUILLORY_EXTRACT) const
    {
        BatchSetup setup;
        setup.workerProgram = QString::fromUtf8(worker);
        setup.conversion.pdfiumLibrary = QStringLiteral(PDFIUM_LIBRARY);
        return setup;
    }
    // Presses Convert and waits for the end of the run.
    static bool convert(TextFilesDialog& dialog)
    {
        QSignalSpy finished(&dialog, &TextFilesDialog::runFinished);
        button(dialog, "convertButton")->click();
        return !finished.isEmpty() || finished.wait(120000);
    }
    void chooseFolder(TextFilesDialog& dialog, const QString& folder)
    {
        namedChild<QRadioButton>(dialog, "folderButton")->setChecked(true);
        namedChild<QLineEdit>(dialog, "folderEdit")->setText(folder);
    }

    QTemporaryDir m_dataFolder;
    std::unique_ptr<Settings> m_settings;
    RecordingUrlOpener m_opener;
};

void TestTextFilesDialog::init()
{
    QFile::remove(m_dataFolder.filePath(QStringLiteral("settings.ini")));
    m_settings = std::make_unique<Settings>(m_dataFolder.path() + QLatin1Char('/'));
    m_settings->open();
    m_opener.opened.clear();
    // A protected file is skipped unless a test answers otherwise.
    PasswordDialog::setTestHook([](const QString&, bool) { return std::nullopt; });
}

void TestTextFilesDialog::cleanup()
{
    PasswordDialog::setTestHook({});
}

// At first the list is empty and Convert waits for a source; text files go beside each PDF, one that is there is
// skipped, and the text is Linux text. Files and folders dropped or added join the list once; the choices made
// for a run come back the next time.
void TestTextFilesDialog::shouldHaveDefaultStateAndKeepChoices()
{
    PdfTree tree;
    QVERIFY(tree.isValid());
    {
        TextFilesDialog dialog(setupWith(), *m_settings, &m_opener);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Convert to Text Files"));
        QVERIFY(!button(dialog, "convertButton")->isEnabled());
        QVERIFY(button(dialog, "closeButton")->isVisible());
        QVERIFY(!button(dialog, "cancelButton")->isVisible());
        QVERIFY(!button(dialog, "openFolderButton")->isVisible());
        QVERIFY(namedChild<QRadioButton>(dialog, "besideButton")->isChecked());
        QVERIFY(!namedChild<QLineEdit>(dialog, "folderEdit")->isEnabled());
        QCOMPARE(namedChild<QComboBox>(dialog, "existingBox")->currentText(), QStringLiteral("Skip"));
        QCOMPARE(namedChild<QComboBox>(dialog, "formatBox")->currentText(),
                 QStringLiteral("Linux text (UTF-8, LF line ends)"));

        auto* list = namedChild<SourceList>(dialog, "sourceList");
        QMimeData mime;
        mime.setUrls(
            {QUrl::fromLocalFile(tree.root()), QUrl::fromLocalFile(fixturePath("corpus/pdfium/hello_world.pdf"))});
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(list->viewport(), &enter);
        QVERIFY(enter.isAccepted());
        QCoreApplication::sendEvent(list->viewport(), &drop);
        FileDialogs::setNextOpenAnswer({fixturePath("corpus/pdfium/hello_world.pdf")});
        button(dialog, "addFilesButton")->click();
        FileDialogs::setNextFolderAnswer(tree.base());
        button(dialog, "addFolderButton")->click();
        QCOMPARE(list->paths(), QStringList({tree.root(), fixturePath("corpus/pdfium/hello_world.pdf"), tree.base()}));
        QVERIFY(button(dialog, "convertButton")->isEnabled());
        list->item(2)->setSelected(true);
        button(dialog, "removeButton")->click();
        QCOMPARE(list->count(), 2);

        // A folder to write to is needed once it is chosen.
        chooseFolder(dialog, QString());
        QVERIFY(!button(dialog, "convertButton")->isEnabled());
        FileDialogs::setNextFolderAnswer(tree.base() + QStringLiteral("/out"));
        button(dialog, "browseButton")->click();
        QCOMPARE(namedChild<QLineEdit>(dialog, "folderEdit")->text(), tree.base() + QStringLiteral("/out"));
        namedChild<QComboBox>(dialog, "existingBox")->setCurrentIndex(2);
        namedChild<QComboBox>(dialog, "formatBox")->setCurrentIndex(1);
        list->clear();
        list->addPaths({fixturePath("corpus/pdfium/hello_world.pdf")});
        QVERIFY(convert(dialog));
    }
    TextFilesDialog again(setupWith(), *m_settings, &m_opener);
    QVERIFY(namedChild<QRadioButton>(again, "folderButton")->isChecked());
    QCOMPARE(namedChild<QLineEdit>(again, "folderEdit")->text(), tree.base() + QStringLiteral("/out"));
    QCOMPARE(namedChild<QComboBox>(again, "existingBox")->currentText(), QStringLiteral("Keep both"));
    QCOMPARE(namedChild<QComboBox>(again, "formatBox")->currentIndex(), 1);
}

// A run over a tree writes the text files below the chosen folder and ends with a summary: the counts, the files
// that are not PDF files, each failure with its reason and the protected file that was skipped; Open Folder hands
// the folder to the desktop.
void TestTextFilesDialog::aRunWritesTheTreeAndSummarizesIt()
{
    PdfTree tree;
    QVERIFY(tree.isValid());
    const QString out = tree.base() + QStringLiteral("/out");
    TextFilesDialog dialog(setupWith(), *m_settings, &m_opener);
    dialog.show();
    dialog.addSources({tree.root()});
    chooseFolder(dialog, out);
    QVERIFY(convert(dialog));
    QCOMPARE(namedChild<QLabel>(dialog, "summaryLabel")->text(),
             QStringLiteral("Converted: 8   Skipped: 1   Failed: 1"));
    QVERIFY(namedChild<QLabel>(dialog, "notPdfLabel")->isVisible());
    QCOMPARE(namedChild<QLabel>(dialog, "notPdfLabel")->text(),
             QStringLiteral("Files that are not PDF files were skipped: 2"));
    QCOMPARE(problems(dialog),
             QStringList({tree.root() + QStringLiteral("/damaged.pdf: File is not a PDF document or is corrupted"),
                          tree.root() + QStringLiteral("/locked.pdf: Skipped: protected by a password")}));
    QCOMPARE(contentOf(out + QStringLiteral("/papers/2 report.txt")), "Hello, world!\nGoodbye, world!");
    QCOMPARE(contentOf(out + QStringLiteral("/papers/sub/deeper/inner.txt")).isEmpty(), false);
    QVERIFY(button(dialog, "openFolderButton")->isVisible());
    QVERIFY(!button(dialog, "cancelButton")->isVisible());
    button(dialog, "openFolderButton")->click();
    QCOMPARE(m_opener.opened, QList<QUrl>{QUrl::fromLocalFile(out)});
}

// Skip Protected Files in the password question skips the protected files after it without asking again.
void TestTextFilesDialog::skipProtectedFilesAsksOnce()
{
    PasswordDialog::setTestHook({});
    QTemporaryDir dir;
    for (const char* name : {"a.pdf", "c.pdf"})
        QVERIFY(QFile::copy(fixturePath("corpus/pdfium/encrypted.pdf"), dir.filePath(QLatin1String(name))));
    QVERIFY(QFile::copy(fixturePath("corpus/pdfium/hello_world.pdf"), dir.filePath(QStringLiteral("b.pdf"))));
    BatchSetup setup = setupWith();
    setup.workers = 1;
    TextFilesDialog dialog(setup, *m_settings, &m_opener);
    dialog.show();
    dialog.addSources({dir.path()});
    int questions = 0;
    // The user answers each question the run asks.
    QTimer user;
    user.setInterval(20);
    connect(&user, &QTimer::timeout, [&] {
        if (auto* question = qobject_cast<PasswordDialog*>(QApplication::activeModalWidget())) {
            ++questions;
            namedChild<QPushButton>(*question, "skipAllButton")->click();
        }
    });
    user.start();
    QVERIFY(convert(dialog));
    user.stop();
    QCOMPARE(questions, 1);
    QCOMPARE(namedChild<QLabel>(dialog, "summaryLabel")->text(),
             QStringLiteral("Converted: 1   Skipped: 2   Failed: 0"));
    QCOMPARE(contentOf(dir.filePath(QStringLiteral("b.txt"))), "Hello, world!\nGoodbye, world!");
}

// Cancel in the middle of a file ends the run; the text files written before stay whole and none is begun.
void TestTextFilesDialog::cancelStopsTheRunAndKeepsWholeFiles()
{
    QTemporaryDir dir;
    QVERIFY(QFile::copy(fixturePath("corpus/pdfium/hello_world.pdf"), dir.filePath(QStringLiteral("a.pdf"))));
    QVERIFY(QFile::copy(fixturePath("corpus/qpdf/page-no-content.pdf"), dir.filePath(QStringLiteral("stall.pdf"))));
    BatchSetup setup = setupWith(STAND_IN_WORKER);
    setup.workers = 1;
    TextFilesDialog dialog(setup, *m_settings, &m_opener);
    dialog.show();
    dialog.addSources({dir.path()});
    QSignalSpy finished(&dialog, &TextFilesDialog::runFinished);
    button(dialog, "convertButton")->click();
    QTRY_VERIFY_WITH_TIMEOUT(namedChild<QLabel>(dialog, "currentLabel")->text().contains(QLatin1String("stall.pdf")),
                             60000);
    QVERIFY(button(dialog, "cancelButton")->isVisible());
    QVERIFY(!button(dialog, "closeButton")->isVisible());
    button(dialog, "cancelButton")->click();
    QVERIFY(finished.wait(60000));
    QVERIFY(namedChild<QLabel>(dialog, "summaryLabel")->text().startsWith(QLatin1String("Conversion cancelled.\n")));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
             QStringList({QStringLiteral("a.pdf"), QStringLiteral("a.txt"), QStringLiteral("stall.pdf")}));
    QCOMPARE(contentOf(dir.filePath(QStringLiteral("a.txt"))), "Hello, world!\nGoodbye, world!");
}

QTEST_MAIN(TestTextFilesDialog)
#include "test_text_files_dialog.moc"
