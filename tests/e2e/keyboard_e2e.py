#!/usr/bin/env python3
"""The keyboard of the platform on a real X server: key-events prints what the platform reports,
xdotool and XTEST type, and the lines must be what the SDL platform reports for the same keys.

    keyboard_e2e.py BIN [CHECK...]

Checks: typing (text, shifted keys, Ctrl held), repeat (a held key repeats, one release),
keypad (NumLock off: navigation, on: digits), compose (Multi_key e = gives the euro sign; a dead
key of us(intl)), focus (the keys held are released when the keyboard goes to another window),
no-text (F2 turns text input off: keys only), and for the x11 platform, input methods: none
announced, one named in XMODIFIERS that does not exist, one that announces itself and never
answers (typing works at once and the program ends on SIGTERM), fcitx5 when it is installed
(text it commits arrives; when it is killed, keys and compose go on without it).
KT_E2E_PLATFORM, when set, picks the platform; by default the one Platform::Select() picks.
"""
import ctypes
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

from xsession import Failure, TestDisplay, run

BOUND = 5.0
VK_SHIFT, VK_CONTROL, VK_UP, VK_NUMPAD8, VK_F2 = 16, 17, 38, 104, 113


class X:
    """Key codes pressed through XTEST as they are (xdotool toggles NumLock around keypad keys
    by its own reckoning), a window of our own to take the keyboard, an XIM server that never
    answers."""

    def __init__(self, display):
        self.x = ctypes.cdll.LoadLibrary("libX11.so.6")
        self.xtst = ctypes.cdll.LoadLibrary("libXtst.so.6")
        x = self.x
        x.XOpenDisplay.restype = ctypes.c_void_p
        x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x.XStringToKeysym.restype = ctypes.c_ulong
        x.XStringToKeysym.argtypes = [ctypes.c_char_p]
        x.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        x.XDefaultRootWindow.restype = ctypes.c_ulong
        x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x.XCreateSimpleWindow.restype = ctypes.c_ulong
        x.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int,
                                          ctypes.c_int, ctypes.c_uint, ctypes.c_uint,
                                          ctypes.c_uint, ctypes.c_ulong, ctypes.c_ulong]
        x.XMapWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        x.XSetInputFocus.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_ulong]
        x.XInternAtom.restype = ctypes.c_ulong
        x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        x.XSetSelectionOwner.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong,
                                         ctypes.c_ulong]
        x.XChangeProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong,
                                      ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                      ctypes.c_void_p, ctypes.c_int]
        x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        x.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int,
                                                ctypes.c_ulong]
        self.display = x.XOpenDisplay(display.encode())
        self.root = x.XDefaultRootWindow(self.display)

    def tap(self, *keysyms):
        codes = [self.x.XKeysymToKeycode(self.display, self.x.XStringToKeysym(k.encode()))
                 for k in keysyms]
        for c in codes:
            self.xtst.XTestFakeKeyEvent(self.display, c, 1, 0)
        for c in reversed(codes):
            self.xtst.XTestFakeKeyEvent(self.display, c, 0, 0)
        self.x.XSync(self.display, 0)

    def window(self):
        w = self.x.XCreateSimpleWindow(self.display, self.root, 300, 300, 50, 50, 0, 0, 0)
        self.x.XMapWindow(self.display, w)
        self.x.XSync(self.display, 0)
        return w

    def focus(self, window):
        self.x.XSetInputFocus(self.display, window, 1, 0)  # RevertToPointerRoot, CurrentTime
        self.x.XSync(self.display, 0)

    def silent_xim_server(self, name):
        """Owns @server=NAME and lists it on the root's XIM_SERVERS; reads nothing, ever."""
        w = self.window()
        server = self.x.XInternAtom(self.display, f"@server={name}".encode(), 0)
        self.x.XSetSelectionOwner(self.display, server, w, 0)
        atoms = (ctypes.c_ulong * 1)(server)
        xa_atom = 4
        self.x.XChangeProperty(self.display, self.root,
                               self.x.XInternAtom(self.display, b"XIM_SERVERS", 0), xa_atom, 32,
                               0, atoms, 1)
        self.x.XSync(self.display, 0)

    def close(self):
        self.x.XCloseDisplay(self.display)


