#!/usr/bin/env python3
"""Pages of two columns of plain text whose content stream stores the lines alternately, left, right, left, right,
with a running head and a page number stored last: varied texts (numbered clauses and quoted terms, prose, a
manual with figures), fonts (Times, Helvetica, Courier), sizes, column widths, gutters and leading, paragraphs with
and without blank lines between them (which may fall side by side in the two columns), justified and ragged.
Each page comes with its text in reading order: the head, the left column, the right column, the page number.

usage: alternating_pages.py FOLDER     writes NAME.pdf and NAME.txt for each
"""
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "fixtures", "made"))
from pdf_writer import pdf, stream  # noqa: E402

CLAUSES = """\
1.11. \u201cLicensed Material\u201d means the work, database or other material to which the Licensor applied \
this Public License. 1.12. \u201cLicensed Rights\u201d means the rights granted to You subject to the terms and \
conditions of this Public License, which are limited to all rights that apply to Your use of the Licensed \
Material and that the Licensor has authority to license. 1.13. \u201cLicensor\u201d means the individual(s) or \
entity(ies) granting rights under this Public License. 1.14. \u201cShare\u201d means to provide material to the \
public by any means or process that requires permission under the Licensed Rights, such as reproduction, public \
display, public performance, distribution, dissemination, communication, or importation, and to make material \
available to the public including in ways that members of the public may access the material from a place and \
at a time individually chosen by them. 1.15. \u201cSui Generis Database Rights\u201d means rights other than \
copyright resulting from Directive 96/9/EC of the European Parliament and of the Council of 11 March 1996 on the \
legal protection of databases, as amended and/or succeeded, as well as other essentially equivalent rights \
anywhere in the world. 1.16. \u201cYou\u201d means the individual or entity exercising the Licensed Rights under \
this Public License. \u201cYour\u201d has a corresponding meaning. 2.1. Grant. Subject to the terms and \
conditions of this Public License, the Licensor hereby grants You a worldwide, royalty-free, non-sublicensable, \
non-exclusive, irrevocable license to exercise the Licensed Rights in the Licensed Material to: (a) reproduce \
and Share the Licensed Material, in whole or in part; and (b) produce, reproduce, and Share Adapted Material. \
2.2. Exceptions and Limitations. For the avoidance of doubt, where Exceptions and Limitations apply to Your use, \
this Public License does not apply, and You do not need to comply with its terms and conditions. 2.3. Term. The \
term of this Public License is specified in Section 6(a). 2.4. Media and formats; technical modifications \
allowed. The Licensor authorizes You to exercise the Licensed Rights in all media and formats whether now known \
or hereafter created, and to make technical modifications necessary to do so."""

PROSE = """\
The river had been low all summer, and by the time the first boats came down from the hills the old landing \
stood a full yard above the water. Nobody in the village could remember a year like it. The miller said that \
his father had told him of a drought in the time of the old king, when the wheel had stopped for six weeks and \
the women had carried grain to the town on their backs; but the miller was a great teller of stories, and no one \
believed half of what he said. What everyone could see was that the fields beyond the bridge had turned the \
colour of straw, that the well behind the church gave up its water only in the mornings, and that the cattle \
stood all afternoon in the shade of the elms with their heads down. In the evenings the men sat outside the inn \
and talked of rain as other men talk of money, with a kind of resentful longing, as if it had been promised to \
them and then withheld. The children, who did not care about the harvest, swam in the pools that the river left \
behind and came home brown and scratched and happy. It was the schoolmaster who first noticed the lights on the \
hill, three small fires in a row above the quarry, burning each night a little later than the night before."""

MANUAL = """\
3.2 Setting up the pump. Before the first start, fill the housing with clean water through the priming plug (A) \
until it runs over. Check that the suction hose has no kinks and that its strainer lies at least 30 cm below the \
lowest water level; a strainer that draws air makes the pump run dry within seconds. Tighten the clamps to \
2.5 Nm. Do not use thread tape on the outlet: the seal is made by the O-ring alone. 3.3 First start. Open the \
outlet valve half way and switch the pump on. The motor should reach full speed in under 2 seconds and the \
pressure gauge should read between 1.8 and 2.4 bar. If the pressure stays below 1 bar after 20 seconds, switch \
off and prime again. Note: the motor is protected against overheating; if it stops by itself, wait 15 minutes \
before you restart it. 3.4 Care. Once a month, clean the strainer; once a year, before the frost, drain the \
housing by the lower plug (B) and keep the pump in a dry room. Replace the O-ring (part no. 41-220) whenever the \
pump has been opened. 3.5 Faults. The pump hums but does not turn: the impeller is blocked; remove the cover and \
free it. The pump runs but gives no water: the suction side draws air; check the hose, the clamps and the \
strainer. The pressure swings up and down: the tank's air cushion is too small; set it to 1.5 bar with the tank \
empty. Water drips from the shaft: the mechanical seal is worn and must be replaced by a service centre."""

