#!/usr/bin/env python3
"""TeX's copyright sign and other letters drawn inside a large circle, in the TeX Live documentation of the
languages the benchmarks install (texlive-lang-*): in the files where pdftotext's text holds a circle (U+20DD,
U+25CB, U+25EF), the circles left in pdftotext's text, the Xpdf engine's and the PDFium engine's, and the signs
each gives (©, ®, ℗), and the same for the made file of the tests (tests/fixtures/made/enclosed-letters.pdf, two
copyright signs, a registered sign and two circles that enclose nothing). The goal is both engines with no circle
left where the PDF library finds a letter in it.

usage: enclosed_signs.py [BUILD_DIR]      BUILD_DIR defaults to <repository>/build"""
import os
import subprocess
import sys

here = os.path.dirname(os.path.abspath(__file__))
build = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "build")
extract = os.path.join(build, "bin", "quillory-extract")
PACKAGES = ["texlive-lang-cyrillic", "texlive-lang-european", "texlive-lang-greek", "texlive-lang-french",
            "texlive-lang-german", "texlive-lang-spanish", "texlive-lang-arabic"]
CIRCLES = "\u20dd\u25cb\u25ef"
SIGNS = "\u00a9\u00ae\u2117"


def text_of(command):
    try:
        return subprocess.run(command, capture_output=True, timeout=600).stdout.decode("utf-8", "replace")
    except subprocess.TimeoutExpired:
        return ""


def counts(text):
    return sum(text.count(c) for c in CIRCLES), sum(text.count(c) for c in SIGNS)


def main():
    pdfs = [os.path.join(here, "..", "tests", "fixtures", "made", "enclosed-letters.pdf")]
    for package in PACKAGES:
        listing = subprocess.run(["dpkg", "-L", package], capture_output=True, text=True)
        pdfs += sorted(p for p in listing.stdout.split("\n") if p.endswith(".pdf") and os.path.isfile(p))
    print("== Letters in circles (TeX's copyright sign) in TeX Live's documentation: circles left / signs")
    print(f"{'file':52s} {'pdftotext':>10s} {'xpdf engine':>12s} {'pdfium engine':>14s}")
    found = 0
    for pdf in pdfs:
        tool = text_of(["pdftotext", "-enc", "UTF-8", pdf, "-"])
        if not any(c in tool for c in CIRCLES):
            continue
        found += 1
        figures = [counts(tool)]
        for engine in ("xpdf", "pdfium"):
            figures.append(counts(text_of([extract, "--engine", engine, "--ocr", "off", pdf])))
        cells = " ".join(f"{f'{c} / {s}':>{w}s}" for (c, s), w in zip(figures, (10, 12, 14)))
        name = os.path.relpath(pdf, "/usr/share/doc") if pdf.startswith("/usr/") else os.path.basename(pdf)
        print(f"{name:52s} {cells}")
    if found < 2:
        print("no TeX Live file with a circle in pdftotext's text (are the texlive-lang-* packages installed?)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
