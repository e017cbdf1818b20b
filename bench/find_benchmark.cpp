// Finding a common word in a large text: the search of the whole text, the marking of the matches around the
// current one, what the user waits for when typing the word into the find bar, and Replace All with its
// Undo. The text is a file given as the first argument, or else the text of R's reference manual (2,415
// pages, some 4.4 MB) as pdftotext gives it.

#include "gui/editor/EditorSearch.h"
#include "gui/editor/FindBar.h"
#include "gui/editor/TextEditor.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

QString g_text;

// The editor and the bar in a window on screen, as in the main window.
struct Window
{
    Window()
    {
        auto* column = new QVBoxLayout(&window);
        editor = new TextEditor(&window);
        editor->configure();
        bar = new FindBar(editor, &window);
        column->addWidget(editor, 1);
        column->addWidget(bar);
        window.resize(684, 441);
        editor->appendText(g_text);
        window.show();
        bar->openFind();
        QApplication::processEvents();
    }

    QLineEdit* field() const { return bar->findChild<QLineEdit*>(QStringLiteral("findField")); }

    QWidget window;
    TextEditor* editor;
    FindBar* bar;
};

void searchWholeText(benchmark::State& state, const QString& pattern, SearchOptions options)
{
    Window window;
    EditorSearch search(window.editor);
    search.setQuery(pattern, options);
    for (auto _ : state) {
        search.run();
        benchmark::DoNotOptimize(search.count());
    }
    state.counters["matches"] = search.count();
}

void markAroundTheCurrentMatch(benchmark::State& state)
{
    Window window;
    EditorSearch search(window.editor);
    search.setQuery(QStringLiteral("the"), {});
    search.run();
    for (auto _ : state)
        search.highlight(search.count() / 2);
    state.counters["matches"] = search.count();
}

// Typing the last letter of the word: one search, the selection of the first match and the marking.
void typeTheWord(benchmark::State& state)
{
    Window window;
    for (auto _ : state) {
        state.PauseTiming();
        window.field()->setText(QStringLiteral("th"));
        state.ResumeTiming();
        window.field()->setText(QStringLiteral("the"));
        QApplication::processEvents();
    }
    state.counters["matches"] = window.bar->search().count();
}

// Replace All and its Undo, each measured on its own.
void replaceAllAndUndo(benchmark::State& state, bool measureUndo)
{
    Window window;
    window.bar->openReplace();
    window.field()->setText(QStringLiteral("the"));
    window.bar->findChild<QLineEdit*>(QStringLiteral("replaceField"))->setText(QStringLiteral("THE"));
    const int matches = window.bar->search().count();
    for (auto _ : state) {
        if (measureUndo)
            state.PauseTiming();
        window.bar->replaceAll();
        QApplication::processEvents();
        if (measureUndo)
            state.ResumeTiming();
        else
            state.PauseTiming();
        window.editor->undo();
        QApplication::processEvents();
        if (!measureUndo)
            state.ResumeTiming();
    }
    state.counters["matches"] = matches;
}

BENCHMARK_CAPTURE(searchWholeText, word, QStringLiteral("the"), SearchOptions{})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(searchWholeText, wholeWordMatchCase, QStringLiteral("the"), SearchOptions{true, true, false})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(searchWholeText, expression, QStringLiteral("\\b[A-Z][a-z]+\\("), SearchOptions{true, false, true})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(markAroundTheCurrentMatch)->Unit(benchmark::kMillisecond);
BENCHMARK(typeTheWord)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(replaceAllAndUndo, replaceAll, false)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(replaceAllAndUndo, undo, true)->Unit(benchmark::kMillisecond)->Iterations(3);

bool loadText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    g_text = QString::fromUtf8(file.readAll());
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    QTemporaryDir folder;
    QString path = argc > 1 ? QString::fromLocal8Bit(argv[1]) : folder.filePath(QStringLiteral("refman.txt"));
    if (argc <= 1)
        QProcess::execute(QStringLiteral("pdftotext"),
                          {QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                           QStringLiteral("/usr/share/R/doc/manual/refman.pdf"), path});
    if (!loadText(path)) {
        std::fprintf(stderr, "skipped: no text in %s\n", qPrintable(path));
        return 0;
    }
    std::fprintf(stderr, "%lld characters\n", static_cast<long long>(g_text.size()));
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
