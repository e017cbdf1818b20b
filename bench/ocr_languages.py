#!/usr/bin/env python3
"""OCR in the page's own language: "--ocr-lang auto" beside English alone and beside the right language by hand.

For each installed language of the shipped interface, a few pages of a real PDF with a text layer (the corpus's
German, Arabic and Persian books, TeX Live's documentation in French, Spanish and Turkish, Italian and Portuguese
manual pages typeset with groff, R's manual in English) are drawn at 300 dpi in gray with pdftoppm and put into a
PDF without text with img2pdf, as a scanner would deliver them; the text layer (pdftotext of the same pages) is
the reference. Then a document whose pages alternate between German and Arabic, two languages and two scripts.
Each scan is read by quillory-extract with the PDFium engine in the three ways, the runs alternating (auto, eng,
by hand, auto, ...) so that the load of a shared machine falls on all alike; the time is the median per page. The
word F1 (runs of letters and digits, case-folded, as multisets) is given for both engines. The goals: auto within
0.01 of the right language by hand on every scan, with both engines; per page at most 1.15 x the time of English
alone on English, at most 1.5 x that of the language by hand on the others. The load average is printed beside.
Exits 0 with a message when the packages or the sources are absent.

usage: ocr_languages.py [BUILD_DIR] [RUNS]      BUILD_DIR defaults to <repository>/build, RUNS to 3
"""
import collections
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
import unicodedata

from split_words import f1

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CORPUS = os.path.join(os.path.dirname(ROOT), "shared", "corpus")
TEXDOC = "/usr/share/texlive/texmf-dist/doc/latex"
MAN = "/usr/share/man"

# Language, the source (a PDF, or a manual page that groff typesets), its pages.
SOURCES = [
    ("eng", "/usr/share/R/doc/manual/R-intro.pdf", [10, 11]),
    ("deu", os.path.join(CORPUS, "sample-files/GeoTopo-komprimiert.pdf"), [10, 11, 12]),
    ("fra", os.path.join(TEXDOC, "lshort-french/lshort-fr.pdf"), [20, 21]),
    ("spa", os.path.join(TEXDOC, "lshort-spanish/lshort-a4.pdf"), [20, 21]),
    ("ita", os.path.join(MAN, "it/man1/vim.1.gz"), [1, 2]),
    ("por", os.path.join(MAN, "pt/man1/dpkg-buildpackage.1.gz"), [1, 2]),
    ("tur", os.path.join(TEXDOC, "lshort-turkish/lshort-tr.pdf"), [20, 21]),
    ("ara", os.path.join(CORPUS, "debian/arabic-book.pdf"), [2, 3]),
    ("fas", os.path.join(CORPUS, "debian/persian-bib-userguide.pdf"), [2, 3]),
]


def words(text):
    """Runs of letters, digits and marks, case-folded, as OCR is usually judged (as ocr_pages.py does)."""
    return collections.Counter(re.findall(r"\w+", unicodedata.normalize("NFKC", text).casefold()))


def source_pdf(source, folder):
    """The source as a PDF: a manual page typeset by groff and Ghostscript."""
    if not source.endswith(".gz"):
        return source
    pdf = os.path.join(folder, os.path.basename(source) + ".pdf")
    roff = subprocess.run(["zcat", source], check=True, capture_output=True).stdout
    ps = subprocess.run(["groff", "-man", "-Tps", "-Kutf8"], input=roff, check=True, capture_output=True).stdout
    subprocess.run(["ps2pdf", "-", pdf], input=ps, check=True)
    return pdf


def scan_of(pdf, pages, folder, name):
    """Pictures of the pages in a PDF without text, and the text layer of each page."""
    pictures, truths = [], []
    for page in pages:
        stem = os.path.join(folder, f"{name}-{page}")
        subprocess.run(["pdftoppm", "-r", "300", "-gray", "-png", "-singlefile", "-f", str(page), "-l", str(page),
                        pdf, stem], check=True)
        pictures.append(stem + ".png")
        truths.append(subprocess.run(["pdftotext", "-enc", "UTF-8", "-f", str(page), "-l", str(page), pdf, "-"],
                                     check=True, capture_output=True, text=True).stdout)
    scan = os.path.join(folder, name + ".pdf")
    subprocess.run(["img2pdf", "-o", scan] + pictures, check=True)
    return scan, "\n".join(truths)


