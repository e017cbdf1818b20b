#!/usr/bin/env python3
"""The PDFium engine over every file of the shared PDF corpus, against the real PDFium.

For each PDF listed in MANIFEST.tsv or a further MANIFEST-*.tsv: quillory-extract --engine pdfium --ocr off; a file the real PDFium refuses must fail with the message
of the same error code, every other file must convert. Left-to-right text must agree with the real
PDFium's (tools/agree.py: word F1 >= 0.97, line ratio within 0.85-1.2 when the text has several lines);
right-to-left text must reach the share of known words in RTL.tsv (tools/rtl_words.py), less 0.005. Files listed in
known_shortfalls.tsv may miss a goal for the reason given there; anything else that misses one fails.
Prints the table per file, each right-to-left file's share beside the real PDFium's and pdftotext's, and the
mean share over the right-to-left files against the mean of their goals. Exits 77 (skipped) when the corpus
is not beside the repository.

The error messages come from quillory-extract, as a user sees them; the text measured is the engine's own,
pages joined by CR CR as in the real PDFium's record (pdfium_text_dump), because a saved file turns every
break into the text's one line-break style and would count page breaks as lines.

usage: corpus_regression.py QUILLORY_EXTRACT PDFIUM_TEXT_DUMP [SHARED_DIR]
"""
import csv
import json
import os
import subprocess
import sys
import tempfile

MESSAGES = {
    2: "File not found or can't be opened.",
    3: "File is not a PDF document or is corrupted.",
    4: "Password required oder invalid password.",
    5: "Security schema is not support.",
    6: "Page does not exist or data error.",
}
RTL_FEATURES = {"rtl", "right-to-left"}
# A right-to-left file meets its goal within half a hundredth of it: on a few hundred tokens that is a word or
# two that one more or one fewer split of a reference's fragments moves either way.
SHARE_SLACK = 0.005


def line_breaks(text):
    """Line breaks counted alike on both sides: CR LF, a lone CR and a lone LF are one break each."""
    return text.count("\r\n") + text.replace("\r\n", "").count("\r") + text.replace("\r\n", "").count("\n")


def load_tsv(path):
    with open(path, encoding="utf-8") as f:
        return list(csv.DictReader(f, delimiter="\t"))


def manifest_rows(corpus):
    """The rows of MANIFEST.tsv and of the further MANIFEST-*.tsv lists beside it (same columns)."""
    names = sorted(n for n in os.listdir(corpus) if n.startswith("MANIFEST-") and n.endswith(".tsv"))
    rows = []
    for name in ["MANIFEST.tsv"] + names:
        rows += load_tsv(os.path.join(corpus, name))
    return rows


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    extract, dump = sys.argv[1], sys.argv[2]
    library = os.path.join(os.path.dirname(os.path.abspath(extract)), "libpdfium.so")
    shared = sys.argv[3] if len(sys.argv) > 3 else os.path.join(here, "..", "..", "..", "shared")
    corpus, tools = os.path.join(shared, "corpus"), os.path.join(shared, "tools")
    if not os.path.isfile(os.path.join(corpus, "MANIFEST.tsv")):
        print(f"skipped: no corpus at {corpus}")
        return 77
    known = {row["file"]: row for row in load_tsv(os.path.join(here, "known_shortfalls.tsv"))}
    rtl_goals = {row["file"]: row for row in load_tsv(os.path.join(corpus, "RTL.tsv"))}
    failures, rows, shares = [], [], []
    with tempfile.TemporaryDirectory() as tmp:
        for entry in manifest_rows(corpus):
            name = entry["file"]
            pdf = os.path.join(corpus, name)
            oracle_path = pdf[:-4] + ".pdfium.json"
            oracle = json.load(open(oracle_path, encoding="utf-8"))
            out = os.path.join(tmp, "out.txt")
            # The real PDFium's record has no OCR, so pages without text stay empty here too.
            run = subprocess.run([extract, "--engine", "pdfium", "--ocr", "off", pdf], capture_output=True,
                                 timeout=120)
            run.stderr = run.stderr.decode("utf-8", "replace")
            if run.returncode == 0:
                with open(out, "wb") as f:
                    f.write(subprocess.run([dump, library, pdf], capture_output=True, timeout=120).stdout)
            message = run.stderr.strip().removeprefix("quillory-extract: ")
            verdict, figures = "ok", ""
            if "error" in oracle:
                expected = MESSAGES.get(oracle["error"], "Unknown error.")
                figures = f"error {oracle['error']}"
                if run.returncode != 1 or message != expected:
                    verdict = f"expected '{expected}', got status {run.returncode} '{message}'"
            elif run.returncode != 0:
                verdict = f"failed: {message}"
            elif name in rtl_goals:
                goal = float(rtl_goals[name]["goal_share"])
                share = float(subprocess.run([sys.executable, os.path.join(tools, "rtl_words.py"),
                                              rtl_goals[name]["dictionary"], out],
                                             capture_output=True, text=True, check=True).stdout.split()[0])
                goals = rtl_goals[name]
                shares.append((share, goal, float(goals["share_pdfium"]), float(goals["share_pdftotext"])))
                figures = (f"rtl share {share:.3f} (PDFium {float(goals['share_pdfium']):.3f}, "
                           f"pdftotext {float(goals['share_pdftotext']):.3f}, goal {goal:.3f})")
                if share + SHARE_SLACK + 1e-9 < goal:
                    verdict = "below the share of known words"
            elif oracle.get("text", "").strip() and not RTL_FEATURES & set(entry["features"].split(",")):
                f1, _, nonchars = subprocess.run(
                    [sys.executable, os.path.join(tools, "agree.py"), oracle_path, out],
                    capture_output=True, text=True, check=True).stdout.split()
                # agree.py reads our text with universal newlines, which turns the CR CR between pages into
                # two lines the record does not have; the breaks are counted here the same way on both sides.
                ours = open(out, encoding="utf-8", errors="replace", newline="").read()
                f1, lines = float(f1), line_breaks(ours) / max(1, line_breaks(oracle["text"]))
                figures = f"f1 {f1:.3f} lines {lines:.2f}"
                several = line_breaks(oracle["text"]) >= 3
                if f1 < 0.97:
                    verdict = "word agreement below 0.97"
                elif several and not 0.85 <= lines <= 1.2:
                    verdict = "line ratio outside 0.85-1.2"
                elif int(nonchars):
                    verdict = "noncharacters in the text"
            if verdict != "ok" and name in known:
                verdict = f"known: {known[name]['reason']}"
            elif verdict != "ok":
                failures.append(name)
            rows.append((name, figures, verdict))
    width, figures_width = max(len(r[0]) for r in rows), max(len(r[1]) for r in rows)
    for name, figures, verdict in rows:
        print(f"{name:{width}s}  {figures:{figures_width}s}  {verdict}")
    if shares:
        def mean(i):
            return sum(s[i] for s in shares) / len(shares)
        print(f"\nright-to-left files: {len(shares)}, mean share {mean(0):.3f} against the goals' {mean(1):.3f} "
              f"(PDFium {mean(2):.3f}, pdftotext {mean(3):.3f})")
    unused = sorted(set(known) - {r[0] for r in rows if r[2].startswith("known:")})
    print(f"\n{len(rows)} files, {len(failures)} failing, "
          f"{sum(r[2].startswith('known:') for r in rows)} known shortfalls")
    for name in unused:
        print(f"note: {name} now meets its goals; take it off known_shortfalls.tsv")
    for name in failures:
        print(f"FAILED: {name}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
