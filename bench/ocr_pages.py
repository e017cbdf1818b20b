#!/usr/bin/env python3
"""OCR of a scanned document: the program's OCR beside ocrmypdf and beside Tesseract alone.

Pages 5-24 of R's "An Introduction to R" (Debian r-doc-pdf) are rendered at 300 dpi in gray with pdftoppm and
put back together as an image-only PDF with img2pdf, as a scanner would deliver them. Each contender reads that
file: quillory-extract with each engine, `ocrmypdf --force-ocr -j <cores> --sidecar`, and the tesseract command
on the page pictures (one process for all pages, with its own threads, then again with one thread). For each: wall time, peak memory (the
largest resident set of the command or of any process it waited for) and word F1 against the original PDF's text
layer (pdftotext of the same pages), both texts NFKC-normalised and compared as multisets. Word F1, the figure
the goal is about, takes the runs of letters, digits and underscores, case-folded, as the usual measure of OCR
does: punctuation that OCR reads as another mark, or joins to a word, then costs nothing. Token F1 is stricter
and takes all that lies between white space, so that every mark counts. Exits 0 with a message when the packages
are absent.

Then the same pages as scans of paper that lay the wrong way: in turn upright, turned 90, 180 and 270 degrees,
4 degrees askew one way and 3 degrees the other (netpbm's pnmflip and pnmrotate); the program beside
`ocrmypdf --rotate-pages --deskew`.

usage: ocr_pages.py [BUILD_DIR]      BUILD_DIR defaults to <repository>/build
"""
import collections
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unicodedata

from split_words import f1, tokens

PDF = "/usr/share/R/doc/manual/R-intro.pdf"
FIRST, LAST = 5, 24


def words(text):
    return collections.Counter(re.findall(r"\w+", unicodedata.normalize("NFKC", text).casefold()))


def timed(command, stdout=None, env=None):
    """Runs the command; returns its wall time in seconds and its peak resident set in MiB."""
    with tempfile.NamedTemporaryFile("r") as report:
        subprocess.run(["/usr/bin/time", "-f", "%e %M", "-o", report.name] + command, check=True,
                       stdout=stdout, stderr=subprocess.DEVNULL, env=env)
        seconds, kib = report.read().split()[-2:]
    return float(seconds), int(kib) / 1024


# How each page of the scan of wrongly laid pages is turned: netpbm's command and its arguments.
TURNS = [None, ["pnmflip", "-r90"], ["pnmflip", "-r180"], ["pnmflip", "-r270"],
         ["pnmrotate", "-background=white", "4"], ["pnmrotate", "-background=white", "-3"]]


