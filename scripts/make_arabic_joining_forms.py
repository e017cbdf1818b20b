#!/usr/bin/env python3
"""Prints the tables of Arabic presentation forms by the way they join, for pdfium/arabic_forms.h: the forms
that join the letter read after them (initial and medial forms) and those that join the letter read before
them (medial and final forms), each with the tatweels, as ranges of code points, from Python's unicodedata.

usage: scripts/make_arabic_joining_forms.py"""
import unicodedata

BLOCKS = list(range(0xFB50, 0xFE00)) + list(range(0xFE70, 0xFF00))


def ranges(forms):
    out = []
    for c in BLOCKS:
        try:
            name = unicodedata.name(chr(c))
        except ValueError:
            continue
        # A tatweel joins on both sides, also one that carries a mark.
        if any(name.endswith(form + " FORM") for form in forms) or "TATWEEL" in name:
            if out and out[-1][1] == c - 1:
                out[-1][1] = c
            else:
                out.append([c, c])
    return out


def table(name, forms):
    entries = ["{ 0x%04X, 0x%04X }," % tuple(r) for r in ranges(forms)]
    lines = ["/* clang-format off */", "static const uint16_t %s[][2] = {" % name]
    for i in range(0, len(entries), 5):
        lines.append("    " + " ".join(entries[i:i + 5]))
    lines[-1] = lines[-1].rstrip(",")
    return "\n".join(lines + ["};", "/* clang-format on */"])


print(table("kArabicJoiningForms", ["INITIAL", "MEDIAL"]))
print()
print(table("kArabicBackwardJoiningForms", ["MEDIAL", "FINAL"]))
