#!/usr/bin/env python3
"""Desktop behaviours on a real window under Xvfb, driven by xdotool.

    desktop_e2e.py BIN
      SwitchDemo: the keypad's Up with NumLock off steps the focused switch (4 to 5), with
      NumLock on it is a digit and steps nothing; Alt+F4 ends the program with code 0.
      desktop-window: resting the pointer on the switch shows its short hint in a tooltip
      window below the pointer, a click hides it; a switch of the panel shows the panel's
      hint, leaving hides it; the menu key opens the switch's popup menu
      and Escape closes it; the focused edit box's caret blinks.
"""
import ctypes
import os
import shutil
import subprocess
import sys
import time

from xsession import (Demo, Failure, Screen, TestDisplay, read_layout, reference, run,
                      switch_pictures, workdir)

BOUND = 15.0


def xdo(env, *args):
    r = run(["xdotool", *map(str, args)], env=env)
    if r.returncode != 0:
        raise Failure(f"xdotool {' '.join(map(str, args))}: {r.stderr.decode().strip()}")
    return r.stdout.decode()


class RawKeys:
    """Key codes pressed through XTEST as they are: xdotool toggles NumLock around keypad keys
    by its own reckoning, which would hide what the program makes of the lock."""

    def __init__(self, display):
        self.x = ctypes.cdll.LoadLibrary("libX11.so.6")
        self.xtst = ctypes.cdll.LoadLibrary("libXtst.so.6")
        self.x.XOpenDisplay.restype = ctypes.c_void_p
        self.x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x.XStringToKeysym.restype = ctypes.c_ulong
        self.x.XStringToKeysym.argtypes = [ctypes.c_char_p]
        self.x.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self.x.XFlush.argtypes = [ctypes.c_void_p]
        self.x.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int,
                                                ctypes.c_ulong]
        self.display = self.x.XOpenDisplay(display.encode())

    def code(self, keysym):
        code = self.x.XKeysymToKeycode(self.display, self.x.XStringToKeysym(keysym.encode()))
        if not code:
            raise Failure(f"no key code for {keysym}")
        return code

    def tap(self, *keysyms):
        """Presses the keys in order and releases them in reverse: tap("Alt_L", "F4")."""
        codes = [self.code(k) for k in keysyms]
        for c in codes:
            self.xtst.XTestFakeKeyEvent(self.display, c, 1, 0)
        for c in reversed(codes):
            self.xtst.XTestFakeKeyEvent(self.display, c, 0, 0)
        self.x.XFlush(self.display)

    def close(self):
        self.x.XCloseDisplay(self.display)


def wait_for(what, test, bound=5.0):
    deadline = time.monotonic() + bound
    while True:
        value = test()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure(f"{what}: not after {bound} s")
        time.sleep(0.05)


def keypad_and_alt_f4(bin_dir, work):
    layout = read_layout(bin_dir)
    display = TestDisplay()
    env = display.env()
    screen = Screen(display.display)
    demo = Demo(bin_dir, env, work)
    try:
        win = demo.wait_window(env)
        rect = layout["switch"]
        shot = screen.grab(win, rect)
        pictures = switch_pictures(bin_dir, rect, work, shot[1])
        wait_for("the switch at 4", lambda: screen.grab(win, rect)[0] == pictures[4])
        xdo(env, "mousemove", "--window", win, 5, 5)  # keys go where the pointer is
        keys = RawKeys(display.display)
        keys.tap("KP_Up")
        wait_for("KP_Up without NumLock stepping the switch to 5",
                 lambda: screen.grab(win, rect)[0] == pictures[5])
        print("ok: the keypad's Up steps the focused switch")
        keys.tap("Num_Lock")
        keys.tap("KP_Up")  # the same key: now the digit 8
        time.sleep(0.3)
        if screen.grab(win, rect)[0] != pictures[5]:
            raise Failure("the keypad's 8 with NumLock on moved the switch")
        keys.tap("Num_Lock")
        print("ok: with NumLock on the keypad gives digits")
        keys.tap("Alt_L", "F4")
        keys.close()
        code = demo.wait(BOUND)
        if code != 0:
            raise Failure(f"Alt+F4: exit code {code}; it said: {demo.output()}")
        print("ok: Alt+F4 closes the window and ends the program")
    finally:
        demo.close(BOUND)
        screen.close()
        display.stop()