def turned_scan(pages, folder):
    """An image-only PDF of the pages, turned by TURNS in turn."""
    out = []
    for i, page in enumerate(pages):
        turn = TURNS[i % len(TURNS)]
        if turn is None:
            out.append(page)
            continue
        name = os.path.join(folder, f"turned-{i:03d}.png")
        with open(name, "wb") as f:
            gray = subprocess.run(["pngtopnm", page], check=True, capture_output=True).stdout
            turned = subprocess.run(turn, input=gray, check=True, capture_output=True).stdout
            # 300 dpi, as the upright pages say: without it img2pdf takes 96 dpi and the page grows threefold.
            f.write(subprocess.run(["pnmtopng", "-size", "11811 11811 1"], input=turned, check=True,
                                   capture_output=True).stdout)
        out.append(name)
    scan = os.path.join(folder, "turned.pdf")
    subprocess.run(["img2pdf", "-o", scan] + out, check=True)
    return scan


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "build"))
    extract = os.path.join(build, "bin", "quillory-extract")
    needed = [PDF] + [shutil.which(tool) or tool
                      for tool in ("pdftoppm", "img2pdf", "ocrmypdf", "tesseract", "pnmflip", "pnmrotate")]
    missing = [path for path in needed if not os.path.exists(path)]
    if missing:
        print("== OCR: skipped, missing " + ", ".join(missing) + " (bench/packages.txt)")
        return
    cores = os.cpu_count() or 1
    with tempfile.TemporaryDirectory() as tmp:
        subprocess.run(["pdftoppm", "-r", "300", "-gray", "-png", "-f", str(FIRST), "-l", str(LAST), PDF,
                        os.path.join(tmp, "page")], check=True)
        pages = sorted(os.path.join(tmp, name) for name in os.listdir(tmp) if name.endswith(".png"))
        scan = os.path.join(tmp, "scan.pdf")
        subprocess.run(["img2pdf", "-o", scan] + pages, check=True)
        truth = subprocess.run(["pdftotext", "-enc", "UTF-8", "-f", str(FIRST), "-l", str(LAST), PDF, "-"],
                               check=True, capture_output=True, text=True).stdout
        # The scan has no text layer at all: without OCR nothing comes out.
        alone = subprocess.run([extract, "--ocr", "off", scan], capture_output=True, text=True).stdout
        print(f"== OCR of {len(pages)} scanned pages (R-intro pages {FIRST}-{LAST}, 300 dpi gray), {cores} cores; "
              f"without OCR: {sum(words(alone).values())} words", flush=True)

        def report(name, seconds, mib, text):
            # ocrmypdf runs first, so that every later line compares with it as soon as it is measured.
            reference.setdefault("seconds", seconds)
            print(f"{name:18s} {seconds:7.1f} s  {seconds / reference['seconds']:5.2f} x ocrmypdf  {mib:7.1f} MiB "
                  f"peak  word F1 {f1(words(text), words(truth)):.4f}  token F1 {f1(tokens(text), tokens(truth)):.4f}",
                  flush=True)

        reference = {}
        out = os.path.join(tmp, "out.txt")
        for name, command in (
            ("ocrmypdf", ["ocrmypdf", "-q", "--force-ocr", "-j", str(cores), "--sidecar", out, scan,
                          os.path.join(tmp, "ocrmypdf.pdf")]),
            ("quillory pdfium", [extract, "--engine", "pdfium", "--output", out, scan]),
            ("quillory xpdf", [extract, "--engine", "xpdf", "--output", out, scan]),
        ):
            seconds, mib = timed(command)
            with open(out, encoding="utf-8-sig", errors="replace") as f:
                report(name, seconds, mib, f.read())
        listing = os.path.join(tmp, "pages.txt")
        with open(listing, "w") as f:
            f.write("\n".join(pages) + "\n")
        # Tesseract's own threads (OpenMP, all cores) first, then one thread: the cost of a page on one core.
        for name, threads in (("tesseract alone", None), ("tesseract 1 thread", "1")):
            env = dict(os.environ, OMP_THREAD_LIMIT=threads) if threads else None
            with open(out, "w") as f:
                seconds, mib = timed(["tesseract", listing, "-", "-l", "eng"], stdout=f, env=env)
            with open(out, encoding="utf-8", errors="replace") as f:
                report(name, seconds, mib, f.read())
        print("goals: quillory at most 0.6 x ocrmypdf's time, word F1 at least 0.97")

        scan = turned_scan(pages, tmp)
        print(f"== OCR of the same pages laid the wrong way: upright, turned 90, 180, 270, askew 4 and -3 degrees",
              flush=True)
        reference.clear()
        for name, command in (
            ("ocrmypdf", ["ocrmypdf", "-q", "--force-ocr", "--rotate-pages", "--deskew", "-j", str(cores),
                          "--sidecar", out, scan, os.path.join(tmp, "ocrmypdf.pdf")]),
            ("quillory pdfium", [extract, "--engine", "pdfium", "--output", out, scan]),
            ("quillory xpdf", [extract, "--engine", "xpdf", "--output", out, scan]),
        ):
            seconds, mib = timed(command)
            with open(out, encoding="utf-8-sig", errors="replace") as f:
                report(name, seconds, mib, f.read())
        print("goals: quillory at most 0.6 x ocrmypdf's time, word F1 at least ocrmypdf's")


main()
