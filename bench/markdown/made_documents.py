#!/usr/bin/env python3
"""The made documents of the Markdown benchmark: each source beside this script (sources/*.md) typeset by every
maker that is installed, with the source's structure as a truth JSON in the format of structure_score.py.

  pandoc-pdflatex       pandoc with pdflatex (tables ruled above and below the header only, untagged)
  weasyprint            pandoc's HTML through WeasyPrint (pandoc's own style: rules between table parts)
  chromium              pandoc's HTML through headless Chromium, every table cell ruled (Chromium tags its PDFs)
  libreoffice-tagged    pandoc's DOCX through LibreOffice's PDF export with tags
  libreoffice-untagged  the same without tags

For each source NAME and maker MAKER the folder gets NAME-MAKER.pdf, NAME-MAKER.truth.json and NAME-MAKER.md (the
source, for the words in order). A document already made is kept; a maker that fails or is missing is left out.
The truth comes from pandoc's reading of the source, not from the PDF.

usage: made_documents.py FOLDER      prints the documents made, one NAME-MAKER a line
"""
import glob
import json
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCES = os.path.join(HERE, "sources")
# Every cell ruled, so that one maker gives tables whose cells are bounded by lines.
RULED_CSS = "table{border-collapse:collapse}th,td{border:1px solid #444;padding:2px 6px}"


def plain(inlines):
    """The text of pandoc's inline elements: emphasis and links give their words."""
    text = []
    for element in inlines:
        kind, content = element["t"], element.get("c")
        if kind == "Str":
            text.append(content)
        elif kind in ("Space", "SoftBreak", "LineBreak"):
            text.append(" ")
        elif kind in ("Emph", "Strong", "Strikeout", "Underline", "SmallCaps", "Superscript", "Subscript"):
            text.append(plain(content))
        elif kind in ("Link", "Span"):
            text.append(plain(content[1]))
        elif kind == "Code":
            text.append(content[1])
        elif kind == "Quoted":
            text.append('"' + plain(content[1]) + '"')
    return "".join(text)


def blocks_text(blocks):
    return " ".join(plain(b["c"]) for b in blocks if b["t"] in ("Plain", "Para"))


def truth_of(blocks, truth, depth=0):
    for block in blocks:
        kind, content = block["t"], block.get("c")
        if kind == "Header":
            truth["headings"].append([content[0], plain(content[2])])
        elif kind in ("BulletList", "OrderedList"):
            ordered = kind == "OrderedList"
            for item in content[1] if ordered else content:
                truth["items"].append([depth, ordered, blocks_text(item)])
                truth_of([b for b in item if b["t"] not in ("Plain", "Para")], truth, depth + 1)
        elif kind == "Table":
            head, bodies = content[3], content[4]
            rows = list(head[1])
            for body in bodies:
                rows += body[2] + body[3]
            truth["tables"].append([[blocks_text(cell[4]) for cell in row[1]] for row in rows])
        elif kind == "Div":
            truth_of(content[1], truth, depth)


def truth(source):
    ast = json.loads(subprocess.run(["pandoc", "-f", "markdown", "-t", "json", source], check=True,
                                    capture_output=True).stdout)
    found = {"headings": [], "items": [], "tables": []}
    truth_of(ast["blocks"], found)
    return found


def run(command, **kwargs):
    return subprocess.run(command, capture_output=True, timeout=300, **kwargs).returncode == 0


def html(source, target, css=""):
    command = ["pandoc", "-s", "-f", "markdown", "-t", "html", "--metadata", "pagetitle=" +
               os.path.basename(source), "-o", target, source]
    if css:
        style = target + ".css"
        with open(style, "w") as f:
            f.write(css)
        command[1:1] = ["-c", os.path.basename(style)]
    return run(command)


