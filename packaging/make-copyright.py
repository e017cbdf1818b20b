#!/usr/bin/env python3
"""Writes the package's copyright file in Debian's machine-readable format.

Usage: make-copyright.py TEMPLATE LICENSE MUPDF_COPYRIGHT MAINTAINER HOMEPAGE OUTPUT

TEMPLATE holds the header and the paragraphs of Quillory's own files; LICENSE is the program's licence, which
becomes the standalone AGPL-3+ paragraph. MUPDF_COPYRIGHT is Debian's copyright file of MuPDF, which libpdfium.so
contains: its Files paragraphs follow with their patterns under mupdf/, except those of Debian's packaging and of
MuPDF's build scripts, which are not in the library, and so do the standalone License paragraphs that a Files
paragraph names without giving the text and that the template does not define.
"""
import re
import subprocess
import sys


def paragraphs(text):
    """The paragraphs of a DEP-5 file, each a list of (field name, lines of its value) in order."""
    result = []
    for block in re.split(r"\n[ \t]*\n", text.strip("\n")):
        fields = []
        for line in block.splitlines():
            if line.startswith((" ", "\t")) and fields:
                fields[-1][1].append(line)
            elif ":" in line:
                name, value = line.split(":", 1)
                fields.append((name, [value.strip()]))
        if fields:
            result.append(fields)
    return result


def value(paragraph, name):
    for field, lines in paragraph:
        if field == name:
            return lines
    return None


def render(paragraph):
    lines = []
    for field, value_lines in paragraph:
        lines.append(f"{field}: {value_lines[0]}".rstrip())
        lines.extend(value_lines[1:])
    return "\n".join(lines)


def license_names(expression):
    return {name for name in re.split(r"\s+(?:and|or)\s+|,\s*", expression.strip()) if name}


def mupdf_version():
    try:
        return subprocess.run(["dpkg-query", "-W", "-f=${Version}", "libmupdf-dev"], capture_output=True, text=True,
                              check=True).stdout.strip()
    except (OSError, subprocess.CalledProcessError):
        return "(version unknown)"


def main():
    template, licence, mupdf, maintainer, homepage, output = sys.argv[1:7]
    with open(template, encoding="utf-8") as f:
        own = f.read()
    own = own.replace("@MAINTAINER@", maintainer).replace("@HOMEPAGE@", homepage)
    own = own.replace("@MUPDF_VERSION@", mupdf_version())
    with open(licence, encoding="utf-8") as f:
        agpl = [" " + line.rstrip() if line.strip() else " ." for line in f.read().rstrip().splitlines()]
    with open(mupdf, encoding="utf-8") as f:
        theirs = paragraphs(f.read())[1:]

    # In the order that DEP-5 reads: the header, the Files paragraphs from the widest to the narrowest (a later one
    # wins), then the licences. The template's paragraphs of MuPDF's files narrow MuPDF's own.
    template_paragraphs = paragraphs(own)
    header, own_files = template_paragraphs[0], template_paragraphs[1:]
    standalone = [p for p in own_files if value(p, "Files") is None]
    narrowing = [p for p in own_files if value(p, "Files") is not None and value(p, "Files")[0].startswith("mupdf/")]
    widest = [p for p in own_files if value(p, "Files") is not None and p not in narrowing]
    result = [header] + widest

    for paragraph in theirs:
        files = value(paragraph, "Files")
        if files is None:
            continue
        patterns = " ".join(files).split()
        if all(p.startswith(("debian/", "scripts/")) for p in patterns):
            continue
        moved = ["mupdf/" + p for p in patterns]
        result.append([("Files", [moved[0]] + ["       " + p for p in moved[1:]])]
                      + [(name, lines) for name, lines in paragraph if name != "Files"])

    result += narrowing + standalone + [[("License", ["AGPL-3+"] + agpl)]]

    # A licence is defined by a standalone paragraph, or by a Files paragraph that gives its text.
    defined, needed = set(), set()
    for paragraph in result:
        licence_value = value(paragraph, "License")
        if not licence_value:
            continue
        if value(paragraph, "Files") is None or len(licence_value) > 1:
            defined.add(licence_value[0])
        if value(paragraph, "Files") is not None:
            needed |= license_names(licence_value[0])
    for paragraph in theirs:
        licence_value = value(paragraph, "License")
        if value(paragraph, "Files") is None and licence_value and licence_value[0] in needed - defined:
            result.append(paragraph)
            defined.add(licence_value[0])
    missing = needed - defined
    if missing:
        sys.exit("make-copyright.py: no text for the licences " + ", ".join(sorted(missing)))

    with open(output, "w", encoding="utf-8") as f:
        f.write("\n\n".join(render(p) for p in result) + "\n")


if __name__ == "__main__":
    main()
