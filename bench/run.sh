#!/bin/sh
# Runs the benchmarks and reports the medians as ratios.
#   bench/run.sh BUILD_DIR [PDF]
# PDF defaults to R's reference manual (Debian r-doc-pdf, 2,415 pages).
set -eu
build=${1:-build}
pdf=${2:-/usr/share/R/doc/manual/refman.pdf}
runs=${RUNS:-5}
lib="$build/bin/libpdfium.so"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

if [ ! -f "$pdf" ]; then
    echo "skipped: $pdf is missing (Debian package r-doc-pdf)"
    exit 0
fi

echo "== Extraction of $pdf, $runs runs each, medians"
hyperfine --style basic --runs "$runs" --warmup 1 --export-json "$tmp/extract.json" \
    -n engine "$build/bench/bench_extract_file $lib $pdf -q" \
    -n mutool "mutool draw -q -F txt -o $tmp/mutool.txt $pdf" \
    -n pdftotext "pdftotext -enc UTF-8 $pdf $tmp/pdftotext.txt" >/dev/null
python3 - "$tmp/extract.json" <<'PY'
import json, sys
results = {r["command"]: r for r in json.load(open(sys.argv[1]))["results"]}
engine = results["engine"]["median"]
for name in ("engine", "mutool", "pdftotext"):
    median = results[name]["median"]
    print(f"{name:10s} {median:7.3f} s   engine / {name}: {engine / median:5.2f}")
PY

echo "== quillory-extract (worker processes, one per core) against mutool, side by side, $runs runs each, medians"
echo "   (goals: refman.pdf at most 0.7 x mutool; R's eight manuals as one batch at most 0.6 x mutool's sum)"
manuals=$(dirname "$pdf")
batch=""
for m in R-FAQ R-admin R-data R-exts R-intro R-ints R-lang refman; do
    [ -f "$manuals/$m.pdf" ] && batch="$batch $manuals/$m.pdf"
done
hyperfine --style basic --runs "$runs" --warmup 1 --export-json "$tmp/workers.json" \
    -n extract "$build/bin/quillory-extract --output $tmp/w.txt $pdf" \
    -n mutool "mutool draw -q -F txt -o $tmp/mutool.txt $pdf" \
    -n extract-batch "$build/bin/quillory-extract --output $tmp/wb.txt $batch" \
    -n mutool-each "for f in $batch; do mutool draw -q -F txt -o $tmp/m.txt \$f; done" >/dev/null
python3 - "$tmp/workers.json" <<'PY'
import json, sys
m = {r["command"]: r["median"] for r in json.load(open(sys.argv[1]))["results"]}
print(f"one file   {m['extract']:7.3f} s, mutool {m['mutool']:7.3f} s: {m['extract'] / m['mutool']:5.2f} x")
print(f"batch      {m['extract-batch']:7.3f} s, mutool {m['mutool-each']:7.3f} s: "
      f"{m['extract-batch'] / m['mutool-each']:5.2f} x")
PY

echo "== Xpdf engine against pdftotext alone, $runs runs each, medians (goal: at most 1.05)"
# The engine's tool folder is empty, so it finds pdftotext on PATH, as the plain command does. The two
# commands alternate run by run, so that a change in the machine's load falls on both alike.
mkdir -p "$tmp/xpdf" "$tmp/data"
pdftotext -enc UTF-8 "$pdf" "$tmp/data/alone.txt" # warm-up
for round in $(seq "$runs"); do
    hyperfine -N --style none --runs 1 --export-json "$tmp/xpdf-$round.json" \
        -n engine "$build/bench/bench_xpdf_file $tmp/xpdf $tmp/data/ $pdf -q" \
        -n pdftotext "pdftotext -enc UTF-8 $pdf $tmp/data/alone.txt" >/dev/null
done
python3 - "$tmp"/xpdf-*.json <<'PY'
import json, statistics, sys
times = {"engine": ([], []), "pdftotext": ([], [])}
for path in sys.argv[1:]:
    for r in json.load(open(path))["results"]:
        times[r["command"]][0].append(r["times"][0])
        times[r["command"]][1].append(r["user"] + r["system"])
wall = {name: statistics.median(t[0]) for name, t in times.items()}
cpu = {name: statistics.median(t[1]) for name, t in times.items()}
for name in ("engine", "pdftotext"):
    print(f"{name:10s} {wall[name]:7.3f} s wall  {cpu[name]:7.3f} s CPU")
print(f"engine / pdftotext: {wall['engine'] / wall['pdftotext']:5.3f} wall, "
      f"{cpu['engine'] / cpu['pdftotext']:5.3f} CPU")
PY

echo "== quillory-extract --engine xpdf (OCR on, its default: pictures of text looked for) against pdftotext alone,"
echo "   alternating, $runs runs each, medians (goal: at most 1.05); load average $(cut -d' ' -f1 /proc/loadavg)"
for round in $(seq "$runs"); do
    hyperfine -N --style none --runs 1 --export-json "$tmp/xpdf-ocr-$round.json" \
        -n engine "$build/bin/quillory-extract --engine xpdf --output $tmp/data/xpdf.txt $pdf" \
        -n pdftotext "pdftotext -enc UTF-8 $pdf $tmp/data/alone.txt" >/dev/null
