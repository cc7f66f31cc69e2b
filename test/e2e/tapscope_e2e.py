#!/usr/bin/env python3
"""tapscope under Wine, driven with real key presses on a private X server.

  tapscope_e2e.py WINE_RUN TAPSCOPE_EXE SEND_CLOSE_EXE

Starts Xvfb (US layout, locks off), runs tapscope, finds and focuses its window, and plays
each scenario: a few xdotool commands and the exact log lines they must produce. Then the
window is closed (Alt+F4, and in a second run a close request sent as the system sends it)
and the exit codes are checked; a run started under a German layout types z at the US Y key;
a bogus video driver must end the program with 1 at once.
"""
import os
import subprocess
import sys
import tempfile
import time

WINE_RUN, EXE, SEND_CLOSE = sys.argv[1], sys.argv[2], sys.argv[3]

KMOD_WORDS = ["LSHIFT", "RSHIFT", "LCTRL", "RCTRL", "LALT", "RALT", "LGUI", "RGUI", "NUM", "CAPS", "MODE"]


def mods(*words):
    words = [w for w in KMOD_WORDS if w in words]
    return " modifiers:" + ("".join(" " + w for w in words) if words else " (none)")


def key(pressed, scancode, sname, keycode, kname, *modwords, repeat=False):
    state = "pressed " if pressed else "released"
    line = "INFO: Key %s:  scancode %d = %s, keycode 0x%08X = %s %s" % (
        state, scancode, sname, keycode, kname, mods(*modwords))
    return line + (" (repeat)" if repeat else "")


def tap(scancode, sname, keycode, kname, *modwords, text=None):
    """Press and release of one key, with the text it types (if any) between them."""
    lines = [key(True, scancode, sname, keycode, kname, *modwords)]
    if text is not None:
        lines.append(text_line("INPUT", text))
    lines.append(key(False, scancode, sname, keycode, kname, *modwords))
    return lines


def text_line(kind, text):
    data = text.encode("utf-8")
    expanded = "".join("\\x%02x" % b for b in data)
    prefix = "\\" if text.startswith('"') else ""
    return 'INFO: %s Text (%s): "%s%s"' % (kind, expanded, prefix, text)


def letter(ch, *modwords, text=None):
    sc = 4 + ord(ch) - ord("a")
    return tap(sc, ch.upper(), ord(ch), ch.upper(), *modwords, text=ch if text is None else text)


LSHIFT_DOWN = key(True, 225, "Left Shift", 0x400000E1, "Left Shift", "LSHIFT")
LSHIFT_UP = key(False, 225, "Left Shift", 0x400000E1, "Left Shift")

# Keys are sent by X key code (the server's evdev numbering), so that xdotool adds no modifier
# or lock presses of its own to reach a key symbol. Holding a modifier releases it first.
SCENARIOS = [
    ("letters", ["key 38", "key 56"], letter("a") + letter("b")),
    ("shifted punctuation", ["keydown 50 key 10 keyup 50", "keydown 50 key 61 keyup 50"],
     [LSHIFT_DOWN, key(True, 30, "1", 0x31, "1", "LSHIFT"), text_line("INPUT", "!"),
      key(False, 30, "1", 0x31, "1", "LSHIFT"), LSHIFT_UP,
      LSHIFT_DOWN, key(True, 56, "/", 0x2F, "/", "LSHIFT"), text_line("INPUT", "?"),
      key(False, 56, "/", 0x2F, "/", "LSHIFT"), LSHIFT_UP]),
    ("right modifiers", ["key 105", "key 62"],
     [key(True, 228, "Right Ctrl", 0x400000E4, "Right Ctrl", "RCTRL"),
      key(False, 228, "Right Ctrl", 0x400000E4, "Right Ctrl"),
      key(True, 229, "Right Shift", 0x400000E5, "Right Shift", "RSHIFT"),
      key(False, 229, "Right Shift", 0x400000E5, "Right Shift")]),
    ("caps lock", ["key 66", "key 38", "key 66"],
     tap(57, "CapsLock", 0x40000039, "CapsLock", "CAPS")
     + letter("a", "CAPS", text="A")
     + [key(True, 57, "CapsLock", 0x40000039, "CapsLock"), key(False, 57, "CapsLock", 0x40000039, "CapsLock")]),
    ("num lock and keypad", ["key 77", "key 87", "key 77"],
     tap(83, "Numlock", 0x40000053, "Numlock", "NUM")
     + tap(89, "Keypad 1", 0x40000059, "Keypad 1", "NUM", text="1")
     + [key(True, 83, "Numlock", 0x40000053, "Numlock"), key(False, 83, "Numlock", 0x40000053, "Numlock")]),
    ("navigation", ["key 110", "key 111", "key 119"],
     tap(74, "Home", 0x4000004A, "Home") + tap(82, "Up", 0x40000052, "Up") + tap(76, "Delete", 0x7F, "Delete")),
    ("function keys", ["key 67", "key 96"],
     tap(58, "F1", 0x4000003A, "F1") + tap(69, "F12", 0x40000045, "F12")),
    ("print screen and pause", ["key 107", "key 127"],
     tap(70, "PrintScreen", 0x40000046, "PrintScreen") + tap(72, "Pause", 0x40000048, "Pause")),
    ("windows and menu keys", ["key 133", "key 135"],
     [key(True, 227, "Left Windows", 0x400000E3, "Left Windows", "LGUI"),
      key(False, 227, "Left Windows", 0x400000E3, "Left Windows")]
     + tap(101, "Menu", 0x40000065, "Menu")),
    ("escape and space", ["key Escape", "key 65"],
     tap(41, "Escape", 0x1B, "Escape") + tap(44, "Space", 0x20, "Space", text=" ")),
    ("text starting with a quote", ["keydown 50 key 48 keyup 50"],
     [LSHIFT_DOWN, key(True, 52, "'", 0x27, "'", "LSHIFT"), text_line("INPUT", '"'),
      key(False, 52, "'", 0x27, "'", "LSHIFT"), LSHIFT_UP]),
]


