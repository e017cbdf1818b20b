#!/usr/bin/env python3
"""The files of the PDF library call each other in one direction only: no chain of calls from one file's
functions into another's leads back to the file it started from. Prints the files of each circle and exits 1.

usage: call_circles.py PDFIUM_SOURCE_DIR"""
import os
import re
import sys

# A function defined at the start of a line, with its body opening on the next: "type name(...)\n{".
DEFINITION = re.compile(r"^(?!static\b)[A-Za-z_][\w \*]*?\b(\w+)\([^;{]*?\)\s*\n\{", re.MULTILINE)


def main():
    folder = sys.argv[1]
    texts = {name[:-2]: open(os.path.join(folder, name), encoding="utf-8").read()
             for name in sorted(os.listdir(folder)) if name.endswith(".c")}
    defined = {unit: set(DEFINITION.findall(text)) for unit, text in texts.items()}
    calls = {}
    for unit, text in texts.items():
        called = set(re.findall(r"\b(\w+)\s*\(", text)) - defined[unit]
        calls[unit] = sorted(other for other in texts if other != unit and defined[other] & called)
    # Files on a circle share a strongly connected component of the call graph (Tarjan's algorithm).
    index, low, stack, on_stack, circles = {}, {}, [], set(), []

    def connect(unit):
        index[unit] = low[unit] = len(index)
        stack.append(unit)
        on_stack.add(unit)
        for callee in calls[unit]:
            if callee not in index:
                connect(callee)
                low[unit] = min(low[unit], low[callee])
            elif callee in on_stack:
                low[unit] = min(low[unit], index[callee])
        if low[unit] == index[unit]:
            component = []
            while not component or component[-1] != unit:
                component.append(stack.pop())
                on_stack.discard(component[-1])
            if len(component) > 1:
                circles.append(sorted(component))

    for unit in texts:
        if unit not in index:
            connect(unit)
    for circle in sorted(circles):
        print("files that call each other:", ", ".join(circle))
    return 1 if circles else 0


if __name__ == "__main__":
    sys.exit(main())
