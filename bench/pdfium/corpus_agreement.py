#!/usr/bin/env python3
"""Text quality of the stand-in libpdfium.so over the shared PDF corpus.

Runs pdfium_text_dump (built from tests/pdfium) on every PDF listed in the MANIFEST*.tsv files of
/work/shared/corpus and prints, per file, the load result next to the real PDFium's, the word agreement with the real PDFium's text
(f1 and line-count ratio from tools/agree.py) and, for right-to-left files, the share of known
words (tools/rtl_words.py; needs hunspell-ar, myspell-fa and hunspell-he) beside the real PDFium's and
pdftotext's and against the goal in RTL.tsv. A summary follows, with the mean share over the right-to-left
files against the means of the goals, of PDFium and of pdftotext. Exits 0 with a message when the corpus is absent.

usage: corpus_agreement.py [BUILD_DIR]      BUILD_DIR defaults to <repository>/build
"""
import csv
import json
import os
import statistics
import subprocess
import sys
import tempfile

SHARED = os.environ.get("QUILLORY_SHARED", "/work/shared")
CORPUS = os.path.join(SHARED, "corpus")
TOOLS = os.path.join(SHARED, "tools")
# Files whose text runs right to left are judged by known words; the real PDFium is no oracle there.
RTL_FEATURES = {"rtl", "right-to-left"}
# A right-to-left file meets its goal within half a hundredth of it, as in tests/corpus/corpus_regression.py.
SHARE_SLACK = 0.005


def main():
    if not os.path.isfile(os.path.join(CORPUS, "MANIFEST.tsv")):
        print(f"corpus_agreement: {CORPUS} is absent; nothing to measure")
        return 0
    repo = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(repo, "build"))
    library = os.path.join(build, "bin", "libpdfium.so")
    dump = os.path.join(build, "tests", "pdfium", "pdfium_text_dump")
    for path in (library, dump):
        if not os.path.exists(path):
            print(f"corpus_agreement: {path} is missing; build the tree first", file=sys.stderr)
            return 1

    # MANIFEST.tsv and the further MANIFEST-*.tsv lists beside it share their columns.
    manifest = []
    extra = sorted(n for n in os.listdir(CORPUS) if n.startswith("MANIFEST-") and n.endswith(".tsv"))
    for name in ["MANIFEST.tsv"] + extra:
        with open(os.path.join(CORPUS, name), encoding="utf-8") as f:
            manifest += list(csv.DictReader(f, delimiter="\t"))
    with open(os.path.join(CORPUS, "RTL.tsv"), encoding="utf-8") as f:
        rtl_goals = {row["file"]: row for row in csv.DictReader(f, delimiter="\t")}
    have_dicts = all(os.path.exists(f"/usr/share/hunspell/{d}.dic") for d in ("ar", "fa_IR", "he_IL"))

    ltr_f1, ltr_lines, error_mismatch, rtl_rows, misses = [], [], [], [], []
    print(f"{'file':58} {'load':>9} {'f1':>7} {'lines':>6}  note")
    with tempfile.TemporaryDirectory() as tmp:
        out_path = os.path.join(tmp, "out.txt")
        for row in manifest:
            name = row["file"]
            pdf = os.path.join(CORPUS, name)
            oracle_path = pdf[:-4] + ".pdfium.json"
            with open(oracle_path, encoding="utf-8") as f:
                oracle = json.load(f)
            run = subprocess.run([dump, library, pdf], capture_output=True, timeout=600)
            ours_error = 0
            if run.returncode == 2:
                ours_error = int(run.stderr.split()[-1])
            elif run.returncode != 0:
                ours_error = -1
            theirs_error = oracle.get("error", 0)
            load = f"{ours_error}/{theirs_error}"
            if ours_error != theirs_error:
                error_mismatch.append((name, ours_error, theirs_error))
            if ours_error or theirs_error:
                print(f"{name:58} {load:>9}")
                continue
            with open(out_path, "wb") as f:
                f.write(run.stdout)
            f1, lines, nonchars = subprocess.run(
                [sys.executable, os.path.join(TOOLS, "agree.py"), oracle_path, out_path],
                capture_output=True, text=True, check=True).stdout.split()
            note = ""
            features = set(row["features"].split(","))
            if name in rtl_goals:
                goal = float(rtl_goals[name]["goal_share"])
                if have_dicts:
                    share, tokens = subprocess.run(
                        [sys.executable, os.path.join(TOOLS, "rtl_words.py"), rtl_goals[name]["dictionary"],
                         out_path], capture_output=True, text=True, check=True).stdout.split()
                    pdfium, pdftotext = float(rtl_goals[name]["share_pdfium"]), float(rtl_goals[name]["share_pdftotext"])
                    rtl_rows.append((name, float(share), goal, pdfium, pdftotext))
                    note = (f"rtl share {share} (PDFium {pdfium:.3f}, pdftotext {pdftotext:.3f}, goal {goal:.3f}, "
                            f"{tokens} tokens)")
                    if float(share) + SHARE_SLACK < goal:
                        misses.append(name)
                else:
                    note = "rtl: dictionaries missing"
            elif features & RTL_FEATURES:
                note = "rtl (too few words for a share)"
            elif oracle.get("text", "").strip():
                ltr_f1.append((float(f1), name))
                # agree.py divides by at least one line break, so only texts with several lines
                # give a meaningful line ratio.
                if oracle["text"].count("\n") >= 2:
                    ltr_lines.append(float(lines))
                if float(f1) < 0.97:
                    misses.append(name)
            else:
                note = "no text in PDFium"
            if int(nonchars):
                note += f" {nonchars} noncharacters"
            print(f"{name:58} {load:>9} {f1:>7} {lines:>6}  {note}")

    print()
    if ltr_f1:
        scores = sorted(s for s, _ in ltr_f1)
        print(f"left-to-right files with text: {len(scores)}; f1 min {scores[0]:.4f} "
              f"median {statistics.median(scores):.4f}; lines ratio (texts of 3+ lines) min {min(ltr_lines):.3f} "
              f"median {statistics.median(ltr_lines):.3f} max {max(ltr_lines):.3f}")
        print(f"  below 0.97: {', '.join(n for s, n in sorted(ltr_f1) if s < 0.97) or 'none'}")
    for name, share, goal, pdfium, pdftotext in rtl_rows:
        print(f"right-to-left {name}: share {share:.3f}, PDFium {pdfium:.3f}, pdftotext {pdftotext:.3f}, "
              f"goal {goal:.3f} {'met' if share + SHARE_SLACK >= goal else 'MISSED'}")
    if rtl_rows:
        means = [statistics.mean(row[i] for row in rtl_rows) for i in range(1, 5)]
        print(f"right-to-left files: {len(rtl_rows)}; mean share {means[0]:.3f}, goals {means[1]:.3f}, "
              f"PDFium {means[2]:.3f}, pdftotext {means[3]:.3f}")
    print(f"load results differing from PDFium: "
          f"{', '.join(f'{n} ({a} vs {b})' for n, a, b in error_mismatch) or 'none'}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
