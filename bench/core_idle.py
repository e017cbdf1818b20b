#!/usr/bin/env python3
"""Where the cores wait in a conversion: quillory-extract (PDFium engine, a worker per core) against mutool, as
alternating runs, with the idle share of each core beside the ratios.

Each run of quillory-extract is watched through /proc every few milliseconds. A core counts as busy while the
process that holds it has a thread running or ready to run, and as idle while that process sleeps (a worker waiting
for its next range, the main process waiting for the workers) or before it exists. The workers take a core each in
the order they start; the main process's own work (starting, counting, joining the text) is shown beside them. On a
machine with other load a process that is ready but not running still counts as busy: the idle share is the time the
program itself lets a core wait, whatever the load takes from it. The timeline of the last run of each input is
printed too: when each worker starts, when it is first and last busy.

Goals: refman.pdf at most 0.5 x mutool; R's eight manuals as one batch at most 0.5 x the sum of mutool's runs.
Skips cleanly when R's manuals are absent.

usage: core_idle.py [BUILD_DIR]     BUILD_DIR defaults to <repository>/build; RUNS (5) from the environment
"""
import os
import statistics
import subprocess
import sys
import tempfile
import time

RUNS = int(os.environ.get("RUNS", "5"))
MANUALS = "/usr/share/R/doc/manual"
BATCH = ["R-FAQ", "R-admin", "R-data", "R-exts", "R-intro", "R-ints", "R-lang", "refman"]
SAMPLE = 0.004


def parents():
    found = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open(f"/proc/{entry}/stat") as stat:
                    found[int(entry)] = int(stat.read().rsplit(")", 1)[1].split()[1])
            except OSError:
                pass
    return found


def descendants(pid):
    tree = {}
    for child, parent in parents().items():
        tree.setdefault(parent, []).append(child)
    found, todo = [], [pid]
    while todo:
        for child in tree.get(todo.pop(), []):
            found.append(child)
            todo.append(child)
    return found


TICKS = os.sysconf("SC_CLK_TCK")


def busy(pid):
    """Whether a thread of the process runs or is ready to, and the processor time it has had; None once it is
    gone."""
    try:
        states = []
        for task in os.listdir(f"/proc/{pid}/task"):
            with open(f"/proc/{pid}/task/{task}/stat") as stat:
                states.append(stat.read().rsplit(")", 1)[1].split()[0])
        with open(f"/proc/{pid}/stat") as stat:
            fields = stat.read().rsplit(")", 1)[1].split()
        return "R" in states, (int(fields[11]) + int(fields[12])) / TICKS
    except (OSError, IndexError, ValueError):
        return None


def watched_run(command):
    """Runs the command; its wall time, and for the main process and each worker (in start order) the times it was
    seen busy, its first and its last sighting."""
    start = time.monotonic()
    process = subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    seen = {}
    order = []
    last_scan = 0.0
    while process.poll() is None:
        now = time.monotonic() - start
        # New workers are looked for less often than the known ones are sampled: a scan of /proc costs.
        if now - last_scan > 0.02:
            for pid in [process.pid] + descendants(process.pid):
                if pid not in seen:
                    seen[pid] = {"first": now, "last": now, "busy": 0, "samples": 0, "first_busy": None,
                                 "last_busy": None, "cpu": 0.0}
                    order.append(pid)
            last_scan = now
        for pid in order:
            record = seen[pid]
            sample = busy(pid)
            if sample is None:
                continue
            state, record["cpu"] = sample
            record["last"] = now
            record["samples"] += 1
            if state:
                record["busy"] += 1
                record["last_busy"] = now
                if record["first_busy"] is None:
                    record["first_busy"] = now
        time.sleep(SAMPLE)
    wall = time.monotonic() - start
    return wall, [seen[pid] for pid in order]


def busy_seconds(record, wall):
    if record["samples"] == 0:
        return 0.0
    return record["busy"] / record["samples"] * (record["last"] - record["first"])


def core_idle_shares(records, cores, wall):
    """The idle share of each core: its workers' time not busy over the run, workers taken in start order."""
    workers = records[1:]
    shares = []
    for core in range(cores):
        held = workers[core::cores] if workers else []
        shares.append(1.0 - sum(busy_seconds(r, wall) for r in held) / wall)
    return shares


def timeline(records):
    lines = []
    for i, r in enumerate(records):
        name = "main" if i == 0 else f"worker {i}"
        first_busy = "-" if r["first_busy"] is None else f"{r['first_busy']:6.2f}"
        last_busy = "-" if r["last_busy"] is None else f"{r['last_busy']:6.2f}"
        lines.append(f"    {name:9s} seen {r['first']:6.2f} s to {r['last']:6.2f} s, busy from {first_busy} "
                     f"to {last_busy}, busy share {r['busy'] / max(1, r['samples']):5.2f}, processor {r['cpu']:6.2f} s")
    return lines


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    build = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "build")
    extract = os.path.join(build, "bin", "quillory-extract")
    refman = os.path.join(MANUALS, "refman.pdf")
    if not os.path.exists(refman):
        print(f"== Idle cores: skipped, {refman} is missing (Debian package r-doc-pdf)")
        return
    cores = os.cpu_count() or 1
    batch = [os.path.join(MANUALS, m + ".pdf") for m in BATCH if os.path.exists(os.path.join(MANUALS, m + ".pdf"))]
    print(f"== PDFium engine against mutool, alternating runs ({RUNS} each, medians), idle share of each of the "
          f"{cores} cores; load average {os.getloadavg()[0]:.2f} at the start")
    print("   (goals: refman.pdf at most 0.5 x mutool; R's eight manuals as one batch at most 0.5 x mutool's sum)")
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, "out.txt")
        for label, files in (("refman.pdf", [refman]), ("eight manuals", batch)):
            ours, theirs, idle = [], [], []
            records = []
            for _ in range(RUNS):
                wall, records = watched_run([extract, "--output", out] + files)
                ours.append(wall)
                idle.append(core_idle_shares(records, cores, wall))
                begin = time.monotonic()
                for f in files:
                    subprocess.run(["mutool", "draw", "-q", "-F", "txt", "-o", os.path.join(tmp, "m.txt"), f],
                                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                theirs.append(time.monotonic() - begin)
            mine, peer = statistics.median(ours), statistics.median(theirs)
            shares = [statistics.median(run[c] for run in idle) for c in range(cores)]
            print(f"{label:14s} {mine:7.3f} s, mutool {peer:7.3f} s: {mine / peer:5.2f} x   idle share per core: "
                  + ", ".join(f"{s:4.2f}" for s in shares))
            print("   the last run's timeline:")
            print("\n".join(timeline(records)))
    print(f"   load average {os.getloadavg()[0]:.2f} at the end")


if __name__ == "__main__":
    main()
