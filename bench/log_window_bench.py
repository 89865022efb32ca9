#!/usr/bin/env python3
"""View Log beside less, in one run, in tmux.

For logs of 1 MB, 100 MB and 1 GB of real log lines (75 columns and CR LF, written into a
temporary folder, which is removed at the end), times in an 80 x 25 tmux pane:

  first screen  from the key that opens the log (Enter on the shell's "less FILE", Enter on
                the item in the program's item picker) to its first line on the screen;
  last line     from the key that goes to the end (G in less, Ctrl+PgDn in the log window) to
                the log's last line on the screen;

and the program's peak resident memory (VmHWM of /proc/PID/status) once the window's pass over
the log is over, against the same figure of the program before the window was opened. The
screen is read through a tmux control-mode client, a round trip of well under a millisecond,
so the times include tmux's own passing on of keys and output, alike for both.

  bench/log_window_bench.py [--program build/quelbrix] [--runs 5] [--sizes 1M,100M,1G]

With --lineless 1G,10G it times instead, on sparse logs without a CR or LF (they take no disk):

  window        from Enter on the item to the window on the screen;
  key           from F5 to the window drawn at its other size, four times in a row from the
                moment the window is shown (while the window's pass over the log goes on).

Needs tmux and less. Checks the free space of the temporary folder first.
"""

import argparse
import os
import select
import shutil
import statistics
import struct
import subprocess
import sys
import tempfile
import time

LINE = 77  # 75 columns and CR LF
FIRST = "BENCHMARK FIRST LINE"
LAST = "FINAL MOVEMENT"
LOG_NAME = "BENCH001.LOG"


def log_bytes(size):
    """A log of about `size` bytes: the four header lines, then movement lines."""
    header = (FIRST.center(75).rstrip() + "\r\n\r\n" +
              "Date          Description                        In         Out     Balance\r\n" +
              "-" * 75 + "\r\n").encode("ascii")
    lines = []
    for i in range(13000):  # about 1 MB of lines that differ, written again and again
        remark = ("Delivery", "Sent to room", "Returned", "Counted")[i % 4] + " %d" % (i % 997)
        moved = "%8d" % (1 + i % 50)
        cols = (moved + "    " + " " * 8) if i % 3 else (" " * 8 + "    " + moved)
        line = "%02d/%02d/2024    %-25s    %s    %8d" % (1 + i % 28, 1 + i % 12, remark, cols,
                                                     i % 3000)
        lines.append(line.ljust(75)[:75] + "\r\n")
    block = "".join(lines).encode("ascii")
    last = ("31/12/2024    %-25s    %8d    %8s    %8d" % (LAST, 1, "", 1)).ljust(75) + "\r\n"
    return header, block, last.encode("ascii")