class Probe:
    """key-events on the display, its lines collected as they come."""

    def __init__(self, bin_dir, env, *args):
        self.proc = subprocess.Popen([os.path.join(bin_dir, "key-events"), *args], env=env,
                                     stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                     stdin=subprocess.DEVNULL)
        self.lines = []
        self.errors = []
        self.lock = threading.Lock()
        threading.Thread(target=self._read, args=(self.proc.stdout, self.lines),
                         daemon=True).start()
        threading.Thread(target=self._read, args=(self.proc.stderr, self.errors),
                         daemon=True).start()
        # xdotool's search gives up at once when a window it looks at goes away meanwhile (an
        # input method's windows come and go as it starts): it is asked again until the deadline.
        deadline = time.monotonic() + 20
        ids = []
        while not ids:
            found = run(["timeout", "5", "xdotool", "search", "--sync", "--onlyvisible", "--name",
                         "^Key events$"], env=env)
            ids = found.stdout.split()
            if not ids and (time.monotonic() > deadline or self.proc.poll() is not None):
                raise Failure("key-events showed no window: " + self.stderr() +
                              " (xdotool: " + found.stderr.decode().strip() + ")")
            if not ids:
                time.sleep(0.1)
        self.window = int(ids[0])
        self.env = env
        with self.lock:
            self.platform = next((l.split()[1] for l in self.lines if l.startswith("platform")), "")
        xdo(env, "mousemove", "--window", self.window, 20, 20)
        xdo(env, "windowfocus", "--sync", self.window)
        time.sleep(0.3)
        self.take()

    def _read(self, stream, into):
        for raw in stream:
            with self.lock:
                into.append(raw.decode("utf-8", "replace").rstrip("\n"))

    def stderr(self):
        with self.lock:
            return "\n".join(self.errors)

    def take(self, settle=0.3):
        """The lines since the last call, once none has come for `settle` seconds."""
        last, seen = time.monotonic(), -1
        while time.monotonic() - last < settle:
            time.sleep(0.05)
            with self.lock:
                if len(self.lines) != seen:
                    seen, last = len(self.lines), time.monotonic()
            if time.monotonic() - last > BOUND:
                break
        with self.lock:
            lines, self.lines[:] = list(self.lines), []
        return [l for l in lines if not l.startswith(("focus", "platform"))]

    def typed(self, lines):
        return "".join(l[5:] for l in lines if l.startswith("text "))

    def stop(self):
        if self.proc.poll() is None:
            self.proc.send_signal(signal.SIGTERM)
        try:
            code = self.proc.wait(timeout=BOUND)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
            raise Failure("key-events did not end on SIGTERM")
        if code != 0:
            raise Failure(f"key-events ended with code {code}: {self.stderr()}")


def xdo(env, *args):
    r = run(["xdotool", *map(str, args)], env=env)
    if r.returncode != 0:
        raise Failure(f"xdotool {' '.join(map(str, args))}: {r.stderr.decode().strip()}")


def expect(what, got, want):
    if got != want:
        raise Failure(f"{what}: got {got}, expected {want}")
    print(f"ok: {what}")


def down(key, mods=0, repeat=False):
    return f"down {key} mods {mods}" + (" repeat" if repeat else "")


def up(key, mods=0):
    return f"up {key} mods {mods}"