class Session:
    def __init__(self, display, env_extra=None):
        self.log_path = tempfile.mktemp(prefix="tapscope-", suffix=".log")
        self.log = open(self.log_path, "wb")
        env = dict(os.environ, DISPLAY=display, **(env_extra or {}))
        self.proc = subprocess.Popen([WINE_RUN, EXE], stdout=self.log, stderr=subprocess.STDOUT, env=env)
        self.env = env
        self.window = None

    def lines(self):
        with open(self.log_path, "rb") as f:
            text = f.read().decode("utf-8", "replace")
        return [l.rstrip("\r") for l in text.split("\n") if l.startswith(("INFO: ", "ERROR: "))]

    def wait_lines(self, count, timeout=10.0):
        end = time.time() + timeout
        while time.time() < end:
            got = self.lines()
            if len(got) >= count:
                return got
            if self.proc.poll() is not None:
                break
            time.sleep(0.05)
        return self.lines()

    def xdo(self, *args):
        subprocess.run(["xdotool"] + list(args), env=self.env, check=True, capture_output=True)

    def find_window(self, timeout=20.0):
        end = time.time() + timeout
        while time.time() < end and self.proc.poll() is None:
            out = subprocess.run(["xdotool", "search", "--name", "TapScope Test"], env=self.env,
                                 capture_output=True, text=True).stdout.split()
            if out:
                self.window = out[0]
                self.xdo("windowfocus", "--sync", self.window)
                return True
            time.sleep(0.1)
        return False

    def wait_exit(self, timeout=20.0):
        try:
            return self.proc.wait(timeout)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            return None


def main():
    failures = []
    xvfb, display = start_xvfb()
    try:
        run_keys(display, failures)
        run_second_layout(display, failures)
        run_close_request(display, failures)
        run_bogus_driver(display, failures)
    finally:
        xvfb.terminate()
        xvfb.wait()
    for f in failures:
        print("FAIL:", f)
    print("%s: %d passed, %d failed" % (os.path.basename(EXE), count_checks - len(failures), len(failures)))
    return 1 if failures else 0


count_checks = 0


def check(failures, ok, what):
    global count_checks
    count_checks += 1
    if not ok:
        failures.append(what)