def make_pdflatex(source, pdf, work):
    # block-headings: the fourth level stands on a line of its own instead of running into its paragraph
    made = os.path.join(work, "document.pdf")  # pandoc takes the output's form from its name
    if not run(["pandoc", "-f", "markdown", "--pdf-engine=pdflatex", "-V", "block-headings", "-V",
                "geometry:margin=2.5cm", "-o", made, source], cwd=work):
        return False
    shutil.move(made, pdf)
    return True


def make_weasyprint(source, pdf, work):
    page = os.path.join(work, "page.html")
    return html(source, page) and run(["weasyprint", page, pdf])


def chromium():
    return shutil.which("chromium") or shutil.which("chromium-browser") or shutil.which("google-chrome")


def make_chromium(source, pdf, work):
    page = os.path.join(work, "page.html")
    profile = os.path.join(os.path.dirname(os.path.abspath(pdf)), ".chromium-profile")
    return html(source, page, RULED_CSS) and run(
        [chromium(), "--headless", "--no-sandbox", "--disable-gpu", "--no-pdf-header-footer",
         "--user-data-dir=" + profile, "--print-to-pdf=" + pdf, "file://" + page])


def make_libreoffice(source, pdf, work, tagged):
    document = os.path.join(work, "document.docx")
    if not run(["pandoc", "-f", "markdown", "-o", document, source]):
        return False
    flag = "true" if tagged else "false"
    export = 'pdf:writer_pdf_Export:{"UseTaggedPDF":{"type":"boolean","value":"%s"}}' % flag
    # A profile of its own, so that a LibreOffice already running elsewhere does not take the job; kept beside the
    # documents, as making one costs longer than a conversion.
    profile = "file://" + os.path.join(os.path.dirname(os.path.abspath(pdf)), ".libreoffice-profile")
    if not run(["soffice", "-env:UserInstallation=" + profile, "--headless", "--convert-to", export,
                "--outdir", work, document]):
        return False
    made = os.path.join(work, "document.pdf")
    if not os.path.exists(made):
        return False
    shutil.move(made, pdf)
    return True


MAKERS = {
    "pandoc-pdflatex": (lambda: shutil.which("pandoc") and shutil.which("pdflatex"), make_pdflatex),
    "weasyprint": (lambda: shutil.which("pandoc") and shutil.which("weasyprint"), make_weasyprint),
    "chromium": (lambda: shutil.which("pandoc") and chromium(), make_chromium),
    "libreoffice-tagged": (lambda: shutil.which("pandoc") and shutil.which("soffice"),
                           lambda s, p, w: make_libreoffice(s, p, w, True)),
    "libreoffice-untagged": (lambda: shutil.which("pandoc") and shutil.which("soffice"),
                             lambda s, p, w: make_libreoffice(s, p, w, False)),
}


def makers():
    return [name for name, (present, _) in MAKERS.items() if present()]


def make(folder):
    """The (name, maker, pdf, truth path) of every document made or kept in folder."""
    os.makedirs(folder, exist_ok=True)
    if not shutil.which("pandoc"):
        print("(made documents skipped: pandoc is missing)", file=sys.stderr)
        return []
    made = []
    for source in sorted(glob.glob(os.path.join(SOURCES, "*.md"))):
        name = os.path.basename(source)[:-3]
        found = None
        for maker in makers():
            base = os.path.join(folder, f"{name}-{maker}")
            pdf = base + ".pdf"
            if not os.path.exists(pdf):
                with tempfile.TemporaryDirectory() as work:
                    if not MAKERS[maker][1](source, pdf + ".part", work):
                        print(f"({maker} could not make {name})", file=sys.stderr)
                        continue
                    os.replace(pdf + ".part", pdf)
            found = found or truth(source)
            with open(base + ".truth.json", "w") as f:
                json.dump(found, f, indent=1)
            shutil.copyfile(source, base + ".md")
            made.append((name, maker, pdf, base + ".truth.json"))
    return made


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    for name, maker, _, _ in make(sys.argv[1]):
        print(f"{name}-{maker}")
