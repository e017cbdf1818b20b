#!/usr/bin/env python3
"""Cancel in the middle of OCR: how soon a conversion that is reading scanned pages ends.

quillory-extract reads the 60 picture pages of tests/fixtures/made/many-scanned-pages.pdf; once it shows
"OCR page" and has read for a moment more, it gets SIGINT, which cancels its batch as the window's Cancel button
does (the batch ends its workers, Tesseract's readers with them). The time from the signal to the command's end
is what a user waits after Cancel. Each engine is run several times; the median and the longest wait are shown.

usage: ocr_cancel.py [BUILD_DIR]      BUILD_DIR defaults to <repository>/build
"""
import os
import pty
import select
import signal
import statistics
import subprocess
import sys
import time

RUNS = int(os.environ.get("RUNS", "5"))


def cancel_wait(extract, pdf, engine):
    """Seconds from SIGINT to the end of a conversion that is in the middle of OCR."""
    # The progress is shown only on a terminal.
    leader, follower = pty.openpty()
    process = subprocess.Popen([extract, "--engine", engine, "--output", os.devnull, pdf],
                               stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=follower)
    os.close(follower)
    seen = b""
    try:
        while b"OCR page" not in seen:
            if not select.select([leader], [], [], 60)[0]:
                raise RuntimeError("no OCR progress within a minute")
            seen = (seen + os.read(leader, 4096))[-64:]
        time.sleep(0.3)
        start = time.monotonic()
        process.send_signal(signal.SIGINT)
        process.wait(timeout=60)
        return time.monotonic() - start
    finally:
        if process.poll() is None:
            process.kill()
            process.wait()
        os.close(leader)


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "build"))
    extract = os.path.join(build, "bin", "quillory-extract")
    pdf = os.path.join(root, "tests", "fixtures", "made", "many-scanned-pages.pdf")
    print(f"== Cancel during OCR ({os.path.basename(pdf)}, 60 picture pages), SIGINT 0.3 s into the reading, "
          f"{RUNS} runs each")
    for engine in ("pdfium", "xpdf"):
        waits = [cancel_wait(extract, pdf, engine) for _ in range(RUNS)]
        print(f"{engine:8s} median {statistics.median(waits) * 1000:6.0f} ms   longest {max(waits) * 1000:6.0f} ms",
              flush=True)
    print("goal: the conversion ends within a second of the cancel")


main()