def write_log(path, size):
    header, block, last = log_bytes(size)
    body = size - len(header) - len(last)
    with open(path, "wb") as f:
        f.write(header)
        whole, rest = divmod(body // LINE, len(block) // LINE)
        for _ in range(whole):
            f.write(block)
        f.write(block[:rest * LINE])
        f.write(last)
    return os.path.getsize(path)


def register_bytes():
    """QUELBX.DAT: record 0 empty, then the one item whose log is LOG_NAME."""
    def text255(s):
        b = s.encode("ascii")
        return bytes([len(b)]) + b + bytes(255 - len(b))
    item = text255(LOG_NAME) + text255("Benchmark log") + struct.pack("<h", 1) + \
        text255("01/01/2024")
    assert len(item) == 770
    return bytes(770) + item


class Tmux:
    """A private tmux server with one 80 x 25 pane, driven through a control-mode client."""

    count = 0

    def __init__(self, command, cwd):
        Tmux.count += 1
        self.socket = "qb_bench_%d_%d" % (os.getpid(), Tmux.count)
        env = ["-e", "LANG=C.UTF-8", "-e", "LC_ALL=C.UTF-8", "-e", "TERM=screen-256color"]
        subprocess.run(["tmux", "-L", self.socket, "-f", "/dev/null", "new-session", "-d",
                        "-s", "b", "-x", "80", "-y", "25", "-c", cwd] + env + [command],
                       check=True)
        for opt in (["window-size", "manual"], ["escape-time", "0"], ["status", "off"]):
            subprocess.run(["tmux", "-L", self.socket, "set-option", "-g"] + opt, check=True)
        self.client = subprocess.Popen(["tmux", "-L", self.socket, "-C", "attach", "-t", "b"],
                                       stdin=subprocess.PIPE, stdout=subprocess.PIPE, bufsize=0)
        self.buf = b""
        self._reply()  # the attach's own
        self.cmd("refresh-client -C 80x25")

    def _line(self):
        while b"\n" not in self.buf:
            select.select([self.client.stdout], [], [])
            chunk = os.read(self.client.stdout.fileno(), 65536)
            if not chunk:
                raise RuntimeError("tmux control client ended")
            self.buf += chunk
        line, self.buf = self.buf.split(b"\n", 1)
        return line

    def cmd(self, command):
        """Runs a tmux command and returns its output lines."""
        self.client.stdin.write(command.encode() + b"\n")
        return self._reply()

    def _reply(self):
        out, inside = [], False
        while True:
            line = self._line()
            if line.startswith(b"%begin"):
                inside, out = True, []
            elif inside and (line.startswith(b"%end") or line.startswith(b"%error")):
                return [l.decode("utf-8", "replace") for l in out]
            elif inside:
                out.append(line)

    def screen(self):
        return "\n".join(self.cmd("capture-pane -p -t b"))

    def keys(self, *keys):
        self.cmd("send-keys -t b " + " ".join(keys))

    def wait_for(self, text, timeout=60.0):
        """Seconds until `text` is on the screen."""
        start = time.perf_counter()
        while True:
            if text in self.screen():
                return time.perf_counter() - start
            if time.perf_counter() - start > timeout:
                raise RuntimeError("no %r on the screen:\n%s" % (text, self.screen()))

    def timed(self, key, text):
        """Sends `key`, and the seconds until `text` is on the screen."""
        start = time.perf_counter()
        self.keys(key)
        self.wait_for(text)
        return time.perf_counter() - start

    def pid(self):
        shell = self.cmd("display -p -t b '#{pane_pid}'")[0].strip()
        return int(shell)

    def close(self):
        try:
            self.client.stdin.close()
            self.client.wait(timeout=5)
        except Exception:
            self.client.kill()
        subprocess.run(["tmux", "-L", self.socket, "kill-server"], stderr=subprocess.DEVNULL)


def status_kb(pid, field):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith(field + ":"):
                return int(line.split()[1])
    raise RuntimeError("no " + field)


def cpu_ticks(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])


def wait_idle(pid, quiet=0.3, timeout=60.0):
    """Waits until the process has used no CPU for `quiet` seconds."""
    start = time.perf_counter()
    last, since = cpu_ticks(pid), time.perf_counter()
    while time.perf_counter() - start < timeout:
        time.sleep(0.05)
        now = cpu_ticks(pid)
        if now != last:
            last, since = now, time.perf_counter()
        elif time.perf_counter() - since >= quiet:
            return
    raise RuntimeError("the program stays busy")


def run_less(folder, log):
    t = Tmux("env -u LESSOPEN -u LESSCLOSE -u LESS PS1='ready> ' sh", folder)
    try:
        t.wait_for("ready>")
        t.cmd("send-keys -t b -l 'less %s'" % log)
        first = t.timed("Enter", FIRST)
        last = t.timed("G", LAST)
        t.keys("q")
        return first, last
    finally:
        t.close()


def run_program(program, folder):
    t = Tmux("exec %s --dir %s" % (program, folder), folder)
    try:
        t.wait_for("Alt+X Exit")
        pid = t.pid()
        wait_idle(pid)
        empty = status_kb(pid, "VmHWM")
        t.keys("M-r")
        t.wait_for("View Log")
        t.keys("v")
        t.wait_for("Benchmark log")  # the item picker, its one item focused
        first = t.timed("Enter", FIRST)
        last = t.timed("C-NPage", LAST)
        wait_idle(pid)  # the pass is over
        peak = status_kb(pid, "VmHWM")
        t.keys("M-F3")
        t.keys("M-x")
        return first, last, empty, peak
    finally:
        t.close()


def run_lineless(program, folder):
    """View Log of a log without line ends: the window's time, and the times of four F5s."""
    t = Tmux("exec %s --dir %s" % (program, folder), folder)
    try:
        t.wait_for("Alt+X Exit")
        t.keys("M-r")
        t.wait_for("View Log")
        t.keys("v")
        t.wait_for("Benchmark log")
        window = t.timed("Enter", LOG_NAME + " ")
        keys = []
        for k in range(4):
            # Unzoomed, the frame's corner stands after the desktop's first four columns.
            corner = "\n\u2591\u2591\u2591\u2591\u2554" if k % 2 == 0 else "\n\u2554"
            start = time.perf_counter()
            t.keys("F5")
            while corner not in "\n" + t.screen():
                if time.perf_counter() - start > 120:
                    raise RuntimeError("F5 not answered:\n" + t.screen())
            keys.append(time.perf_counter() - start)
        t.keys("M-F3")
        t.keys("M-x")
        return window, keys
    finally:
        t.close()


