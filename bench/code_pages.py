#!/usr/bin/env python3
"""Cyrillic that fonts of an 8-bit code page give as Latin-1 ("Áëàãîäàðíîñòè" for "Благодарности").

1. Russian documents whose text every reader gives as Latin-1: the documentation PDFs of Debian's
   texlive-lang-cyrillic where pdftotext and mutool give many Latin-1 letters and next to no Cyrillic, and two made
   here from the Russian text of TeX Live's own guide (texlive-ru.pdf), set in a Type 3 font whose glyph names are
   Latin-1's while its codes are those of Windows-1251 or KOI8-R. For each, the share of its words that the Russian
   dictionary (hunspell-ru) knows, for pdftotext, mutool and both engines (goal: at least 0.60 for both engines).
2. Files that must not change: the documentation PDFs of texlive-lang-european, -french, -german and -spanish and,
   when it is there, ../shared/corpus. Every file whose pages the program reads in a code page is listed with the
   first word it changes, for both engines' text (the PDF library's pages and pdftotext's); the goal is none but
   files that were misread before.

usage: bench/code_pages.py BUILD"""
import os
import re
import subprocess
import sys
import tempfile

build = sys.argv[1] if len(sys.argv) > 1 else "build"
extract = os.path.join(build, "bin", "quillory-extract")
library = os.path.join(build, "bin", "libpdfium.so")
check = os.path.join(build, "bench", "code_page_check")
here = os.path.dirname(os.path.abspath(__file__))
corpus = os.path.normpath(os.path.join(here, "..", "..", "shared", "corpus"))


def package_pdfs(package):
    listing = subprocess.run(["dpkg", "-L", package], capture_output=True, text=True).stdout.split("\n")
    return sorted(f for f in listing if f.endswith(".pdf") and os.path.isfile(f))


def run_text(command):
    try:
        result = subprocess.run(command, capture_output=True, timeout=600)
    except subprocess.TimeoutExpired:
        return ""
    return result.stdout.decode("utf-8", "replace")


def pdftotext(pdf):
    return run_text(["pdftotext", "-enc", "UTF-8", pdf, "-"])


def mutool(pdf):
    return run_text(["mutool", "draw", "-q", "-F", "txt", "-o", "-", pdf])


def engine(name):
    return lambda pdf: run_text([extract, "--engine", name, "--ocr", "off", pdf])


def latin1_letters(text):
    return sum(1 for c in text if 0xC0 <= ord(c) <= 0xFF)


def cyrillic_letters(text):
    return sum(1 for c in text if 0x400 <= ord(c) <= 0x4FF)


def words_of(text):
    return re.findall(r"[^\W\d_]{2,}", text)


def dictionary_share(words):
    """The share of the words that hunspell's Russian dictionary knows."""
    if not words:
        return 0.0
    unique = sorted(set(words))
    known = set(subprocess.run(["hunspell", "-d", "ru_RU", "-i", "utf-8", "-G"], input="\n".join(unique),
                               capture_output=True, text=True).stdout.split("\n"))
    return sum(1 for word in words if word in known) / len(words)


def pdf_of(objects):
    pdf = b"%PDF-1.4\n"
    offsets = []
    for number, body in enumerate(objects, 1):
        offsets.append(len(pdf))
        pdf += b"%d 0 obj\n" % number + body + b"\nendobj\n"
    xref = len(pdf)
    pdf += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1)
    pdf += b"".join(b"%010d 00000 n \n" % offset for offset in offsets)
    return pdf + b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (len(objects) + 1, xref)


def stream_of(content):
    return b"<< /Length %d >>\nstream\n" % len(content) + content + b"\nendstream"


def misread_document(text, codec, path):
    """Sets the text in a Type 3 font whose codes are the code page's bytes and whose glyph names are Latin-1's
    (uni00C0 for the code 0xC0), 50 lines of at most 70 characters a page."""
    lines = []
    for paragraph in text.split("\n"):
        words = paragraph.split()
        line = ""
        for word in words:
            if line and len(line) + 1 + len(word) > 70:
                lines.append(line)
                line = word
            else:
                line = f"{line} {word}" if line else word
        if line:
            lines.append(line)
    pages = [lines[i:i + 50] for i in range(0, len(lines), 50)]
    font = 3 + 2 * len(pages)
    glyph = font + 1
    names = b" ".join(b"/uni%04X" % code for code in range(32, 256))
    procs = b" ".join(b"/uni%04X %d 0 R" % (code, glyph) for code in range(32, 256))
    objects = [b"<< /Type /Catalog /Pages 2 0 R >>",
               b"<< /Type /Pages /Kids [%s] /Count %d >>" % (
                   b" ".join(b"%d 0 R" % (3 + 2 * i) for i in range(len(pages))), len(pages))]
    for i, page in enumerate(pages):
        content = b"BT /F1 10 Tf 12 TL 50 780 Td\n" + b"".join(
            b"<" + line.encode(codec, "replace").hex().encode() + b"> '\n" for line in page) + b"ET"
        objects.append(b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font << /F1 %d 0 R >> "
                       b">> /Contents %d 0 R >>" % (font, 4 + 2 * i))
        objects.append(stream_of(content))
    objects.append(b"<< /Type /Font /Subtype /Type3 /FontBBox [0 0 500 700] /FontMatrix [0.001 0 0 0.001 0 0] "
                   b"/FirstChar 32 /LastChar 255 /Widths [" + b"500 " * 224 + b"] /Encoding << /Type /Encoding "
                   b"/Differences [32 " + names + b"] >> /CharProcs << " + procs + b" >> /Resources << >> >>")
    objects.append(stream_of(b"500 0 50 0 450 700 d1 50 0 400 700 re f"))
    with open(path, "wb") as out:
        out.write(pdf_of(objects))


