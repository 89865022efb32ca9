#!/usr/bin/env python3
"""The longest wait of a desk for the register lock while `quelbrix-tool check` and
`export --movements` read a register whose one log is large (a sparse file of 2 GB by default,
one long line of zeros), beside the time the command takes. A desk tries the lock exclusive, as
an In does, over and over without waiting; each wait is the time from its first refused try to
the lock had (released again at once). The goal: a desk waits about one record read, not the
log's reading.

    bench/desk_wait.py build [SIZE_IN_MB]
"""
import fcntl
import os
import struct
import subprocess
import sys
import tempfile
import time

build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build")
size_mb = int(sys.argv[2]) if len(sys.argv) > 2 else 2048
tool = os.path.join(build, "quelbrix-tool")


def text255(s):
    b = s.encode("cp437")
    return bytes([len(b)]) + b + bytes(255 - len(b))


def record(log, description, quantity):
    return text255(log) + text255(description) + struct.pack("<h", quantity) + text255("05/03/2024")


def log_text(description, quantity):
    title = description.center(75)
    head = title + "\r\n\r\n" + "Date" + " " * 71 + "\r\n" + "-" * 75 + "\r\n"
    line = "05/03/2024    " + description.ljust(25)[:25] + "    " + str(quantity).rjust(8) + \
        "    " + " " * 8 + "    " + str(quantity).rjust(8) + "\r\n"
    return (head + line).encode("cp437")


with tempfile.TemporaryDirectory(prefix="desk-wait.") as d:
    items = [("AAAAAAA1.LOG", "Pencils", 7), ("AAAAAAA2.LOG", "Paper", 500)]
    with open(os.path.join(d, "QUELBX.DAT"), "wb") as f:
        f.write(bytes(770))
        for log, desc, qty in items:
            f.write(record(log, desc, qty))
    for log, desc, qty in items:
        with open(os.path.join(d, log), "wb") as f:
            f.write(log_text(desc, qty))
    with open(os.path.join(d, "AAAAAAA2.LOG"), "r+b") as f:
        f.truncate(size_mb << 20)
    lock = os.open(os.path.join(d, "QUELBX.LCK"), os.O_RDWR | os.O_CREAT, 0o666)
    for args in (["check"], ["export", "--movements"]):
        subprocess.run(["cat", os.path.join(d, "AAAAAAA2.LOG")], stdout=subprocess.DEVNULL)
        start = time.monotonic()
        p = subprocess.Popen([tool, "--dir", d] + args, stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL)
        longest = 0.0
        waiting_since = None
        while p.poll() is None:
            try:
                fcntl.flock(lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
                now = time.monotonic()
                if waiting_since is not None:
                    longest = max(longest, now - waiting_since)
                    waiting_since = None
                fcntl.flock(lock, fcntl.LOCK_UN)
            except BlockingIOError:
                if waiting_since is None:
                    waiting_since = time.monotonic()
            time.sleep(0.0005)
        if waiting_since is not None:
            longest = max(longest, time.monotonic() - waiting_since)
        took = time.monotonic() - start
        print("%-20s log of %5d MB: command %7.1f ms, longest desk wait %7.1f ms"
              % (" ".join(args), size_mb, took * 1000, longest * 1000))
