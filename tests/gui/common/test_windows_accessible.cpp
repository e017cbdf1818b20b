#include "ProgramWindows.h"
#include "gui/common/MessageBox.h"
#include "gui/common/QuilloryApplication.h"
#include "gui/common/ReadableColours.h"
#include "i18n/Translation.h"
#include "support/RecordingUrlOpener.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

using ProgramWindows::Opening;

// The roles of what a user operates; each needs a name that a screen reader can say. Scroll bars are Qt's own part
// of a scrolling view and are told apart by their orientation.
bool isInteractive(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::Button:
    case QAccessible::ButtonDropDown:
    case QAccessible::ButtonMenu:
    case QAccessible::CheckBox:
    case QAccessible::ComboBox:
    case QAccessible::EditableText:
    case QAccessible::Link:
    case QAccessible::MenuItem:
    case QAccessible::PageTab:
    case QAccessible::ProgressBar:
    case QAccessible::RadioButton:
    case QAccessible::Slider:
    case QAccessible::SpinBox:
        return true;
    default:
        return false;
    }
}

QString describe(QAccessibleInterface* node)
{
    const QObject* object = node->object();
    return QStringLiteral("%1 %2 \"%3\" (role %4)")
        .arg(object ? QString::fromLatin1(object->metaObject()->className()) : QString(),
             object ? object->objectName() : QString(), node->text(QAccessible::Name))
        .arg(int(node->role()), 0, 16);
}

// Walks the tree below a node and notes every interactive element without a name and every picture without one;
// a picture that only decorates is not a picture to assistive technology. Every name is collected.
void walk(QAccessibleInterface* node, QStringList& problems, QStringList& names, int depth = 0)
{
    if (!node || depth > 40)
        return;
    const QString name = node->text(QAccessible::Name).trimmed();
    if (!name.isEmpty())
        names.append(name);
    if ((isInteractive(node->role()) || node->role() == QAccessible::Graphic) && name.isEmpty())
        problems.append(QStringLiteral("no name: ") + describe(node));
    for (int i = 0; i < node->childCount(); ++i)
        walk(node->child(i), problems, names, depth + 1);
}

// The English texts that the language file words differently, without their mnemonics: a name among them in a
// window of that language was not translated.
QSet<QString> untranslatedTexts(const QString& languageFile)
{
    QSet<QString> texts;
    QStringList lines;
    if (!readLanguageLines(languageFile, lines))
        return texts;
    static const QRegularExpression line(QStringLiteral("^\\{([^}]*)\\}(.*)$"));
    for (const QString& text : lines) {
        const QRegularExpressionMatch match = line.match(text);
        QString english = match.captured(1);
        QString wording = match.captured(2);
        english.remove(QLatin1Char('&'));
        wording.remove(QLatin1Char('&'));
        if (match.hasMatch() && !english.startsWith(QLatin1String("INFO:")) && english != wording)
            texts.insert(english);
    }
    return texts;
}

// A few palettes of the kind desktops offer for high contrast: light on dark, dark on light, and one whose buttons
// differ from the window's face.
QPalette highContrast(int which)
{
    const QColor white(Qt::white);
    const QColor black(Qt::black);
    const QColor yellow(0xff, 0xff, 0x00);
    const QColor cyan(0x00, 0xff, 0xff);
    QPalette palette;
    const auto set = [&palette](QPalette::ColorRole role, const QColor& colour) {
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            palette.setColor(group, role, colour);
    };
    const QColor face = which == 1 ? white : black;
    const QColor ink = which == 1 ? black : (which == 2 ? yellow : white);
    const QColor button = which == 2 ? white : face;
    const QColor buttonInk = which == 2 ? black : ink;
    for (QPalette::ColorRole role : {QPalette::Window, QPalette::Base, QPalette::AlternateBase, QPalette::ToolTipBase})
        set(role, face);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ToolTipText, QPalette::BrightText})
        set(role, ink);
    set(QPalette::Button, button);
    set(QPalette::ButtonText, buttonInk);
    set(QPalette::Highlight, which == 1 ? QColor(0x1a, 0x00, 0x9c) : cyan);
    set(QPalette::HighlightedText, which == 1 ? white : black);
    // Link colours of the kind such themes bring: too close to the face to be read as they are.
    set(QPalette::Link, which == 1 ? QColor(0x40, 0x80, 0xff) : QColor(0x00, 0x00, 0xc0));
    set(QPalette::LinkVisited, which == 1 ? QColor(0xa0, 0x60, 0xff) : QColor(0x60, 0x00, 0x80));
    return palette;
}

