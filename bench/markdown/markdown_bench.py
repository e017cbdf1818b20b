#!/usr/bin/env python3
"""Markdown of made documents and of R's manuals, scored against their known structure beside pdf2md.

The made documents (made_documents.py: each source typeset by pandoc with pdflatex, WeasyPrint, Chromium and
LibreOffice tagged and untagged, whichever are installed) and R's manuals (r-doc-pdf, against the h1-h4 headings
of the same manuals in r-doc-html) are read by

  quillory-extract --markdown --engine pdfium      (plain text, marked "text", while the build has no --markdown)
  quillory-extract --markdown --engine xpdf
  finder: the table finder alone on the words and rules of each page (its tables only, scored on cells)
  pdf2md (@opendocsg/pdf2md 0.1.32 on pdfjs-dist 3.11.174, installed with npm into the cache; skipped without
  npm, node or the network)

and each output is scored by ../shared/tools/structure_score.py: headings, levels, items, depth, cells, words
(its docstring says what each is). One table: maker x tool x measure, each figure the mean over the maker's
documents ("-" where the documents have nothing of that kind).

Goals, every maker and both engines: headings and levels >= 0.95, items >= 0.95, depth >= 0.9, cells >= 0.95,
words >= 0.98, ahead of pdf2md on every measure; R's manuals: headings and levels >= 0.95.

The documents, truths, outputs and pdf2md live in CACHE (QUILLORY_MARKDOWN_BENCH, /tmp/quillory-markdown-bench by
default); documents already made are kept. Skips cleanly without structure_score.py (../shared absent).

usage: markdown_bench.py [BUILD_DIR]      BUILD_DIR defaults to <repository>/build
"""
import glob
import html
import json
import os
import re
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
REPOSITORY = os.path.dirname(os.path.dirname(HERE))
SCORE = os.path.join(REPOSITORY, "..", "shared", "tools", "structure_score.py")
CACHE = os.environ.get("QUILLORY_MARKDOWN_BENCH", "/tmp/quillory-markdown-bench")
MANUALS = "/usr/share/R/doc/manual"
MEASURES = ("headings", "levels", "items", "depth", "cells", "words")
PDF2MD_PACKAGES = ["@opendocsg/pdf2md@0.1.32", "pdfjs-dist@3.11.174"]
PDF2MD_RUN = """const fs = require('fs');
const pdf2md = require('@opendocsg/pdf2md');
pdf2md(new Uint8Array(fs.readFileSync(process.argv[2]))).then(
  (text) => { process.stdout.write(text); process.exit(0); },
  (error) => { console.error(String(error)); process.exit(1); });
"""

sys.path.insert(0, HERE)
import made_documents  # noqa: E402


def manual_truths(folder):
    """(name, "r-manuals", pdf, truth) of each R manual with both its PDF and its HTML."""
    os.makedirs(folder, exist_ok=True)
    found = []
    for page in sorted(glob.glob(os.path.join(MANUALS, "*.html"))):
        pdf = page[:-5] + ".pdf"
        if not os.path.exists(pdf):
            continue
        text = open(page, encoding="utf-8", errors="replace").read()
        headings = []
        for level, attributes, inner in re.findall(r"<h([1-4])([^>]*)>(.*?)</h\1>", text, re.S):
            if "settitle" in attributes:  # the title again, above the top heading
                continue
            words = " ".join(html.unescape(re.sub(r"<[^>]+>", "", inner)).split())
            if words:
                headings.append([int(level), words])
        name = os.path.basename(page)[:-5]
        truth = os.path.join(folder, name + ".truth.json")
        with open(truth, "w") as f:
            json.dump({"headings": headings, "items": [], "tables": []}, f, indent=1)
        found.append((name, "r-manuals", pdf, truth))
    return found


def markdown_option(extract):
    usage = subprocess.run([extract, "--help"], capture_output=True, text=True)
    return "--markdown" in usage.stdout + usage.stderr