def read(extract, scan, language, engine="pdfium"):
    start = time.monotonic()
    text = subprocess.run([extract, "--engine", engine, "--ocr-lang", language, scan], check=True,
                          capture_output=True, text=True).stdout
    return time.monotonic() - start, text


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build"))
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 3
    extract = os.path.join(build, "bin", "quillory-extract")
    tools = [shutil.which(tool) for tool in ("pdftoppm", "img2pdf", "groff", "ps2pdf", "pdftotext")]
    if None in tools or not os.path.exists(extract):
        print("== OCR languages: skipped, missing pdftoppm, img2pdf, groff, ps2pdf or the build (bench/packages.txt)")
        return
    with tempfile.TemporaryDirectory() as tmp:
        scans = []
        for language, source, pages in SOURCES:
            if not os.path.exists(source):
                print(f"-- {language}: skipped, {source} is missing")
                continue
            scan, truth = scan_of(source_pdf(source, tmp), pages, tmp, language)
            scans.append((language, language, scan, truth, len(pages)))
        by_name = {s[0]: s for s in scans}
        if "deu" in by_name and "ara" in by_name:
            # Alternating pages: German, Arabic, German, Arabic.
            deu, ara = SOURCES[1], SOURCES[7]
            pictures = []
            for i in range(2):
                for language, source, pages in (deu, ara):
                    pictures.append(os.path.join(tmp, f"{language}-{pages[i]}.png"))
            mixed = os.path.join(tmp, "mixed.pdf")
            subprocess.run(["img2pdf", "-o", mixed] + pictures, check=True)
            truth = "\n".join(subprocess.run(["pdftotext", "-enc", "UTF-8", "-f", str(pages[i]), "-l", str(pages[i]),
                                              source, "-"], check=True, capture_output=True, text=True).stdout
                              for i in range(2) for language, source, pages in (deu, ara))
            scans.append(("deu+ara", "deu+ara", mixed, truth, 4))
        print(f"== OCR in the page's language: seconds per page (median of {runs} alternating runs, PDFium engine) "
              f"and word F1 against the text layer; load average {os.getloadavg()[0]:.1f} at the start", flush=True)
        print(f"{'scan':8s} {'pages':>5s} {'auto s':>7s} {'eng s':>7s} {'hand s':>7s} {'auto/eng':>8s} "
              f"{'auto/hand':>9s}   F1 pdfium auto / eng / hand   F1 xpdf auto / hand")
        for name, hand, scan, truth, pages in scans:
            seconds = {"auto": [], "eng": [], hand: []}
            texts = {}
            for _ in range(runs):
                for language in seconds:
                    elapsed, texts[language] = read(extract, scan, language)
                    seconds[language].append(elapsed / pages)
            median = {language: statistics.median(values) for language, values in seconds.items()}
            score = {language: f1(words(text), words(truth)) for language, text in texts.items()}
            xpdf = {language: f1(words(read(extract, scan, language, "xpdf")[1]), words(truth))
                    for language in ("auto", hand)}
            print(f"{name:8s} {pages:5d} {median['auto']:7.2f} {median['eng']:7.2f} {median[hand]:7.2f} "
                  f"{median['auto'] / median['eng']:8.2f} {median['auto'] / median[hand]:9.2f}   "
                  f"{score['auto']:.3f} / {score['eng']:.3f} / {score[hand]:.3f}          "
                  f"{xpdf['auto']:.3f} / {xpdf[hand]:.3f}", flush=True)
        print(f"load average {os.getloadavg()[0]:.1f} at the end; goals: auto F1 within 0.01 of by hand, auto time "
              "at most 1.15 x eng on eng, 1.5 x by hand on the others")


if __name__ == "__main__":
    main()
