#!/usr/bin/env python3
"""Word-sequence similarity of each engine's page text against the page's text in reading order.

Three sets of pages: the made pages (made_pages.py, alternating_pages.py), the real pages of the corpus's columns folder with the
references written by reading them, and pages of the IRS's three-column instructions i1040nr.pdf with the
references beside this script (each column's words by position, checked by reading the page). The last two
need ../shared/corpus beside the repository and are skipped without it.

Each page is read by the PDFium engine of quillory-extract as it stands (Follow Columns), by the same with
--stored-order, by pdftotext and by mutool. The similarity is 2*M/(|a|+|b|) over the lower-cased words, M the
words difflib matches in order: 1.0 is the same words in the same order.

Goals: on every page the PDFium engine at least pdftotext's similarity less 0.01, and at least 0.97 wherever
pdftotext reaches that; no page whose stored order is right (0.97 or more) falls by more than 0.005.

usage: similarity.py [BUILD_DIR]      BUILD_DIR defaults to <repository>/build
"""
import difflib
import os
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
REPOSITORY = os.path.dirname(os.path.dirname(HERE))
CORPUS = os.path.join(REPOSITORY, "..", "shared", "corpus")
I1040NR_PAGES = (8, 20, 27)
WORD = re.compile(r"\w+")

sys.path.insert(0, HERE)
import alternating_pages  # noqa: E402
import made_pages  # noqa: E402


def words(text):
    return WORD.findall(text.replace("\ufeff", "").lower())


def similarity(reference, text):
    a, b = words(reference), words(text)
    if not a and not b:
        return 1.0
    matcher = difflib.SequenceMatcher(None, a, b, autojunk=False)
    return 2.0 * sum(block.size for block in matcher.get_matching_blocks()) / (len(a) + len(b))


def output(command):
    result = subprocess.run(command, capture_output=True)
    return result.stdout.decode("utf-8", errors="replace")


def read_file(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        return f.read()


def pages(tmp):
    """(set, name, pdf, reference text) of every page there is."""
    made = os.path.join(tmp, "made")
    os.mkdir(made)
    made_pages.main(["made_pages.py", made])
    for name in made_pages.made_pages():
        yield "made", name, os.path.join(made, name + ".pdf"), read_file(os.path.join(made, name + ".txt"))
    for name, (document, reference) in alternating_pages.alternating_pages().items():
        pdf = os.path.join(made, name + ".pdf")
        with open(pdf, "wb") as f:
            f.write(document)
        yield "made", name, pdf, reference
    columns = os.path.join(CORPUS, "columns")
    if not os.path.isdir(columns):
        print(f"(the corpus's pages are skipped: {os.path.normpath(CORPUS)} is absent)")
        return
    for name in sorted(os.listdir(columns)):
        if name.endswith(".pdf"):
            base = name[:-4]
            yield "columns", base, os.path.join(columns, name), read_file(os.path.join(columns, base + ".txt"))
    source = os.path.join(CORPUS, "pdfminer", "i1040nr.pdf")
    for number in I1040NR_PAGES:
        pdf = os.path.join(tmp, f"i1040nr-p{number}.pdf")
        subprocess.run(["mutool", "merge", "-o", pdf, source, str(number)], check=True, capture_output=True)
        yield "i1040nr", f"page {number}", pdf, read_file(os.path.join(HERE, f"i1040nr-p{number}.txt"))


def main():
    for tool in ("mutool", "pdftotext"):
        if not shutil.which(tool):
            print(f"reading order: skipped, {tool} is missing")
            return 0
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(REPOSITORY, "build"))
    extract = os.path.join(build, "bin", "quillory-extract")
    if not os.path.exists(extract):
        print(f"reading order: {extract} is missing; build the tree first", file=sys.stderr)
        return 1

    readers = {
        "PDFium": lambda pdf: output([extract, "--ocr", "off", pdf]),
        "stored": lambda pdf: output([extract, "--ocr", "off", "--stored-order", pdf]),
        "pdftotext": lambda pdf: output(["pdftotext", "-enc", "UTF-8", pdf, "-"]),
        "mutool": lambda pdf: output(["mutool", "draw", "-q", "-F", "txt", pdf]),
    }
    print("== Word-sequence similarity against the reading order (goals: PDFium >= pdftotext - 0.01, >= 0.97 where "
          "pdftotext is; a page right in its stored order falls by at most 0.005)")
    print(f"{'set':8s} {'page':36s} " + " ".join(f"{r:>9s}" for r in readers) + "  goal")
    failed = []
    with tempfile.TemporaryDirectory() as tmp:
        for kind, name, pdf, reference in pages(tmp):
            scores = {reader: similarity(reference, read(pdf)) for reader, read in readers.items()}
            met = scores["PDFium"] >= scores["pdftotext"] - 0.01
            if scores["pdftotext"] >= 0.97:
                met &= scores["PDFium"] >= 0.97
            if scores["stored"] >= 0.97:
                met &= scores["PDFium"] >= scores["stored"] - 0.005
            if not met:
                failed.append(f"{kind} {name}")
            print(f"{kind:8s} {name:36s} " + " ".join(f"{scores[r]:9.4f}" for r in readers)
                  + f"  {'met' if met else 'NOT met'}")
    print("goals met on every page" if not failed else f"goals not met on: {', '.join(failed)}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