# Character widths of the standard fonts, in thousandths of the size, for the characters the texts use; others
# count as the font's widest letter, so that no line runs over its column.
TIMES = dict(zip(
    " !\"'(),-./0123456789:;ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz",
    [250, 333, 408, 180, 333, 333, 250, 333, 250, 278] + [500] * 10 + [278, 278]
    + [722, 667, 667, 722, 611, 556, 722, 722, 333, 389, 722, 611, 889, 722, 722, 556, 722, 667, 556, 611, 722, 722,
       944, 722, 722, 611]
    + [444, 500, 444, 500, 444, 333, 500, 500, 278, 278, 500, 278, 778, 500, 500, 500, 500, 333, 389, 278, 500, 500,
       722, 500, 500, 444]))
HELVETICA = dict(zip(
    " !\"'(),-./0123456789:;ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz",
    [278, 278, 355, 191, 333, 333, 278, 333, 278, 278] + [556] * 10 + [278, 278]
    + [667, 667, 722, 722, 667, 611, 778, 722, 278, 500, 667, 556, 833, 722, 778, 667, 778, 722, 667, 611, 722, 667,
       944, 667, 667, 611]
    + [556, 556, 500, 556, 556, 278, 556, 556, 222, 222, 500, 222, 833, 556, 556, 556, 556, 333, 500, 278, 556, 500,
       722, 500, 500, 500]))
FONTS = {"Times-Roman": (TIMES, 944), "Helvetica": (HELVETICA, 944), "Courier": ({}, 600)}


def width(text, font, size):
    widths, widest = FONTS[font]
    return sum(widths.get(c, widest) for c in text) * size / 1000


def wrap(text, font, size, column_width):
    lines, line = [], ""
    for word in text.split():
        candidate = f"{line} {word}" if line else word
        if line and width(candidate, font, size) > column_width:
            lines.append(line)
            line = word
        else:
            line = candidate
    return lines + [line] if line else lines


def text_object(x, y, text, size, word_spacing=0):
    encoded = text.encode("cp1252").replace(b"\\", b"\\\\").replace(b"(", b"\\(").replace(b")", b"\\)")
    return b"BT /F1 %g Tf %.2f Tw %g %g Td (%s) Tj ET\n" % (size, word_spacing, x, y, encoded)


def page_pdf(font, placements):
    content = b"".join(text_object(*placement) for placement in placements)
    return pdf([b"<< /Type /Catalog /Pages 2 0 R >>",
                b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R"
                b" /Resources << /Font << /F1 5 0 R >> >> >>",
                stream(content),
                b"<< /Type /Font /Subtype /Type1 /BaseFont /%s /Encoding /WinAnsiEncoding >>" % font.encode()])


def paragraphs(text, breaks):
    """The text's paragraphs: one for each numbered clause, for each sentence, or the whole text."""
    if breaks == "clauses":
        return [p.strip() for p in re.split(r"(?=\b\d\.\d+\.? )", text) if p.strip()]
    if breaks == "sentences":
        return [p.strip() for p in re.split(r"(?<=\.)\s+(?=[A-Z])", text) if p.strip()]
    return [text]


HEADS = {"left": "Public terms and conditions", "centre": "Public terms and conditions of use",
         "wide": "Attribution-ShareAlike International Public License, version four of the licence"}