class Session:
    def __init__(self, bin_dir, extra_env=None):
        self.display = TestDisplay()
        self.env = self.display.env()
        # The compose table of C.UTF-8, whatever the caller's locale.
        self.env.update({"LANG": "C.UTF-8", "XMODIFIERS": ""})
        self.env.pop("LC_ALL", None)
        self.env.pop("LC_CTYPE", None)
        self.env.update(extra_env or {})
        self.x = X(self.display.display)
        self.bin_dir = bin_dir
        self.helpers = []
        self.home = tempfile.mkdtemp(prefix="kt-keys-")  # for the helpers' settings

    def probe(self, *args):
        return Probe(self.bin_dir, self.env, *args)

    def close(self):
        for h in self.helpers:
            if h.poll() is None:
                h.terminate()
                h.wait()
        self.x.close()
        self.display.stop()
        shutil.rmtree(self.home, ignore_errors=True)


def typing(s):
    p = s.probe()
    text = "Hello, World! 42"
    xdo(s.env, "type", "--delay", "20", text)
    lines = p.take()
    expect("typed text", p.typed(lines), text)
    if down(ord("H"), 1) not in lines or down(ord("W"), 1) not in lines:
        raise Failure(f"H and W without Shift: {lines}")
    print("ok: the capitals' keys come with Shift")
    xdo(s.env, "key", "ctrl+a")
    expect("ctrl+a", p.take(), [down(VK_CONTROL, 4), down(ord("A"), 4), up(VK_CONTROL),
                                up(ord("A"))])
    p.stop()


def repeat(s):
    p = s.probe()
    xdo(s.env, "keydown", "b")
    time.sleep(1.0)
    xdo(s.env, "keyup", "b")
    lines = p.take()
    downs = [l for l in lines if l.startswith("down")]
    want = [down(66)] + [down(66, repeat=True)] * (len(downs) - 1)
    if len(downs) < 3 or downs != want or lines.count(up(66)) != 1 or lines[-1] != up(66):
        raise Failure(f"a held key: {lines}")
    expect("text of each repeat", p.typed(lines), "b" * len(downs))
    print(f"ok: a held key repeats ({len(downs) - 1} repeats), one release")
    p.stop()


def keypad(s):
    p = s.probe()
    s.x.tap("KP_Up")
    expect("KP_Up without NumLock", p.take(), [down(VK_UP), up(VK_UP)])
    s.x.tap("Num_Lock")
    p.take()
    s.x.tap("KP_Up")
    expect("the same key with NumLock", p.take(), [down(VK_NUMPAD8), "text 8", up(VK_NUMPAD8)])
    s.x.tap("Num_Lock")
    p.stop()


def compose(s):
    p = s.probe()
    xdo(s.env, "key", "--delay", "50", "Multi_key", "e", "equal")
    expect("Multi_key e = ", p.typed(p.take()), "€")
    run(["setxkbmap", "-layout", "us", "-variant", "intl"], env=s.env)
    xdo(s.env, "key", "--delay", "50", "dead_acute", "e", "dead_circumflex", "o")
    expect("dead keys of us(intl)", p.typed(p.take()), "éô")
    run(["setxkbmap", "-layout", "us"], env=s.env)
    p.stop()


def no_compose_data(s):
    """A locale without a compose table: the keys type as they are, and nothing is said. (On
    SDL, Xlib types nothing at all in a locale it does not know.)"""
    if not x11_only(s):
        return
    p = s.probe()
    xdo(s.env, "key", "--delay", "50", "Multi_key", "e", "equal")
    expect("Multi_key e = without compose data", p.typed(p.take()), "e=")
    p.stop()
    if p.stderr():
        raise Failure(f"it said: {p.stderr()}")


def focus(s):
    p = s.probe()
    other = s.x.window()
    xdo(s.env, "keydown", "shift")
    s.x.focus(other)
    lines = p.take()
    if lines != [down(VK_SHIFT, 1), up(VK_SHIFT)]:
        raise Failure(f"shift held while the keyboard went elsewhere: {lines}")
    print("ok: the keys held are released when the keyboard goes to another window")
    xdo(s.env, "keyup", "shift")
    s.x.focus(p.window)
    xdo(s.env, "key", "a")
    expect("keys after the focus came back", p.take(), [down(ord("A")), "text a", up(ord("A"))])
    p.stop()


