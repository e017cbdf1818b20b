#!/usr/bin/env python3
"""Word F1 of the text of R's manuals against their Info text, with words split at line ends joined and page
heads and footers left out.

R's manuals are built from one Texinfo source into PDF (Debian r-doc-pdf) and Info (r-doc-info), so the
Info text, without its node headers, menus, heading underlines and tag table, is the ground truth of the PDF's
words; the PDF's running heads and page numbers are not in it. Each manual is converted by both engines of
quillory-extract with --join-hyphens, with --join-hyphens and --no-headers-footers, and plain (for the
differences), by mutool and by pdftotext; tokens are what remains between white space after NFKC
normalisation, compared as multisets. Two tables: every token, and words (tokens that hold a letter). The goal
is judged on words, because the token score is dominated by table-of-contents dot leaders (written as ". . ."
by every PDFium-like extractor, and a quarter of a manual's tokens) that the Info text does not have at all.
Exits 0 with a message when the packages are absent.

usage: split_words.py [BUILD_DIR]      BUILD_DIR defaults to <repository>/build
"""
import collections
import gzip
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unicodedata

MANUALS = ["R-FAQ", "R-admin", "R-data", "R-exts", "R-intro", "R-ints", "R-lang"]
PDF_DIR = "/usr/share/R/doc/manual"
INFO_DIR = "/usr/share/info"


def info_text(name):
    """The manual's Info text without what Info adds for its reader."""
    main = os.path.join(INFO_DIR, name + ".info.gz")
    with gzip.open(main, "rt", encoding="utf-8") as f:
        text = f.read()
    if "\x1f\nIndirect:\n" in text:
        parts = sorted(p for p in os.listdir(INFO_DIR) if re.fullmatch(re.escape(name) + r"\.info-\d+\.gz", p))
        parts.sort(key=lambda p: int(p.rsplit("-", 1)[1].split(".")[0]))
        text = ""
        for part in parts:
            with gzip.open(os.path.join(INFO_DIR, part), "rt", encoding="utf-8") as f:
                text += f.read()
    kept = []
    for node in text.split("\x1f"):
        lines = node.split("\n")
        while lines and not lines[0].strip():
            lines.pop(0)
        if not lines:
            continue
        first = lines[0]
        if first.startswith(("Tag Table:", "End Tag Table", "Local Variables:", "Indirect:")):
            continue
        if first.startswith("File: "):
            lines = lines[1:]
        elif first.startswith("This is "):
            # The preamble up to the directory entry; the Top node repeats its copyright text.
            continue
        in_menu = False
        for line in lines:
            if line.startswith("* Menu:"):
                in_menu = True
                continue
            if in_menu:
                if line.startswith("* ") or line.startswith(" ") or not line.strip():
                    continue
                in_menu = False
            if re.fullmatch(r"[*=\-.]{3,}", line.strip()):
                continue
            kept.append(line)
    return "\n".join(kept)


def tokens(text):
    return collections.Counter(unicodedata.normalize("NFKC", text).split())


def letter_words(counts):
    """Only tokens that hold a letter: dot leaders, page numbers and footnote marks are layout, not words,
    and the Info text has no tables of contents or indexes to match them against."""
    return collections.Counter({t: n for t, n in counts.items() if any(c.isalpha() for c in t)})


def f1(truth, text):
    common = sum((truth & text).values())
    if not common:
        return 0.0
    precision = common / sum(text.values())
    recall = common / sum(truth.values())
    return 2 * precision * recall / (precision + recall)


# A running head of Texinfo's PDF: the chapter's or appendix's title on a line of its own, its page number after it
# (the PDF library's text) or on a line of its own (pdftotext's).
RUNNING_HEAD = re.compile(r"(Chapter|Appendix) [0-9A-Z]+: [^.]*?( [0-9]+)?")


def running_heads(text):
    return sum(1 for line in text.splitlines() if RUNNING_HEAD.fullmatch(line.strip()))


def run(command, output):
    result = subprocess.run(command, capture_output=True)
    if result.returncode != 0:
        raise RuntimeError(f"{' '.join(command)}: {result.stderr.decode(errors='replace')}")
    if output is None:
        return result.stdout.decode("utf-8", errors="replace")
    with open(output, encoding="utf-8-sig", errors="replace") as f:
        return f.read()