# name: text, font, size, left column's x, column width, gutter, leading in font sizes, where paragraphs break, the
# blank line between paragraphs in lines, justified, the running head's place. The page number stands under the
# gutter. Leading under 1.3 sets lines closer than the boxes the PDF library gives their characters.
PAGES = {
    "alternate-clauses-times": (CLAUSES, "Times-Roman", 10, 72, 190, 58, 1.2, "flow", 0, False, "left"),
    "alternate-clauses-helvetica-narrow": (CLAUSES, "Helvetica", 9, 60, 150, 24, 1.25, "clauses", 0, False, "left"),
    "alternate-clauses-courier-wide": (CLAUSES, "Courier", 8, 54, 240, 14, 1.15, "flow", 0, False, "centre"),
    "alternate-clauses-times-paragraphs": (CLAUSES, "Times-Roman", 11, 60, 150, 14, 1.3, "clauses", 1, False,
                                           "centre"),
    "alternate-clauses-times-wide-head": (CLAUSES, "Times-Roman", 11, 40, 250, 10, 1.3, "clauses", 1, False, "wide"),
    "alternate-clauses-times-justified": (CLAUSES, "Times-Roman", 10, 72, 200, 30, 1.2, "clauses", 0.5, True,
                                          "left"),
    "alternate-prose-times-narrow-gutter": (PROSE, "Times-Roman", 11, 66, 230, 12, 1.2, "flow", 0, False, "left"),
    "alternate-prose-helvetica": (PROSE, "Helvetica", 10, 72, 200, 36, 1.3, "sentences", 0.5, False, "centre"),
    "alternate-prose-helvetica-tight": (PROSE, "Helvetica", 9, 40, 180, 70, 1.1, "flow", 0, False, "left"),
    "alternate-prose-helvetica-small": (PROSE, "Helvetica", 8, 60, 230, 20, 1.2, "sentences", 0.5, False, "centre"),
    "alternate-prose-times-justified": (PROSE, "Times-Roman", 12, 60, 230, 20, 1.1, "sentences", 0, True, "left"),
    "alternate-manual-times": (MANUAL, "Times-Roman", 9, 72, 210, 20, 1.2, "sentences", 1, False, "wide"),
    "alternate-manual-times-small": (MANUAL, "Times-Roman", 8, 60, 180, 20, 1.2, "sentences", 1, False, "wide"),
    "alternate-manual-helvetica-tight": (MANUAL, "Helvetica", 10, 40, 250, 10, 1.1, "flow", 0, False, "left"),
    "alternate-manual-courier": (MANUAL, "Courier", 9, 50, 230, 40, 1.2, "sentences", 0, True, "centre"),
}


def alternating_page(text, font, size, left, column_width, gutter, leading, breaks, blank, justified, head_place):
    """The page's PDF and its text in reading order."""
    # (text, its distance below the column's top, its word spacing)
    lines = []
    depth = 0
    for paragraph in paragraphs(text, breaks):
        if lines:
            depth += blank * leading * size
        wrapped = wrap(paragraph, font, size, column_width)
        for i, line in enumerate(wrapped):
            spacing = 0
            if justified and i + 1 < len(wrapped) and " " in line:
                spacing = (column_width - width(line, font, size)) / line.count(" ")
            lines.append((line, depth, spacing))
            depth += leading * size
    # The right column starts at the first line below half the text's depth, at the top of the page again.
    split = next(i for i, (_, below, _) in enumerate(lines) if below >= depth / 2)
    columns = [lines[:split], [(line, below - lines[split][1], spacing) for line, below, spacing in lines[split:]]]
    top = 720
    stored = []
    for i in range(max(len(column) for column in columns)):
        for c, column in enumerate(columns):
            if i < len(column):
                line, below, spacing = column[i]
                stored.append((left + c * (column_width + gutter), top - below, line, size, spacing))
    head = HEADS[head_place]
    middle = left + column_width + gutter / 2
    stored.append((left if head_place == "left" else middle - width(head, font, size) / 2, 750, head, size))
    number = "7"
    stored.append((middle - width(number, font, size) / 2, 40, number, size))
    read = [head] + [line for line, _, _ in columns[0] + columns[1]] + [number]
    return page_pdf(font, stored), "\n".join(read) + "\n"


def alternating_pages():
    """name: (PDF, text in reading order) of every page."""
    return {name: alternating_page(*values) for name, values in PAGES.items()}


def main(argv):
    if len(argv) != 2:
        sys.stderr.write("usage: alternating_pages.py FOLDER\n")
        return 2
    for name, (document, text) in alternating_pages().items():
        with open(os.path.join(argv[1], name + ".pdf"), "wb") as f:
            f.write(document)
        with open(os.path.join(argv[1], name + ".txt"), "w", encoding="utf-8") as f:
            f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