def no_text(s):
    p = s.probe()
    xdo(s.env, "key", "F2", "a")
    expect("F2 then a", p.take(), [down(VK_F2), up(VK_F2), down(ord("A")), up(ord("A"))])
    p.stop()


def wheel(s):
    """Not the keyboard, but the same probe: the wheel's buttons 4 to 7, a notch each."""
    p = s.probe()
    for button in (4, 5, 6, 7):
        xdo(s.env, "click", button)
    expect("the wheel up, down, left and right", p.take(),
           ["wheel 120", "wheel -120", "hwheel -120", "hwheel 120"])
    p.stop()


def x11_only(s):
    """Compose tables and input methods are the x11 platform's own; the SDL platform leaves them
    to Xlib, which waits for a server that does not answer."""
    p = s.probe()
    p.stop()
    if p.platform != "x11":
        print(f"skipped: the {p.platform} platform leaves this to Xlib")
        return False
    return True


def no_input_method(s):
    """XMODIFIERS names a server that is not there; another announces itself and never
    answers: the keys type at once, through the compose table."""
    if not x11_only(s):
        return
    for modifiers, silent in (("@im=nothere", None), ("@im=mute", "mute"), ("", "mute")):
        s.env["XMODIFIERS"] = modifiers
        if silent:
            s.x.silent_xim_server(silent)
        p = s.probe()
        started = time.monotonic()
        xdo(s.env, "key", "--delay", "50", "a", "Multi_key", "e", "equal")
        got = p.typed(p.take())
        p.stop()
        expect(f"typing with XMODIFIERS={modifiers!r}"
               f"{' and a server that never answers' if silent else ''}", got, "a€")
        if time.monotonic() - started > BOUND:
            raise Failure("typing waited for the input method")


def fcitx(s):
    """A real XIM server: its commits arrive as text; when it dies, the keys go on without it."""
    if not x11_only(s):
        return
    env = dict(s.env, HOME=s.home, XDG_CONFIG_HOME=os.path.join(s.home, "config"))
    server = subprocess.Popen(["fcitx5", "-D", "--disable=dbus,wayland,waylandim"], env=env,
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    s.helpers.append(server)
    deadline = time.monotonic() + 20
    while b"@server=fcitx" not in run(["xprop", "-root", "XIM_SERVERS"], env=s.env).stdout:
        if time.monotonic() > deadline:
            raise Failure("fcitx5 announced no XIM server")
        time.sleep(0.1)
    s.env["XMODIFIERS"] = "@im=fcitx"
    p = s.probe()
    time.sleep(1.0)  # the connection is made while the program runs on
    xdo(s.env, "key", "--delay", "50", "a", "Multi_key", "e", "equal")
    expect("typing through fcitx5", p.typed(p.take()), "a€")
    server.terminate()
    server.wait()
    time.sleep(0.5)
    xdo(s.env, "key", "--delay", "50", "b", "Multi_key", "o", "c")
    expect("typing after fcitx5 ended", p.typed(p.take()), "b©")
    p.stop()


CHECKS = {
    "typing": (typing, {}),
    "repeat": (repeat, {}),
    "keypad": (keypad, {}),
    "compose": (compose, {}),
    "focus": (focus, {}),
    "no-text": (no_text, {}),
    "wheel": (wheel, {}),
}
X11_CHECKS = {
    "no-compose-data": (no_compose_data, {"LANG": "xx_YY.UTF-8"}),
    "no-input-method": (no_input_method, {}),
    "fcitx": (fcitx, {}),
}


def main():
    bin_dir = sys.argv[1]
    names = sys.argv[2:] or list(CHECKS) + list(X11_CHECKS)
    for name in names:
        check, extra = CHECKS.get(name) or X11_CHECKS[name]
        if name == "fcitx" and not shutil.which("fcitx5"):
            print("skipped: fcitx5 is not installed")
            continue
        s = Session(bin_dir, extra)
        try:
            check(s)
        except Failure as e:
            print(f"FAILED: {name}: {e}")
            return 1
        finally:
            s.close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