done
python3 - "$tmp"/xpdf-ocr-*.json <<'PY'
import json, statistics, sys
times = {"engine": [], "pdftotext": []}
for path in sys.argv[1:]:
    for r in json.load(open(path))["results"]:
        times[r["command"]].append(r["times"][0])
wall = {name: statistics.median(t) for name, t in times.items()}
print(f"engine {wall['engine']:7.3f} s, pdftotext {wall['pdftotext']:7.3f} s: {wall['engine'] / wall['pdftotext']:5.3f} x")
PY

echo
"$(dirname "$0")/core_idle.py" "$build"

echo "== Peak memory (max resident set; goal for the program: at most 3 x the text + 100 MB)"
extract="$build/bin/quillory-extract"
"$extract" --output "$tmp/text.txt" "$pdf"
text_kib=$(( $(stat -c %s "$tmp/text.txt") / 1024 ))
for cmd in "$extract --engine pdfium $pdf" "$extract --engine xpdf $pdf" \
           "mutool draw -q -F txt -o $tmp/m.txt $pdf" "pdftotext -enc UTF-8 $pdf $tmp/p.txt"; do
    /usr/bin/time -f "%M" -o "$tmp/rss" sh -c "$cmd" >/dev/null 2>&1
    rss=$(cat "$tmp/rss")
    echo "$rss KiB  $cmd"
done
echo "text: $text_kib KiB; limit: $(( 3 * text_kib + 102400 )) KiB"

corpus=$(cd "$(dirname "$0")/.." && pwd)/../shared/corpus
if [ -d "$corpus" ]; then
    files=$(find "$corpus" -name '*.pdf' | sort | tr '\n' ' ')
    count=$(echo "$files" | wc -w)
    echo "== The whole corpus ($count files, one process per file as a script would), $runs runs, medians"
    hyperfine --style basic --runs "$runs" --warmup 1 --export-json "$tmp/corpus.json" -i \
        -n pdfium "for f in $files; do $extract --engine pdfium --ocr off \$f >/dev/null 2>&1; done" \
        -n mutool "for f in $files; do mutool draw -q -F txt -o $tmp/m.txt \$f >/dev/null 2>&1; done" \
        -n xpdf "for f in $files; do $extract --engine xpdf --ocr off \$f >/dev/null 2>&1; done" \
        -n pdftotext "for f in $files; do pdftotext -enc UTF-8 \$f $tmp/p.txt >/dev/null 2>&1; done" >/dev/null
    python3 - "$tmp/corpus.json" <<'PY'
import json, sys
m = {r["command"]: r["median"] for r in json.load(open(sys.argv[1]))["results"]}
print(f"PDFium engine {m['pdfium']:7.3f} s, mutool    {m['mutool']:7.3f} s: {m['pdfium'] / m['mutool']:5.2f} x")
print(f"Xpdf engine   {m['xpdf']:7.3f} s, pdftotext {m['pdftotext']:7.3f} s: {m['xpdf'] / m['pdftotext']:5.2f} x")
PY
else
    echo "== The whole corpus: skipped, $corpus is absent"
fi

echo "== Appending 1,000 file texts against one assignment of the joined text"
QT_QPA_PLATFORM=offscreen "$build/bench/bench_append" --benchmark_report_aggregates_only=true \
    --benchmark_format=json > "$tmp/append.json"
python3 - "$tmp/append.json" <<'PY'
import json, sys
medians = {b["run_name"].split("/")[0]: b["real_time"] for b in json.load(open(sys.argv[1]))["benchmarks"]
           if b.get("aggregate_name") == "median"}
for sink in ("TextEditor", "TextDocument"):
    each = medians[f"appendEachFile<{sink}>"]
    once = medians[f"assignOnce<{sink}>"]
    print(f"{sink:12s} 1,000 appends {each:8.1f} ms, one assignment {once:8.1f} ms, ratio {each / once:5.2f}")
PY

echo "== Find bar over the text of $pdf (pdftotext)"
# The text pdftotext wrote in the first part.
QT_QPA_PLATFORM=offscreen "$build/bench/bench_find" "$tmp/pdftotext.txt" --benchmark_format=console

echo "== Page panel on $pdf (goals: caret to page drawn under 150 ms at the median, a kept page under 20 ms;"
echo "   walking 200 pages with the panel at most 150 MB above the window without it)"
QT_QPA_PLATFORM=offscreen "$build/bench/page_panel_benchmark" "$build/bin" "$pdf" time 2>/dev/null
for mode in walk-without walk-with; do
    QT_QPA_PLATFORM=offscreen "$build/bench/page_panel_benchmark" "$build/bin" "$pdf" "$mode" 2>/dev/null
done

echo
"$(dirname "$0")/split_words.py" "$build"

echo
"$(dirname "$0")/reading_order/similarity.py" "$build"

echo
"$(dirname "$0")/code_pages.py" "$build"

echo
"$(dirname "$0")/ocr_pages.py" "$build"

echo
"$(dirname "$0")/ocr_languages.py" "$build"

echo
"$(dirname "$0")/ocr_cancel.py" "$build"

echo
"$(dirname "$0")/text_files.py" "$build"

echo
"$(dirname "$0")/accented_words.py" "$build"

echo
"$(dirname "$0")/rtl_words.py" "$build"

echo
"$(dirname "$0")/enclosed_signs.py" "$build"

echo
"$(dirname "$0")/markdown/markdown_bench.py" "$build"
