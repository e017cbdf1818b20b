#!/usr/bin/env python3
"""Thousands of small PDFs into text files: quillory-extract --output-dir beside its peers.

A tree of FILES copies (hard links, so that the tree costs no disk space) of the small PDF files of ../shared/corpus
(those below 200 KB), 100 to a folder, is converted three ways, each with one process per core at a time:

  quillory-extract --recursive --keep-going --ocr off --output-dir OUT TREE     (workers reused across files)
  find TREE -name '*.pdf' -print0 | xargs -0 -P<cores> -n1 pdftotext -enc UTF-8
  find TREE -name '*.pdf' -print0 | xargs -0 -P<cores> -I{} mutool draw -q -F txt -o {}.txt {}

and each is timed (wall clock) with its peak memory: the largest resident set of one process of the run, the
largest sum over the run's processes at one time, and for quillory-extract the peak of its own process (the
command line, not its workers), which must stay flat whatever the number of files: it is shown for a tenth of the
files too. The peers pay the start-up of a process per file, which is what the workers save.

Goals: quillory-extract at most 0.6 x pdftotext's time and at most mutool's time; its own process under 150 MB.
Skips cleanly when ../shared/corpus is absent.

usage: text_files.py [BUILD_DIR]      BUILD_DIR defaults to <repository>/build; FILES (5000) and RUNS (3) from
                                      the environment
"""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

FILES = int(os.environ.get("FILES", "5000"))
RUNS = int(os.environ.get("RUNS", "3"))
SMALL = 200 * 1024


def children(pid):
    """The process ids below pid, from /proc."""
    parents = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open(f"/proc/{entry}/stat") as stat:
                    parents.setdefault(int(stat.read().rsplit(")", 1)[1].split()[1]), []).append(int(entry))
            except OSError:
                pass
    found, todo = [], [pid]
    while todo:
        for child in parents.get(todo.pop(), []):
            found.append(child)
            todo.append(child)
    return found


def status_kib(pid, field):
    try:
        with open(f"/proc/{pid}/status") as status:
            for line in status:
                if line.startswith(field + ":"):
                    return int(line.split()[1])
    except OSError:
        pass
    return 0


def measure(command, shell=False):
    """Runs a command to its end: seconds, peak of one process, peak sum over the processes, peak of the top one."""
    start = time.monotonic()
    process = subprocess.Popen(command, shell=shell, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    largest = total = own = 0
    while process.poll() is None:
        pids = [process.pid] + children(process.pid)
        sizes = [status_kib(pid, "VmRSS") for pid in pids]
        largest = max([largest] + [status_kib(pid, "VmHWM") for pid in pids])
        total = max(total, sum(sizes))
        own = max(own, status_kib(process.pid, "VmHWM"))
        time.sleep(0.05)
    return time.monotonic() - start, largest, total, own


def make_tree(corpus, root, count):
    pdfs = sorted(os.path.join(folder, name) for folder, _, names in os.walk(corpus) for name in names
                  if name.lower().endswith(".pdf") and os.path.getsize(os.path.join(folder, name)) < SMALL)
    for i in range(count):
        folder = os.path.join(root, f"d{i // 1000:02d}", f"e{i // 100 % 10}")
        os.makedirs(folder, exist_ok=True)
        source = pdfs[i % len(pdfs)]
        os.link(source, os.path.join(folder, f"{i:05d}-{os.path.basename(source)}"))
    return len(pdfs)


def remove_texts(root):
    for folder, _, names in os.walk(root):
        for name in names:
            if name.endswith(".txt"):
                os.unlink(os.path.join(folder, name))


def main():
    repository = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(repository, "build"))
    extract = os.path.join(build, "bin", "quillory-extract")
    corpus = os.path.join(os.path.dirname(repository), "shared", "corpus")
    if not os.path.isdir(corpus):
        print(f"== Text files of {FILES} PDFs: skipped, {corpus} is absent")
        return
    cores = os.cpu_count() or 1
    work = tempfile.mkdtemp(dir=os.environ.get("TMPDIR", "/tmp"))
    try:
        tree = os.path.join(work, "tree")
        kinds = make_tree(corpus, tree, FILES)
        small = os.path.join(work, "small")
        make_tree(corpus, small, FILES // 10)
        out = os.path.join(work, "out")
        print(f"== Text files of {FILES} PDFs ({kinds} small corpus files, hard-linked in a tree), {cores} at a time, "
              f"{RUNS} runs each, medians")
        find = f"find '{tree}' -name '*.pdf' -print0 | xargs -0 -P{cores}"
        command = [extract, "--recursive", "--keep-going", "--ocr", "off", "--output-dir", out]
        runs = {
            "quillory-extract": lambda: measure(command + [tree]),
            "pdftotext": lambda: measure(f"{find} -n1 pdftotext -enc UTF-8", shell=True),
            "mutool": lambda: measure(f"{find} -I{{}} mutool draw -q -F txt -o {{}}.txt {{}}", shell=True),
        }
        results = {name: [] for name in runs}
        written = 0
        for _ in range(RUNS):
            for name, run in runs.items():
                shutil.rmtree(out, ignore_errors=True)
                remove_texts(tree)
                results[name].append(run())
                if name == "quillory-extract":
                    written = sum(len(names) for _, _, names in os.walk(out))
        medians = {}
        for name, measured in results.items():
            seconds = statistics.median(m[0] for m in measured)
            medians[name] = seconds
            largest = max(m[1] for m in measured) / 1024
            total = max(m[2] for m in measured) / 1024
            print(f"{name:17s} {seconds:7.2f} s   largest process {largest:6.1f} MB   all processes {total:7.1f} MB")
        own = max(m[3] for m in results["quillory-extract"]) / 1024
        shutil.rmtree(out, ignore_errors=True)
        tenth = measure(command + [small])
        print(f"quillory-extract's own process: {own:6.1f} MB for {FILES} files, {tenth[3] / 1024:6.1f} MB for "
              f"{FILES // 10} (goal: under 150 MB, flat); {written} text files written")
        print(f"quillory-extract / pdftotext: {medians['quillory-extract'] / medians['pdftotext']:5.2f} (goal: at most "
              f"0.6); / mutool: {medians['quillory-extract'] / medians['mutool']:5.2f} (goal: at most 1)")
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