def main():
    missing = [p for p in [os.path.join(PDF_DIR, m + ".pdf") for m in MANUALS]
               + [os.path.join(INFO_DIR, m + ".info.gz") for m in MANUALS] if not os.path.exists(p)]
    if missing:
        print(f"split_words: skipped, {len(missing)} files of r-doc-pdf and r-doc-info are missing ({missing[0]})")
        return 0
    for tool in ("mutool", "pdftotext"):
        if not shutil.which(tool):
            print(f"split_words: skipped, {tool} is missing")
            return 0
    repo = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(repo, "build"))
    extract = os.path.join(build, "bin", "quillory-extract")
    if not os.path.exists(extract):
        print(f"split_words: {extract} is missing; build the tree first", file=sys.stderr)
        return 1

    columns = ["PDFium+heads", "Xpdf+heads", "PDFium+join", "Xpdf+join", "PDFium", "Xpdf", "mutool", "pdftotext"]
    tables = {"tokens": [], "words": []}
    heads_left = []
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, "out.txt")
        for manual in MANUALS:
            pdf = os.path.join(PDF_DIR, manual + ".pdf")
            truth = tokens(info_text(manual))
            texts = {
                "PDFium+heads": run([extract, "--engine", "pdfium", "--join-hyphens", "--no-headers-footers", pdf],
                                    None),
                "Xpdf+heads": run([extract, "--engine", "xpdf", "--join-hyphens", "--no-headers-footers", pdf], None),
                "PDFium+join": run([extract, "--engine", "pdfium", "--join-hyphens", pdf], None),
                "Xpdf+join": run([extract, "--engine", "xpdf", "--join-hyphens", pdf], None),
                "PDFium": run([extract, "--engine", "pdfium", pdf], None),
                "Xpdf": run([extract, "--engine", "xpdf", pdf], None),
                "mutool": run(["mutool", "draw", "-q", "-F", "txt", "-o", out, pdf], out),
                "pdftotext": run(["pdftotext", "-enc", "UTF-8", pdf, out], out),
            }
            heads_left.append((manual, {n: running_heads(texts[n]) for n in ("PDFium+heads", "Xpdf+heads",
                                                                               "PDFium", "Xpdf")}))
            counted = {name: tokens(text) for name, text in texts.items()}
            tables["tokens"].append((manual, {n: f1(truth, c) for n, c in counted.items()}))
            tables["words"].append(
                (manual, {n: f1(letter_words(truth), letter_words(c)) for n, c in counted.items()}))

    titles = {
        "tokens": "every whitespace-separated token (dot leaders and page numbers count)",
        "words": "words: tokens with at least one letter (the goal)",
    }
    joined_met = heads_met = True
    for kind in ("tokens", "words"):
        print(f"== F1 against R's Info manuals, {titles[kind]}")
        print(f"{'manual':9s} " + " ".join(f"{c:>12s}" for c in columns) + "  joined>=pdftotext  heads>joined,pdftotext")
        for manual, scores in tables[kind]:
            joined = min(scores["PDFium+join"], scores["Xpdf+join"]) >= scores["pdftotext"]
            heads = all(scores[f"{e}+heads"] > max(scores[f"{e}+join"], scores["pdftotext"]) for e in ("PDFium", "Xpdf"))
            if kind == "words":
                joined_met &= joined
                heads_met &= heads
            print(f"{manual:9s} " + " ".join(f"{scores[c]:12.4f}" for c in columns)
                  + f"  {'yes' if joined else 'NO':>17s}  {'yes' if heads else 'NO':>21s}")
    print("== Running heads (\"Chapter N: Title\" lines) left with --no-headers-footers, of those in the text")
    print(f"{'manual':9s} {'PDFium':>12s} {'Xpdf':>12s}")
    for manual, counts in heads_left:
        print(f"{manual:9s} " + " ".join(f"{counts[e + '+heads']:5d} of {counts[e]:4d}" for e in ("PDFium", "Xpdf")))
    print(f"goal (no running head left): {'met' if all(c['PDFium+heads'] + c['Xpdf+heads'] == 0 for _, c in heads_left) else 'NOT met'}")
    print(f"goal (both engines with joining at or above pdftotext in words on every manual): "
          f"{'met' if joined_met else 'NOT met'}")
    print(f"goal (both engines with heads and footers left out above the same engine without it and above pdftotext "
          f"in words on every manual): {'met' if heads_met else 'NOT met'}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
