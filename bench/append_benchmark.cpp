// Appending the texts of many files must cost about what one assignment of their joined text costs: the
// text already in the editor is never copied again. Both sinks are measured, the window's editor and the
// in-memory document.

#include "core/TextDocument.h"
#include "gui/editor/TextEditor.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

constexpr int kFiles = 1000;

// The text of one file: 200 lines of some 60 characters with CR LF breaks, as a PDF page gives them.
QString fileText(int file)
{
    QString text;
    for (int line = 0; line < 200; ++line) {
        if (line)
            text += QStringLiteral("\r\n");
        text += QStringLiteral("File %1, line %2: the quick brown fox jumps over the lazy dog.").arg(file).arg(line);
    }
    return text;
}

const QStringList& files()
{
    static const QStringList texts = [] {
        QStringList list;
        for (int i = 0; i < kFiles; ++i)
            list.append(fileText(i));
        return list;
    }();
    return texts;
}

const QString& joined()
{
    static const QString text = files().join(QStringLiteral("\r\r"));
    return text;
}

template <typename Sink> void appendEachFile(benchmark::State& state)
{
    for (auto _ : state) {
        Sink sink;
        for (const QString& text : files())
            sink.appendText(text);
        benchmark::DoNotOptimize(&sink);
    }
}

template <typename Sink> void assignOnce(benchmark::State& state)
{
    for (auto _ : state) {
        Sink sink;
        sink.appendText(joined());
        benchmark::DoNotOptimize(&sink);
    }
}

BENCHMARK_TEMPLATE(appendEachFile, TextEditor)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK_TEMPLATE(assignOnce, TextEditor)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK_TEMPLATE(appendEachFile, TextDocument)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK_TEMPLATE(assignOnce, TextDocument)->Unit(benchmark::kMillisecond)->Repetitions(5);

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
