#!/usr/bin/env python3
"""Windows probes under Wine on a private X server.

  win_e2e.py WINE_RUN WIN_E2E_EXE

Clipboard text set by one process and read by another (line ends both ways), the displays and
modes Wine reports for a 1024x768x24 screen, a window surface filled with one colour and read
back both through the window's device context and from the X screen, and message boxes on
both dialog paths answered with Return and Escape.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

WINE_RUN, EXE = sys.argv[1], sys.argv[2]
TMP = tempfile.mkdtemp(prefix="win-e2e-")


def win_path(path):
    return "Z:" + path.replace("/", "\\")


class Probe:
    """One run of the probe program; its standard output goes to a file the test polls."""
    count = 0

    def __init__(self, env, *args):
        Probe.count += 1
        self.out_path = os.path.join(TMP, "out%d.txt" % Probe.count)
        self.stop_path = os.path.join(TMP, "stop%d" % Probe.count)
        self.out = open(self.out_path, "wb")
        args = [a.replace("@STOP", win_path(self.stop_path)) for a in args]
        self.proc = subprocess.Popen([WINE_RUN, EXE] + args, stdout=self.out, stderr=subprocess.DEVNULL, env=env)

    def lines(self):
        with open(self.out_path, "rb") as f:
            return [l.rstrip("\r") for l in f.read().decode("utf-8", "replace").split("\n") if l.strip()]

    def wait_line(self, prefix, timeout=20.0):
        end = time.time() + timeout
        while time.time() < end:
            got = [l for l in self.lines() if l.startswith(prefix)]
            if got:
                return got[0]
            if self.proc.poll() is not None:
                break
            time.sleep(0.05)
        got = [l for l in self.lines() if l.startswith(prefix)]
        return got[0] if got else None

    def stop(self):
        open(self.stop_path, "w").close()

    def finish(self, timeout=30.0):
        try:
            rc = self.proc.wait(timeout)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
            rc = None
        self.out.close()
        return rc, self.lines()


failures = []
count_checks = 0


def check(ok, what):
    global count_checks
    count_checks += 1
    if not ok:
        failures.append(what)


def start_xvfb():
    for n in range(160, 180):
        if os.path.exists("/tmp/.X%d-lock" % n) or os.path.exists("/tmp/.X11-unix/X%d" % n):
            continue
        proc = subprocess.Popen(["Xvfb", ":%d" % n, "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        env = dict(os.environ, DISPLAY=":%d" % n)
        end = time.time() + 10
        while time.time() < end and proc.poll() is None:
            if subprocess.run(["xdotool", "getmouselocation"], env=env, capture_output=True).returncode == 0:
                subprocess.run(["setxkbmap", "-layout", "us"], env=env, capture_output=True)
                return proc, env
            time.sleep(0.05)
        proc.kill()
        proc.wait()  # lost the race for this number: try the next
    raise SystemExit("no free X display")


# (setter mode, text set, raw text another program reads, text the library reads). The library
# adds a carriage return before each bare line feed when it places text, and leaves one that is
# there alone; it hands text back with its carriage returns as they are.
CLIPBOARD = [
    ("clip-set", r"a\nb", r"a\r\nb", r"a\r\nb"),
    ("clip-set", r"a\r\nb", r"a\r\nb", r"a\r\nb"),
    ("clip-set", r"\n\nend\n", r"\r\n\r\nend\r\n", r"\r\n\r\nend\r\n"),
    ("raw-set", r"x\r\ny", r"x\r\ny", r"x\r\ny"),
    ("raw-set", r"x\ny", r"x\ny", r"x\ny"),
]


def run_clipboard(env):
    for setter, text, raw, mine in CLIPBOARD:
        owner = Probe(env, setter, text, "@STOP")
        ready = owner.wait_line("SET")
        got = None
        if ready:
            rc, lines = Probe(env, "clip-read").finish()
            got = [l for l in lines if l.startswith(("RAW: ", "GUX: ", "ERROR"))]
        owner.stop()
        owner_rc, _ = owner.finish()
        expect = ["RAW: " + raw, "GUX: " + mine]
        check(ready is not None and owner_rc == 0, "%s %s: the owner set the text (rc %r)" % (setter, text, owner_rc))
        check(got == expect, "%s %s, read by another process:\n  expected %r\n  got      %r" % (setter, text, expect, got))


def run_displays(env):
    rc, lines = Probe(env, "displays").finish()
    check(rc == 0, "displays: exit code %r" % rc)
    expect = ["DISPLAYS: 1", "NAME 0: set", "BOUNDS 0: 0,0,1024,768", "DESKTOP 0: 1024x768 GUX_PIXELFORMAT_RGB888"]
    check(lines[:4] == expect, "displays:\n  expected %r\n  got      %r" % (expect, lines[:4]))
    modes = lines[4] if len(lines) > 4 else ""
    check(re.fullmatch(r"MODES 0: [1-9][0-9]*, desktop listed", modes) is not None, "mode list: %r" % modes)


def screen_colours(env, x, y, w, h):
    """The distinct colours of a screen rectangle, as hex RRGGBB."""
    out = subprocess.run(["import", "-window", "root", "-crop", "%dx%d+%d+%d" % (w, h, x, y), "-depth", "8", "txt:-"],
                         env=env, capture_output=True, text=True).stdout
    return sorted(set(m.group(1).upper() for m in re.finditer(r"#([0-9A-Fa-f]{6})\s", out)))


def run_surface(env):
    # Distinct channels, so swapped red and blue or a lost channel show.
    colour = "129AE4"
    probe = Probe(env, "surface", colour, "@STOP")
    client = probe.wait_line("CLIENT: ")
    pixels = [l for l in probe.lines() if l.startswith("PIXEL ")]
    seen = None
    if client:
        x, y = (int(v) for v in client.split(": ")[1].split(","))
        seen = screen_colours(env, x, y, 160, 120)
    probe.stop()
    rc, _ = probe.finish()
    check(rc == 0, "surface: exit code %r" % rc)
    check(len(pixels) == 5 and all(p.endswith(": " + colour) for p in pixels), "window DC pixels: %r" % pixels)
    check(seen == [colour], "screen colours of the client area: %r" % seen)


# (mode, key, expected button id): Return chooses the Return default (7), Escape the Escape
# default (3); "msgbox-classic" carries an id the task dialog cannot, so the classic dialog
# template answers instead.
MESSAGE_BOXES = [
    ("msgbox", "Return", 7),
    ("msgbox", "Escape", 3),
    ("msgbox-classic", "Return", 7),
    ("msgbox-classic", "Escape", 3),
]


def find_window(env, title, probe, timeout=20.0):
    end = time.time() + timeout
    while time.time() < end and probe.proc.poll() is None:
        out = subprocess.run(["xdotool", "search", "--name", title], env=env, capture_output=True, text=True).stdout.split()
        if out:
            return out[0]
        time.sleep(0.1)
    return None


def run_message_boxes(env):
    for mode, key, expect in MESSAGE_BOXES:
        title = "GUX e2e %s %s" % (mode, key)
        probe = Probe(env, mode, title)
        window = find_window(env, title, probe)
        # The box can be mapped before it takes keys: a key that went nowhere is sent again
        # (once the box has answered, the program ends and no key reaches it twice).
        for _ in range(10):
            if not window or probe.proc.poll() is not None:
                break
            subprocess.run(["xdotool", "windowfocus", "--sync", window], env=env, capture_output=True)
            subprocess.run(["xdotool", "key", key], env=env, capture_output=True)
            try:
                probe.proc.wait(2.0)
            except subprocess.TimeoutExpired:
                pass
        rc, lines = probe.finish()
        check(window is not None, "%s: the box appeared" % title)
        check(rc == 0 and lines == ["BUTTON: %d" % expect], "%s: expected button %d, got rc %r %r" % (title, expect, rc, lines))


def main():
    xvfb, env = start_xvfb()
    try:
        run_displays(env)
        run_clipboard(env)
        run_surface(env)
        run_message_boxes(env)
    finally:
        xvfb.terminate()
        xvfb.wait()
        shutil.rmtree(TMP, ignore_errors=True)
    for f in failures:
        print("FAIL:", f)
    print("%s: %d passed, %d failed" % (os.path.basename(EXE), count_checks - len(failures), len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