def tooltip(env, text="Turn it"):
    found = run(["xdotool", "search", "--onlyvisible", "--name", f"^{text}$"], env=env)
    ids = found.stdout.split()
    return int(ids[0]) if ids else None


def geometry(env, window):
    out = xdo(env, "getwindowgeometry", "--shell", window)
    values = dict(line.split("=", 1) for line in out.split() if "=" in line)
    return int(values["X"]), int(values["Y"])


def hints_menu_caret(bin_dir, work):
    display = TestDisplay()
    env = display.env()
    screen = Screen(display.display)
    log = open(os.path.join(work, "desktop.log"), "wb")
    proc = subprocess.Popen([os.path.join(bin_dir, "desktop-window")], env=env, stdout=log,
                            stderr=subprocess.STDOUT)
    try:
        found = run(["timeout", "20", "xdotool", "search", "--sync", "--onlyvisible", "--name",
                     "^Desktop test$"], env=env)
        if not found.stdout.split():
            raise Failure("desktop-window showed no window")
        win = int(found.stdout.split()[0])
        wx, wy = geometry(env, win)
        xdo(env, "mousemove", "--window", win, 30, 40)
        xdo(env, "mousemove", "--window", win, 31, 41)
        tip = wait_for("the switch's hint", lambda: tooltip(env), bound=3.0)
        tx, ty = geometry(env, tip)
        if (tx, ty) != (wx + 31, wy + 41 + 20):
            raise Failure(f"hint at {tx},{ty}, expected below the pointer at "
                          f"{wx + 31},{wy + 61}")
        print("ok: the short hint shows in a tooltip window below the pointer")
        xdo(env, "click", "--window", win, 1)
        wait_for("the hint hidden by a click", lambda: tooltip(env) is None)
        print("ok: a click hides the hint")
        # A switch of the panel shows the panel's hint.
        xdo(env, "mousemove", "--window", win, 165, 70)
        xdo(env, "mousemove", "--window", win, 166, 71)
        wait_for("the panel's hint over its switch", lambda: tooltip(env, "Panel"), bound=3.0)
        xdo(env, "mousemove", "--window", win, 300, 200)
        wait_for("the hint hidden when the pointer left", lambda: tooltip(env, "Panel") is None)
        print("ok: the panel's switches show the panel's hint; leaving hides it")
        xdo(env, "mousemove", "--window", win, 31, 41)
        # The switch has the focus; the menu key opens its menu at the switch's corner.
        menu_rect = (22, 22, 10, 4)
        before = screen.grab(win, menu_rect)[0]
        xdo(env, "key", "--window", win, "Menu")
        wait_for("the popup menu", lambda: screen.grab(win, menu_rect)[0] != before)
        xdo(env, "key", "--window", win, "Escape")
        wait_for("the menu closed", lambda: screen.grab(win, menu_rect)[0] == before)
        print("ok: the menu key opens the switch's menu at the switch, Escape closes it")
        xdo(env, "mousemove", "--window", win, 300, 200)
        xdo(env, "click", "--window", win, 1)  # nothing there: the switch keeps the focus
        xdo(env, "mousemove", "--window", win, 25, 160)
        xdo(env, "click", "--window", win, 1)  # the edit box takes it
        edit_rect = (22, 152, 12, 17)
        seen = set()
        deadline = time.monotonic() + 3.0
        while len(seen) < 2 and time.monotonic() < deadline:
            seen.add(screen.grab(win, edit_rect)[0])
            time.sleep(0.1)
        if len(seen) < 2:
            raise Failure("the edit box's caret did not blink")
        print("ok: the caret blinks")
    finally:
        if proc.poll() is None:
            proc.terminate()
        try:
            proc.wait(timeout=BOUND)
        except subprocess.TimeoutExpired:
            proc.kill()
        screen.close()
        display.stop()


def main():
    bin_dir = sys.argv[1]
    work = workdir()
    try:
        keypad_and_alt_f4(bin_dir, work)
        hints_menu_caret(bin_dir, work)
    except Failure as e:
        print(f"FAILED: {e}")
        return 1
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