def start_xvfb():
    for n in range(150, 200):
        if not os.path.exists("/tmp/.X%d-lock" % n) and not os.path.exists("/tmp/.X11-unix/X%d" % n):
            # No reset when the last client leaves: a reset reloads the default keymap, which
            # would undo a layout set before the program connects.
            proc = subprocess.Popen(["Xvfb", ":%d" % n, "-screen", "0", "1024x768x24", "-nolisten", "tcp", "-noreset"],
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            display = ":%d" % n
            env = dict(os.environ, DISPLAY=display)
            for _ in range(100):
                if subprocess.run(["xdotool", "getmouselocation"], env=env, capture_output=True).returncode == 0:
                    break
                time.sleep(0.05)
            subprocess.run(["setxkbmap", "-layout", "us"], env=env, capture_output=True)
            return proc, display
    raise SystemExit("no free X display")


def run_keys(display, failures):
    s = Session(display)
    check(failures, s.find_window(), "the window appeared")
    if not s.window:
        print(open(s.log_path, errors="replace").read())
        s.proc.kill()
        return
    start = s.wait_lines(1)
    check(failures, start[:1] == ["INFO: Initial state: modifiers: (none)"], "initial line: %r" % start[:1])
    base = len(s.wait_lines(2, timeout=1.0))
    for name, commands, expect in SCENARIOS:
        for c in commands:
            s.xdo(*c.split(" "))
            time.sleep(0.05)
        got = s.wait_lines(base + len(expect))[base:]
        check(failures, got == expect, "%s:\n  expected %r\n  got      %r" % (name, expect, got))
        base += len(got)

    base = measure_latency(s, base, failures)

    # A held key repeats (the X server's own auto-repeat): every press after the first is a
    # repeat, each with its text, and one release ends it.
    s.xdo("keydown", "53")
    time.sleep(1.2)
    s.xdo("keyup", "53")
    time.sleep(0.3)
    got = s.lines()[base:]
    base += len(got)
    x_down, x_text = key(True, 27, "X", 0x78, "X"), text_line("INPUT", "x")
    body = got[2:-1]
    check(failures, len(got) >= 5 and got[:2] == [x_down, x_text] and got[-1] == key(False, 27, "X", 0x78, "X")
          and body == [x_down + " (repeat)", x_text] * (len(body) // 2) and len(body) % 2 == 0,
          "held key repeats: %r" % got[:8])

    # A mouse click toggles text input: typing then produces no text line.
    s.xdo("mousemove", "--window", s.window, "100", "100")
    s.xdo("click", "1")
    got = s.wait_lines(base + 1)[base:]
    check(failures, got[:1] == ["INFO: Stopping text input"], "click stops text input: %r" % got)
    base = len(s.lines())
    s.xdo("type", "c")
    got = s.wait_lines(base + 2)[base:]
    check(failures, got == [key(True, 6, "C", 0x63, "C"), key(False, 6, "C", 0x63, "C")], "no text while off: %r" % got)
    base += len(got)
    s.xdo("click", "1")
    got = s.wait_lines(base + 1)[base:]
    check(failures, got[:1] == ["INFO: Starting text input"], "click starts text input: %r" % got)
    base = len(s.lines())

    # Non-ASCII text typed through a temporarily remapped key. xdotool changes the server's
    # keymap just before the press; on a loaded machine Wine can see the press before the new
    # mapping and drop it, so a press that produced nothing at all is tried again.
    got = []
    for _ in range(3):
        s.xdo("type", "é")
        got = s.wait_lines(base + 3, timeout=5.0)[base:]
        if got:
            break
    check(failures, text_line("INPUT", "é") in got, "non-ASCII text: %r" % got)
    base = len(s.lines())

    s.xdo("key", "--window", s.window, "alt+F4")
    rc = s.wait_exit()
    check(failures, rc == 0, "Alt+F4 ends the program with 0 (got %r)" % rc)


def measure_latency(s, base, failures, presses=20):
    """Key press to log line for presses of L, printed, not asserted. The clock starts before
    xdotool does, so the figure includes xdotool's own start-up; a bare xdotool call is timed
    beside it for that share."""
    delays, bare = [], []
    for _ in range(presses):
        t0 = time.perf_counter()
        s.xdo("getmouselocation")
        bare.append(time.perf_counter() - t0)
        t0 = time.perf_counter()
        s.xdo("keydown", "46")
        while len(s.lines()) <= base and time.perf_counter() - t0 < 5.0:
            time.sleep(0.0005)
        delays.append(time.perf_counter() - t0)
        s.xdo("keyup", "46")
        got = s.wait_lines(base + 3)[base:]
        check(failures, got == letter("l"), "timed press of L: %r" % got)
        base += len(got)
    delays.sort()
    bare.sort()
    print("key press to log line: median %.1f ms, slowest %.1f ms over %d presses; a bare xdotool call: median %.1f ms" % (
        1000 * delays[len(delays) // 2], 1000 * delays[-1], len(delays), 1000 * bare[len(bare) // 2]))
    return base


def run_second_layout(display, failures):
    """A German layout, set before the program starts so that Wine reads it: the key at the US
    Y position keeps its scancode and types z."""
    env = dict(os.environ, DISPLAY=display)
    subprocess.run(["setxkbmap", "-layout", "de"], env=env, capture_output=True)
    query = subprocess.run(["setxkbmap", "-query"], env=env, capture_output=True, text=True).stdout
    check(failures, "de" in query.split(), "the server took the German layout: %r" % query)
    s = Session(display)
    try:
        if not s.find_window():
            check(failures, False, "the window appeared with the German layout")
            s.proc.kill()
            return
        base = len(s.wait_lines(1))
        s.xdo("key", "29")
        expect = tap(28, "Y", 0x7A, "Z", text="z")
        got = s.wait_lines(base + len(expect))[base:]
        check(failures, got == expect, "German layout:\n  expected %r\n  got      %r" % (expect, got))
        s.xdo("key", "--window", s.window, "alt+F4")
        rc = s.wait_exit()
        check(failures, rc == 0, "Alt+F4 with the German layout ends the program with 0 (got %r)" % rc)
    finally:
        subprocess.run(["setxkbmap", "-layout", "us"], env=env, capture_output=True)


def run_close_request(display, failures):
    s = Session(display)
    if not s.find_window():
        check(failures, False, "the window appeared for the close request")
        s.proc.kill()
        return
    s.wait_lines(1)
    subprocess.run([WINE_RUN, SEND_CLOSE, "TapScope Test"], env=s.env, capture_output=True)
    rc = s.wait_exit()
    check(failures, rc == 0, "a close request ends the program with 0 (got %r)" % rc)


def run_bogus_driver(display, failures):
    s = Session(display, {"GUX_VIDEODRIVER": "bogus"})
    rc = s.wait_exit()
    got = s.lines()
    check(failures, rc == 1, "bogus driver exit code 1 (got %r)" % rc)
    check(failures, got == ["ERROR: Couldn't initialize GUX: bogus not available"], "bogus driver line: %r" % got)


if __name__ == "__main__":
    sys.exit(main())