def lineless(program, sizes, runs, tmp):
    folder = tempfile.mkdtemp(prefix="qb_log_window_bench_", dir=tmp)
    rows = []
    try:
        with open(os.path.join(folder, "QUELBX.DAT"), "wb") as f:
            f.write(register_bytes())
        here = os.path.dirname(os.path.abspath(__file__))
        shutil.copy(os.path.join(here, "..", "palettes", "QUELBX.PAL"), folder)
        log = os.path.join(folder, LOG_NAME)
        for size in sizes:
            with open(log, "wb") as f:
                f.truncate(size)
            windows, keys = [], []
            for _ in range(runs):
                w, k = run_lineless(program, folder)
                windows.append(w)
                keys.extend(k)
            rows.append((size, windows, keys))
            os.remove(log)
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    print("times in ms over %d runs (4 keys a run): median [min, max]" % runs)
    print("| log without line ends | window shown | F5 answered |")
    print("|---|---|---|")
    span = lambda v: "%.1f [%.1f, %.1f]" % (statistics.median(v) * 1000, min(v) * 1000,
                                              max(v) * 1000)
    for size, windows, keys in rows:
        print("| %.0f GB | %s | %s |" % (size / 1e9, span(windows), span(keys)))


def size_arg(text):
    units = {"K": 10**3, "M": 10**6, "G": 10**9}
    return int(float(text[:-1]) * units[text[-1]]) if text[-1] in units else int(text)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--program", default=os.path.join(here, "..", "build", "quelbrix"))
    ap.add_argument("--runs", type=int, default=5)
    ap.add_argument("--sizes", default="1M,100M,1G")
    ap.add_argument("--tmp", default=tempfile.gettempdir())
    ap.add_argument("--lineless", help="sizes of sparse logs without line ends, e.g. 1G,10G")
    args = ap.parse_args()
    program = os.path.abspath(args.program)
    if args.lineless:
        return lineless(program, [size_arg(s) for s in args.lineless.split(",")], args.runs,
                        args.tmp)
    sizes = [size_arg(s) for s in args.sizes.split(",")]
    for tool in ("tmux", "less"):
        if not shutil.which(tool):
            sys.exit("needs " + tool)

    need = max(sizes) + (64 << 20)
    free = shutil.disk_usage(args.tmp).free
    print("free space in %s: %.1f GB, the largest log needs %.1f GB" %
          (args.tmp, free / 1e9, need / 1e9))
    if free < 2 * need:
        sys.exit("not enough free space")

    folder = tempfile.mkdtemp(prefix="qb_log_window_bench_", dir=args.tmp)
    rows = []
    try:
        with open(os.path.join(folder, "QUELBX.DAT"), "wb") as f:
            f.write(register_bytes())
        palette = os.path.join(os.path.dirname(program), "QUELBX.PAL")
        if os.path.exists(palette):
            shutil.copy(palette, folder)
        log = os.path.join(folder, LOG_NAME)
        for size in sizes:
            actual = write_log(log, size)
            lines = actual // LINE  # all lines are 77 bytes but the header
            results = {"less": [], "program": []}
            for _ in range(args.runs):
                results["less"].append(run_less(folder, log))
                results["program"].append(run_program(program, folder))
            ms = lambda values: statistics.median(values) * 1000
            less_first = ms([r[0] for r in results["less"]])
            less_last = ms([r[1] for r in results["less"]])
            prog_first = ms([r[0] for r in results["program"]])
            prog_last = ms([r[1] for r in results["program"]])
            empty = statistics.median([r[2] for r in results["program"]])
            peak = statistics.median([r[3] for r in results["program"]])
            rows.append((actual, lines, less_first, prog_first, less_last, prog_last, empty, peak))
            os.remove(log)
    finally:
        shutil.rmtree(folder, ignore_errors=True)

    print()
    print("median of %d runs, times in ms, memory in MB (VmHWM)" % args.runs)
    print("| log | lines | first screen: less | View Log | ratio | last line: less G | "
          "Ctrl+PgDn | ratio | empty program | with the log | above empty | bytes/line |")
    print("|---|---|---|---|---|---|---|---|---|---|---|---|")
    for actual, lines, lf, pf, ll, pl, empty, peak in rows:
        above = (peak - empty) * 1024
        print("| %.0f MB | %d | %.1f | %.1f | %.2f | %.1f | %.1f | %.2f | %.1f | %.1f | %.1f | %.2f |"
              % (actual / 1e6, lines, lf, pf, pf / lf, ll, pl, pl / ll, empty / 1024,
                 peak / 1024, above / 1048576, above / lines))


if __name__ == "__main__":
    main()