// The colour behind a widget: that of the nearest widget, itself included, that fills its background.
QColor backgroundOf(const QWidget* widget)
{
    const QWidget* filled = widget;
    while (filled && !filled->autoFillBackground() && !filled->isWindow())
        filled = filled->parentWidget();
    return filled->palette().color(filled->backgroundRole());
}

// The visible captions and texts of a window whose colour has less contrast with what lies behind it than text
// needs: labels (the program's own drawings of text), text fields and Qt's buttons.
QStringList unreadableTexts(const QWidget* window)
{
    QStringList unreadable;
    for (const QWidget* widget : window->findChildren<QWidget*>()) {
        if (!widget->isVisible() || !widget->isEnabled())
            continue;
        QColor ink;
        QColor paper;
        if (const auto* label = qobject_cast<const QLabel*>(widget)) {
            if (label->text().isEmpty())
                continue;
            ink = label->palette().color(label->foregroundRole());
            paper = backgroundOf(label);
        } else if (qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QPlainTextEdit*>(widget)) {
            ink = widget->palette().color(QPalette::Text);
            paper = widget->palette().color(QPalette::Base);
        } else if (qobject_cast<const QAbstractButton*>(widget)) {
            ink = widget->palette().color(QPalette::ButtonText);
            paper = widget->palette().color(QPalette::Button);
        } else {
            continue;
        }
        const double contrast = ReadableColours::contrast(ink, paper);
        if (contrast < ReadableColours::kTextContrast)
            unreadable << QStringLiteral("%1: %2 on %3 (%4)")
                              .arg(widget->objectName(), ink.name(), paper.name())
                              .arg(contrast, 0, 'f', 2);
    }
    return unreadable;
}

// The menu items of a menu whose mnemonic is missing, doubled or the same as another item's.
QStringList mnemonicProblems(const QMenu* menu)
{
    QStringList problems;
    QHash<QString, QString> taken;
    for (const QAction* action : menu->actions()) {
        if (action->isSeparator() || action->objectName().startsWith(QLatin1String("ocrLanguage_")))
            continue;
        QString text = action->text();
        text.replace(QLatin1String("&&"), QString());
        const qsizetype at = text.indexOf(QLatin1Char('&'));
        if (at < 0 || at + 1 >= text.size() || text.indexOf(QLatin1Char('&'), at + 1) >= 0) {
            problems << menu->title() + QStringLiteral(": \"") + action->text()
                    + QStringLiteral("\" has not one mnemonic");
            continue;
        }
        const QString key = text.mid(at + 1, 1).toUpper();
        if (taken.contains(key))
            problems << menu->title() + QStringLiteral(": \"") + action->text() + QStringLiteral("\" and \"")
                    + taken[key] + QStringLiteral("\" share ") + key;
        taken.insert(key, action->text());
    }
    return problems;
}

} // namespace

// What every window offers to users of the keyboard and of screen readers: names for what they operate, a focus
// they can see, Esc for dialogs, mnemonics in the menus, and texts they can read under a high-contrast palette.
class TestWindowsAccessible : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void everyControlHasAName_data();
    void everyControlHasAName();
    void theFocusShowsOnEveryControl_data();
    void theFocusShowsOnEveryControl();
    void escapeClosesEveryDialog_data();
    void escapeClosesEveryDialog();
    void textsStayReadableUnderHighContrast_data();
    void textsStayReadableUnderHighContrast();
    void everyMenuItemHasItsOwnMnemonic_data();
    void everyMenuItemHasItsOwnMnemonic();

private:
    QString executable() const { return m_programFolder.filePath(QStringLiteral("quillory")); }
    std::unique_ptr<QWidget> open(int window, const QString& languageFile);

    // A program folder with the shipped languages; it is its own data folder.
    QTemporaryDir m_programFolder;
    QTemporaryDir m_userData;
    RecordingUrlOpener m_opener;
};

