// The page panel on a long manual: the time from a caret move to the page drawn beside the text, fresh and kept,
// and the window's peak memory while the caret walks through 200 pages, with the panel shown or without it.
//
//   page_panel_benchmark PROGRAM_FOLDER PDF time|walk-with|walk-without
//
// PROGRAM_FOLDER holds the built program (quillory, quillory-extract, libpdfium.so); the window is made in a
// temporary copy of it, whose settings choose the PDF library's engine and the panel. Prints one line of results.
#include "gui/common/AppContext.h"
#include "gui/common/MessageBox.h"
#include "gui/editor/TextEditor.h"
#include "gui/main/MainWindow.h"
#include "gui/page/PagePanel.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

namespace {

// The largest resident set of the process so far, in MiB.
double peakMiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024;
    return 0;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// Moves the caret to the line and waits until the panel shows its page; the milliseconds it took.
double showLine(TextEditor& editor, PagePanel& panel, int line, int page)
{
    QElapsedTimer clock;
    clock.start();
    editor.setCursorPosition(line, 0);
    while (panel.shownPage() != page || !panel.isShowingPage()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        if (clock.elapsed() > 30000)
            return -1;
    }
    return clock.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: page_panel_benchmark PROGRAM_FOLDER PDF time|walk-with|walk-without\n");
        return 2;
    }
    const QString programFolder = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
    const QString pdf = QString::fromLocal8Bit(argv[2]);
    const QByteArray mode = argv[3];
    const bool withPanel = mode != "walk-without";
    if (!QFileInfo(pdf).isFile()) {
        std::printf("skipped: %s is missing\n", qPrintable(pdf));
        return 0;
    }

    QTemporaryDir folder;
    QTemporaryDir userData;
    for (const char* name : {"quillory", "quillory-extract", "libpdfium.so", "libquillory-ocr.so", "Languages"})
        QFile::link(programFolder + QLatin1Char('/') + QLatin1String(name), folder.filePath(QLatin1String(name)));
    QFile settings(folder.filePath(QStringLiteral("settings.ini")));
    settings.open(QIODevice::WriteOnly);
    settings.write(QByteArray("[Settings]\r\nEngine=PDFium\r\nWidth=1200\r\nHeight=800\r\nShowPage=")
                   + (withPanel ? "1" : "0") + "\r\n");
    settings.close();
    MessageBox::setTestHook([](const MessageBox::Shown& box) {
        std::fprintf(stderr, "message: %s\n", qPrintable(box.text));
        return QMessageBox::Ok;
    });

    auto window = MainWindow::open(AppContext{ProgramFolder(folder.filePath(QStringLiteral("quillory"))),
                                              userData.path(),
                                              QStringLiteral("127.0.0.1:9"),
                                              nullptr,
                                              {}});
    if (!window)
        return 1;
    window->show();
    QSignalSpy finished(window.get(), &MainWindow::conversionFinished);
    window->convertFiles({pdf});
    if (!finished.wait(600000))
        return 1;
    auto* editor = window->findChild<TextEditor*>(QStringLiteral("editor"));
    auto* panel = window->findChild<PagePanel*>(QStringLiteral("pagePanel"));

    // The first line of every page, from the editor's own marks.
    std::map<int, int> firstLines;
    for (int line = 0; line < editor->lines(); ++line)
        if (const auto page = editor->pageMarks().pageOf(line))
            firstLines.emplace(page->page, line);
    const double beforeWalk = peakMiB();
    if (firstLines.empty()) {
        std::fprintf(stderr, "no page of the file has text\n");
        return 1;
    }

    if (mode == "time") {
        // Forty pages spread over the file, each new to the panel, then twenty of them again.
        std::vector<std::pair<int, int>> pages(firstLines.begin(), firstLines.end());
        std::vector<double> fresh, kept;
        const size_t step = std::max<size_t>(1, pages.size() / 40);
        std::vector<std::pair<int, int>> visited;
        for (size_t i = step / 2; i < pages.size() && visited.size() < 40; i += step) {
            fresh.push_back(showLine(*editor, *panel, pages[i].second, pages[i].first));
            visited.push_back(pages[i]);
        }
        for (size_t i = visited.size(); i-- > visited.size() - std::min<size_t>(20, visited.size());)
            kept.push_back(showLine(*editor, *panel, visited[i].second, visited[i].first));
        std::printf("caret to page drawn: median %.1f ms (max %.1f) over %zu pages; kept pages: median %.1f ms "
                    "(max %.1f) over %zu\n",
                    median(fresh), *std::max_element(fresh.begin(), fresh.end()), fresh.size(), median(kept),
                    *std::max_element(kept.begin(), kept.end()), kept.size());
        return 0;
    }

    // The caret walks through the first 200 pages, each shown before the next.
    int walked = 0;
    for (const auto& [page, line] : firstLines) {
        if (walked++ == 200)
            break;
        if (withPanel) {
            showLine(*editor, *panel, line, page);
        } else {
            editor->setCursorPosition(line, 0);
            QCoreApplication::processEvents();
        }
    }
    std::printf("peak resident set %s the panel: %.1f MiB (%.1f MiB before the walk through %d pages)\n",
                withPanel ? "with" : "without", peakMiB(), beforeWalk, std::min(walked, 200));
    return 0;
}
