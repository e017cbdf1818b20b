#!/usr/bin/env python3
"""Writes pages whose content streams store their text in the orders that defeat a reader of the stored order,
and the pages whose stored order is already right, each with its text in reading order beside it:

two-columns-alternate      two columns, the stream writing each line across both
three-columns-alternate    three columns, the same
right-column-first         two columns, the right one stored wholly before the left
title-stored-last          a title across two columns, stored after them
box-beside-column          a column with a box of notes beside it, the box stored first
one-column                 one column in order (must stay as it is)
column-by-column           two columns stored one after the other (must stay as it is)

usage: made_pages.py FOLDER     writes NAME.pdf and NAME.txt for each
"""
import os
import random
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "fixtures", "made"))
from make_page_analysis import page_objects, text_at  # noqa: E402
from pdf_writer import pdf  # noqa: E402

WORDS = ("account address amount annual apply basis benefit business capital certain child claim column "
         "contract credit decision deduction election estate example expense federal figure foreign general "
         "income interest invest letter limit market method notice number office owner partner payment period "
         "person profit property purpose record relief report resident return salary schedule service source "
         "spouse statement student support table travel treaty value wages worksheet").split()
LINE_HEIGHT = 13


def lines(generator, count, words_per_line):
    return [" ".join(generator.choice(WORDS) for _ in range(words_per_line)) for _ in range(count)]


def column(generator, x, count, words_per_line, top=700):
    """A column as (x, y, text) placements from the top."""
    return [(x, top - LINE_HEIGHT * i, line) for i, line in enumerate(lines(generator, count, words_per_line))]


def page(placements):
    return pdf(page_objects([b"".join(text_at(x, y, text, size) for x, y, text, size in placements)]))


def plain(placements, size=10):
    return [(x, y, text, size) for x, y, text in placements]


def alternate(columns):
    """The columns' lines stored row by row across them."""
    stored = []
    for row in zip(*columns):
        stored += row
    return stored


def made_pages():
    generator = random.Random(7)
    pages = {}

    left, right = column(generator, 72, 24, 5), column(generator, 330, 24, 5)
    pages["two-columns-alternate"] = (plain(alternate([left, right])), left + right)

    columns = [column(generator, x, 30, 4) for x in (54, 230, 406)]
    pages["three-columns-alternate"] = (plain(alternate(columns)), sum(columns, []))

    left, right = column(generator, 72, 20, 5), column(generator, 330, 20, 5)
    pages["right-column-first"] = (plain(right + left), left + right)

    title = [(120, 730, "Annual report of the office and its partners", 16)]
    left, right = column(generator, 72, 18, 5), column(generator, 330, 18, 5)
    pages["title-stored-last"] = (plain(left + right) + title, [t[:3] for t in title] + left + right)

    text = column(generator, 72, 26, 5)
    box = column(generator, 360, 8, 3, top=660)
    pages["box-beside-column"] = (plain(box + text), text + box)

    text = column(generator, 72, 40, 10)
    pages["one-column"] = (plain(text), text)

    left, right = column(generator, 72, 30, 5), column(generator, 330, 30, 5)
    pages["column-by-column"] = (plain(left + right), left + right)
    return pages


def main(argv):
    if len(argv) != 2:
        sys.stderr.write("usage: made_pages.py FOLDER\n")
        return 2
    for name, (stored, read) in made_pages().items():
        with open(os.path.join(argv[1], name + ".pdf"), "wb") as f:
            f.write(page(stored))
        with open(os.path.join(argv[1], name + ".txt"), "w", encoding="utf-8") as f:
            f.write("\n".join(text for _, _, text in read) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