void TestWindowsAccessible::initTestCase()
{
    QVERIFY(QFile::link(QStringLiteral(QUILLORY_EXECUTABLE), executable()));
    QVERIFY(QFile::link(QStringLiteral(PDFIUM_LIBRARY), m_programFolder.filePath(QStringLiteral("libpdfium.so"))));
    QVERIFY(QFile::link(QStringLiteral(LANGUAGES_DIR), m_programFolder.filePath(QStringLiteral("Languages"))));
    // Whatever a window would ask or report is answered at once.
    MessageBox::setTestHook([](const MessageBox::Shown&) { return QMessageBox::Cancel; });
    // A caret that does not blink is there whenever the window is looked at.
    QApplication::setCursorFlashTime(0);
}

void TestWindowsAccessible::cleanup()
{
    // Back to English for whatever runs next.
    loadLanguageFile(QStringLiteral("English.lang.txt"), ProgramFolder(executable()));
}

std::unique_ptr<QWidget> TestWindowsAccessible::open(int window, const QString& languageFile)
{
    const ProgramFolder programFolder(executable());
    loadLanguageFile(languageFile, programFolder);
    const Opening opening{programFolder, m_programFolder.path() + QLatin1Char('/'), m_userData.path(), languageFile,
                          &m_opener};
    return ProgramWindows::all()[size_t(window)].open(opening);
}

void TestWindowsAccessible::everyControlHasAName_data()
{
    QTest::addColumn<int>("window");
    QTest::addColumn<QString>("languageFile");
    const auto& windows = ProgramWindows::all();
    for (int i = 0; i < int(windows.size()); ++i) {
        for (const char* language : {"English.lang.txt", "German.lang.txt"})
            QTest::addRow("%s, %s", windows[size_t(i)].name, language) << i << QString::fromLatin1(language);
    }
}

// Walks the accessibility tree of the window and of its menus, as a screen reader sees them: every button, field,
// link, menu item and picture has a name, and in German no name is left in English.
void TestWindowsAccessible::everyControlHasAName()
{
    QFETCH(int, window);
    QFETCH(QString, languageFile);
    const std::unique_ptr<QWidget> shown = open(window, languageFile);
    shown->show();
    QVERIFY(QTest::qWaitForWindowExposed(shown.get()));

    QStringList problems;
    QStringList names;
    walk(QAccessible::queryAccessibleInterface(shown.get()), problems, names);
    for (QMenu* menu : shown->findChildren<QMenu*>())
        walk(QAccessible::queryAccessibleInterface(menu), problems, names);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("\n"))));
    QVERIFY(names.size() > 3);

    const QSet<QString> english = untranslatedTexts(languageFolder() + QLatin1Char('/') + languageFile);
    for (QString name : names) {
        name.remove(QLatin1Char('&'));
        QVERIFY2(!english.contains(name), qPrintable(QStringLiteral("not translated: ") + name));
    }
}

void TestWindowsAccessible::theFocusShowsOnEveryControl_data()
{
    QTest::addColumn<int>("window");
    const auto& windows = ProgramWindows::all();
    for (int i = 0; i < int(windows.size()); ++i)
        QTest::addRow("%s", windows[size_t(i)].name) << i;
}

// Tab walks through every control of the window and comes back to the first, as a keyboard user walks through it,
// and every control looks different while it has the keyboard's focus than after the focus has moved on.
void TestWindowsAccessible::theFocusShowsOnEveryControl()
{
    QFETCH(int, window);
    const std::unique_ptr<QWidget> shown = open(window, QStringLiteral("English.lang.txt"));
    shown->show();
    shown->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(shown.get()));

    QList<QWidget*> controls;
    for (QWidget* control : shown->findChildren<QWidget*>()) {
        // Of a group of radio buttons Tab reaches the checked one, and the arrow keys the others.
        const auto* radio = qobject_cast<QRadioButton*>(control);
        if (control->isVisible() && control->isEnabled() && (control->focusPolicy() & Qt::TabFocus)
            && !control->focusProxy() && !(radio && !radio->isChecked()))
            controls.append(control);
    }
    QVERIFY(!controls.isEmpty());
    // The walk starts with a Tab, as the user's does: a focus that came with the window shows only once the
    // keyboard has moved it.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : shown.get(), Qt::Key_Tab);

    QList<QWidget*> visited;
    QList<QImage> focusedLooks;
    while (QWidget* current = QApplication::focusWidget()) {
        if (visited.contains(current) || visited.size() > controls.size())
            break;
        visited.append(current);
        focusedLooks.append(current->grab().toImage());
        QTest::keyClick(current, Qt::Key_Tab);
    }
    QStringList problems;
    for (QWidget* control : controls) {
        if (!visited.contains(control))
            problems << QStringLiteral("Tab does not reach ") + control->objectName();
    }
    // Back at the first control: the others are compared now, and the first once the focus has gone on.
    const auto compare = [&](int i) {
        if (visited[i]->grab().toImage() == focusedLooks[i])
            problems << QStringLiteral("the focus does not show on ") + visited[i]->objectName() + QStringLiteral(" (")
                    + visited[i]->metaObject()->className() + QLatin1Char(')');
    };
    for (int i = 1; i < visited.size(); ++i)
        compare(i);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    compare(0);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("\n"))));
}