def misread_by_every_reader(pdf):
    for text in (pdftotext(pdf), mutool(pdf)):
        if latin1_letters(text) < 1000 or cyrillic_letters(text) > 0.01 * latin1_letters(text):
            return False
    return True


def russian_documents():
    print("== Russian documents whose text every reader (pdftotext, mutool) gives as Latin-1: the share of their")
    print("   words that the Russian dictionary knows (goal: at least 0.60 for both engines)")
    documents = [pdf for pdf in package_pdfs("texlive-lang-cyrillic") if misread_by_every_reader(pdf)]
    guide = "/usr/share/doc/texlive-doc/texlive/texlive-ru/texlive-ru.pdf"
    made = tempfile.TemporaryDirectory()
    if os.path.isfile(guide):
        text = pdftotext(guide)
        for codec in ("cp1251", "koi8_r"):
            path = os.path.join(made.name, f"texlive-ru-{codec}.pdf")
            misread_document(text, codec, path)
            documents.append(path)
    if not documents:
        print("skipped: no such document (Debian package texlive-lang-cyrillic)")
        return
    readers = [("pdftotext", pdftotext), ("mutool", mutool), ("PDFium engine", engine("pdfium")),
               ("Xpdf engine", engine("xpdf"))]
    print(f"{'document':28s} {'words':>7s} " + " ".join(f"{name:>13s}" for name, _ in readers))
    for pdf in documents:
        shares = []
        count = 0
        for _, read in readers:
            words = words_of(read(pdf))
            count = max(count, len(words))
            shares.append(dictionary_share(words))
        print(f"{os.path.basename(pdf):28s} {count:7d} " + " ".join(f"{share:13.3f}" for share in shares))
    print("   (a document in another language than Russian, Ukrainian say, has fewer Russian words however read)")


def unchanged_files(title, pdfs):
    print(f"== {title}: {len(pdfs)} files; files whose text the program reads in a code page")
    if not pdfs:
        print("skipped: no files")
        return
    changed = []
    with tempfile.TemporaryDirectory() as tmp:
        texts = []
        for i, pdf in enumerate(pdfs):
            text = os.path.join(tmp, f"{i}.txt")
            subprocess.run(["pdftotext", "-enc", "UTF-8", pdf, text], capture_output=True, timeout=600)
            texts.append(text if os.path.exists(text) else None)
        names = {text: pdf for text, pdf in zip(texts, pdfs) if text}
        for engine_name, files in (("PDFium", pdfs), ("Xpdf", [t for t in texts if t])):
            lines = subprocess.run([check, library] + files, capture_output=True, text=True).stdout.split("\n")
            for line in lines:
                fields = line.split("\t")
                if len(fields) >= 5 and fields[2] != "0":
                    changed.append((engine_name, names.get(fields[0], fields[0]), fields[1], fields[2], fields[3],
                                    fields[4]))
    for engine_name, pdf, pages, pages_changed, characters, sample in changed:
        print(f"   {engine_name:6s} {pdf}: {pages_changed} of {pages} pages, {characters} characters; {sample}")
    print(f"   {len(set(c[1] for c in changed))} of {len(pdfs)} files change")


def main():
    russian_documents()
    print()
    latin = []
    for package in ("texlive-lang-european", "texlive-lang-french", "texlive-lang-german", "texlive-lang-spanish"):
        latin += package_pdfs(package)
    unchanged_files("TeX Live documentation in Latin-script languages", latin)
    print()
    if os.path.isdir(corpus):
        pdfs = []
        for root, _, files in os.walk(corpus):
            pdfs += [os.path.join(root, f) for f in files if f.lower().endswith(".pdf")]
        unchanged_files("The corpus", sorted(pdfs))
    else:
        print(f"== The corpus: skipped, {corpus} is absent")


main()