def pdf2md_folder():
    folder = os.path.join(CACHE, "pdf2md")
    if os.path.exists(os.path.join(folder, "node_modules", "@opendocsg", "pdf2md")):
        return folder
    if not shutil.which("npm") or not shutil.which("node"):
        print("(pdf2md skipped: npm or node is missing)")
        return None
    os.makedirs(folder, exist_ok=True)
    result = subprocess.run(["npm", "install", "--no-audit", "--no-fund", "--silent", "--prefix", folder]
                            + PDF2MD_PACKAGES, capture_output=True, text=True, timeout=600)
    if result.returncode != 0:
        print("(pdf2md skipped: npm could not install it)")
        return None
    return folder


def tools(build):
    extract = os.path.join(build, "bin", "quillory-extract")
    found = {}
    if os.path.exists(extract):
        markdown = markdown_option(extract)
        if not markdown:
            print("(quillory-extract has no --markdown yet: its plain text is scored, marked \"text\")")
        for engine in ("pdfium", "xpdf"):
            name = engine if markdown else engine + " text"
            found[name] = [extract, "--engine", engine, "--ocr", "off"] + (["--markdown"] if markdown else [])
    else:
        print(f"(quillory-extract skipped: {extract} is missing)")
    finder = os.path.join(build, "bench", "table_finder_tables")
    if os.path.exists(finder):
        found["finder"] = [finder, os.path.join(build, "bin", "libpdfium.so")]
    folder = pdf2md_folder()
    if folder:
        script = os.path.join(folder, "run.js")
        with open(script, "w") as f:
            f.write(PDF2MD_RUN)
        found["pdf2md"] = ["node", script]
    return found


def score(truth, markdown):
    result = subprocess.run([sys.executable, SCORE, truth, markdown], capture_output=True, text=True)
    values = result.stdout.split()
    if result.returncode != 0 or len(values) != len(MEASURES):
        return {}
    return {m: float(v) for m, v in zip(MEASURES, values) if v != "-"}


def convert(command, pdf, target):
    try:
        result = subprocess.run(command + [pdf], capture_output=True, timeout=900,
                                cwd=os.path.dirname(command[-1]) if command[0] == "node" else None)
        text = result.stdout
    except subprocess.TimeoutExpired:
        text = b""
    with open(target, "wb") as f:
        f.write(text)


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(REPOSITORY, "build"))
    print("== Markdown of made documents and R's manuals against their structure (mean per maker)")
    if not os.path.exists(SCORE):
        print(f"skipped: {os.path.normpath(SCORE)} is absent")
        return
    documents = made_documents.make(os.path.join(CACHE, "made"))
    documents += manual_truths(os.path.join(CACHE, "r-manuals"))
    commands = tools(build)
    outputs = os.path.join(CACHE, "outputs")
    os.makedirs(outputs, exist_ok=True)
    scores = {}  # (maker, tool) -> measure -> [values]
    for name, maker, pdf, truth in documents:
        for tool, command in commands.items():
            if tool == "finder" and maker == "r-manuals":
                continue
            target = os.path.join(outputs, f"{name}-{maker}.{tool.replace(' ', '-')}.md")
            convert(command, pdf, target)
            for measure, value in score(truth, target).items():
                if tool == "finder" and measure != "cells":
                    continue
                scores.setdefault((maker, tool), {}).setdefault(measure, []).append(value)
    makers = []
    for _, maker, _, _ in documents:
        if maker not in makers:
            makers.append(maker)
    print(f"{'maker':22s} {'tool':12s} " + " ".join(f"{m:>8s}" for m in MEASURES) + "   documents")
    for maker in makers:
        count = sum(1 for d in documents if d[1] == maker)
        for tool in commands:
            measures = scores.get((maker, tool), {})
            cells = [f"{sum(v) / len(v):8.3f}" if v else f"{'-':>8s}"
                     for v in (measures.get(m) for m in MEASURES)]
            print(f"{maker:22s} {tool:12s} " + " ".join(cells) + f"   {count}")
    print(f"(outputs in {outputs})")


if __name__ == "__main__":
    main()