void TestWindowsAccessible::escapeClosesEveryDialog_data()
{
    QTest::addColumn<int>("window");
    const auto& windows = ProgramWindows::all();
    for (int i = 0; i < int(windows.size()); ++i) {
        if (windows[size_t(i)].isDialog)
            QTest::addRow("%s", windows[size_t(i)].name) << i;
    }
}

// Esc wherever the keyboard is in a dialog closes it.
void TestWindowsAccessible::escapeClosesEveryDialog()
{
    QFETCH(int, window);
    std::unique_ptr<QWidget> shown = open(window, QStringLiteral("English.lang.txt"));
    // Dialogs that free themselves when they close are watched rather than freed here.
    QPointer<QWidget> watched(shown.get());
    if (shown->testAttribute(Qt::WA_DeleteOnClose))
        shown.release();
    watched->show();
    QVERIFY(QTest::qWaitForWindowActive(watched));
    QWidget* focus = QApplication::focusWidget();
    QVERIFY(focus);
    QTest::keyClick(focus, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!watched || !watched->isVisible());
}

void TestWindowsAccessible::textsStayReadableUnderHighContrast_data()
{
    QTest::addColumn<int>("window");
    QTest::addColumn<int>("palette");
    const auto& windows = ProgramWindows::all();
    for (int i = 0; i < int(windows.size()); ++i) {
        // The about box is drawn in its own colours, light on black, whatever the desktop's.
        if (QByteArray(windows[size_t(i)].name) == "about box")
            continue;
        for (int palette = 0; palette < 3; ++palette)
            QTest::addRow("%s, palette %d", windows[size_t(i)].name, palette) << i << palette;
    }
}

void TestWindowsAccessible::textsStayReadableUnderHighContrast()
{
    QFETCH(int, window);
    QFETCH(int, palette);
    const QPalette before = QApplication::palette();
    QApplication::setPalette(highContrast(palette));
    const std::unique_ptr<QWidget> shown = open(window, QStringLiteral("English.lang.txt"));
    shown->show();
    QVERIFY(QTest::qWaitForWindowExposed(shown.get()));
    const QStringList unreadable = unreadableTexts(shown.get());
    QApplication::setPalette(before);
    QVERIFY2(unreadable.isEmpty(), qPrintable(unreadable.join(QStringLiteral("; "))));
}

void TestWindowsAccessible::everyMenuItemHasItsOwnMnemonic_data()
{
    QTest::addColumn<QString>("languageFile");
    QStringList languages{QStringLiteral("English.lang.txt")};
    languages += QDir(QStringLiteral(LANGUAGES_DIR)).entryList({QStringLiteral("*.lang.txt")}, QDir::Files);
    for (const QString& language : languages)
        QTest::addRow("%s", qPrintable(languageNameOf(language))) << language;
}

// Alt and a letter opens each menu, and a letter chooses each item, in every shipped language.
void TestWindowsAccessible::everyMenuItemHasItsOwnMnemonic()
{
    QFETCH(QString, languageFile);
    const std::unique_ptr<QWidget> shown = open(0, languageFile);
    QStringList problems;
    QMenu bar;
    bar.setTitle(QStringLiteral("menu bar"));
    bar.addActions(shown->findChild<QMenuBar*>()->actions());
    problems += mnemonicProblems(&bar);
    for (const QMenu* menu : shown->findChildren<QMenu*>())
        problems += mnemonicProblems(menu);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("\n"))));
}

int main(int argc, char** argv)
{
    QuilloryApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Quillory"));
    // The main window's update check keeps its per-user store under the test folders, not the user's own.
    QStandardPaths::setTestModeEnabled(true);
    TestWindowsAccessible test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_windows_accessible.moc"
