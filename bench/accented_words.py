#!/usr/bin/env python3
"""Letters with a combining mark that stand apart from their word, in the TeX Live documentation of Cyrillic,
other European and Greek languages (Debian texlive-lang-cyrillic, texlive-lang-european, texlive-lang-greek).

TeX draws an accent as a glyph of its own over the letter, and where Unicode has no precomposed letter (a
stressed Cyrillic vowel) the text keeps the letter and its combining mark. A reader that sets a space before such
a letter cuts its word in two: "жи-тт я́" for "жи-ття́". A split is a space, inside a line, between a token
ending in a letter and one starting with a letter that bears a combining mark (after canonical decomposition),
where the two joined make a word of three letters or more that the other reader's text has whole and never has
as these two tokens. Each reader is judged against the other: ours (quillory-extract with the PDFium engine)
against pdftotext's text, pdftotext against ours. Tables of single accented letters and true word gaps, which
both readers keep apart, so count for neither. The goal is ours at most pdftotext's count in every file. Exits 0
with a message when the packages are absent.

usage: accented_words.py [BUILD_DIR]      BUILD_DIR defaults to <repository>/build
"""
import os
import subprocess
import sys
import tempfile
import unicodedata

PACKAGES = ["texlive-lang-cyrillic", "texlive-lang-european", "texlive-lang-greek"]


def package_pdfs(package):
    listing = subprocess.run(["dpkg", "-L", package], capture_output=True, text=True)
    if listing.returncode != 0:
        return None
    return sorted(p for p in listing.stdout.split("\n") if p.endswith(".pdf") and os.path.isfile(p))


def core(token):
    """The token without the punctuation around it, in composed form."""
    start, end = 0, len(token)
    while start < end and not unicodedata.category(token[start]).startswith(("L", "N")):
        start += 1
    while end > start and not unicodedata.category(token[end - 1])[0] in "LNM":
        end -= 1
    return unicodedata.normalize("NFC", token[start:end])


def bears_mark(token):
    decomposed = unicodedata.normalize("NFD", token)
    return len(decomposed) > 1 and decomposed[0].isalpha() and unicodedata.category(decomposed[1]) == "Mn"


def letters(word):
    return sum(c.isalpha() for c in unicodedata.normalize("NFD", word))


class Words:
    """The words of a text, and its pairs of tokens side by side on a line."""

    def __init__(self, text):
        self.words, self.pairs = set(), set()
        for line in text.split("\n"):
            tokens = [core(t) for t in line.split()]
            self.words.update(tokens)
            self.pairs.update(zip(tokens, tokens[1:]))


def splits(text, other):
    count = 0
    for line in text.split("\n"):
        tokens = line.split()
        for left, right in zip(tokens, tokens[1:]):
            if left[-1].isalpha() and bears_mark(right):
                joined = core(left + right)
                count += (joined in other.words and letters(joined) >= 3
                          and (core(left), core(right)) not in other.pairs)
    return count


def read(path):
    try:
        with open(path, encoding="utf-8", errors="replace") as f:
            return f.read().replace("\r", "")
    except OSError:
        return ""


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "build")
    extract = os.path.join(build, "bin", "quillory-extract")
    pdfs = []
    for package in PACKAGES:
        found = package_pdfs(package)
        if found is None:
            print(f"skipped: Debian package {package} is not installed")
            return 0
        pdfs += found
    print(f"== Letters with a combining mark set apart from their word, {len(pdfs)} TeX Live documentation PDFs")
    print("   (splits whose joined word the other reader has whole; goal: ours at most pdftotext's, per file)")
    print("  ours pdftotext   file")
    with tempfile.TemporaryDirectory() as tmp:
        inputs = []
        for number, pdf in enumerate(pdfs):
            # Several packages hold files of one name; each gets a folder of its own.
            folder = os.path.join(tmp, "in", str(number))
            os.makedirs(folder)
            os.symlink(pdf, os.path.join(folder, os.path.basename(pdf)))
            # A text file goes to the path its PDF was given by, below the output folder.
            inputs.append(os.path.join("in", str(number), os.path.basename(pdf)))
        subprocess.run([os.path.abspath(extract), "--engine", "pdfium", "--ocr", "off", "--keep-going",
                        "--output-dir", "ours"] + inputs, cwd=tmp, capture_output=True)
        ours_total = theirs_total = worse = 0
        for number, pdf in enumerate(pdfs):
            base = os.path.splitext(os.path.basename(pdf))[0]
            poppler = os.path.join(tmp, "p.txt")
            subprocess.run(["pdftotext", "-enc", "UTF-8", pdf, poppler], capture_output=True)
            theirs = read(poppler)
            ours = read(os.path.join(tmp, "ours", "in", str(number), base + ".txt"))
            ours_count = splits(ours, Words(theirs))
            theirs_count = splits(theirs, Words(ours))
            ours_total += ours_count
            theirs_total += theirs_count
            worse += ours_count > theirs_count
            if ours_count or theirs_count:
                mark = "  MORE" if ours_count > theirs_count else ""
                print(f"{ours_count:6d} {theirs_count:9d}   {os.path.relpath(pdf, '/usr/share/doc')}{mark}")
        print(f"{ours_total:6d} {theirs_total:9d}   all files (ours, pdftotext); files where ours has more: {worse}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
