#!/usr/bin/env python3
"""Random input against the real SwitchDemo on a private Xvfb.

    random_input.py BIN [--seed N] [--events N] [--check-every N] [--bound SECONDS] [--from N]

Sends N random input events through xdotool: clicks of every button inside and outside the
window, double clicks, drags that leave the window, wheel turns, keys, typing, moves, and the
window unmapped and mapped again. Every --check-every events a liveness check clicks the single
switch (left, or right at its last position) and waits at most --bound seconds for the switch
on screen to show the new position. The same seed gives the same events. On a
failure it prints the seed, the reason, the last events and the demo's output, keeps a
screenshot, and exits 1; the demo must also end with code 0 on SIGTERM at the end.
"""
import argparse
import os
import random
import shutil
import subprocess
import sys
import tempfile
import time
from collections import deque

from xsession import (Demo, Failure, Screen, TestDisplay, read_layout, run, switch_pictures,
                      workdir)

KEYS = [
    "Tab", "shift+Tab", "space", "Up", "Down", "Left", "Right", "Return", "Escape",
    "BackSpace", "Delete", "Home", "End", "shift+Home", "shift+End", "shift+Left",
    # Not alt+F4: it closes the window, as it should (desktop_e2e.py checks that).
    "ctrl+a", "ctrl+c", "ctrl+x", "ctrl+v", "ctrl+z", "F1", "F10", "Menu", "shift+F10",
    "Page_Up", "Page_Down", "Insert", "a", "7", "F",
]
TYPED = "0123456789abcdefABCDEF xyz-+.,;:!?"


class Driver:
    def __init__(self, opts, env, demo, screen, layout, work):
        self.rng = random.Random(opts.seed)
        self.opts = opts
        self.env = env
        self.demo = demo
        self.screen = screen
        self.window = str(demo.window)
        self.recent = deque(maxlen=opts.tail)
        self.sent = 0
        self.checks = 0
        geometry = dict(
            line.split("=", 1) for line in self.xdo_out("getwindowgeometry", "--shell",
                                                        self.window).splitlines() if "=" in line)
        self.wx, self.wy = int(geometry["X"]), int(geometry["Y"])
        self.ww, self.wh = int(geometry["WIDTH"]), int(geometry["HEIGHT"])
        screen = self.xdo_out("getdisplaygeometry").split()
        self.sw, self.sh = int(screen[0]), int(screen[1])
        self.switch = layout["switch"]
        # Places worth hitting more often than chance would: the controls.
        self.targets = list(layout.values())
        self.pictures = switch_pictures(opts.bin, self.switch, work, (8, 8, 8))

    def xdo_out(self, *args):
        r = run(["xdotool", *args], env=self.env)
        return r.stdout.decode()

    # Points: window-relative inside, or absolute on the screen outside the window.
    def inside(self):
        if self.rng.random() < 0.6:
            x, y, w, h = self.rng.choice(self.targets)
            return ["--window", self.window, str(x + self.rng.randrange(max(w, 1))),
                    str(y + self.rng.randrange(max(h, 1)))]
        return ["--window", self.window, str(self.rng.randrange(self.ww)),
                str(self.rng.randrange(self.wh))]

    def outside(self):
        if self.rng.random() < 0.2:  # far off: the server clamps it to the screen's edge
            return [str(self.sw + self.rng.randrange(600)), str(self.sh + self.rng.randrange(400))]
        for _ in range(50):
            x, y = self.rng.randrange(self.sw), self.rng.randrange(self.sh)
            if not (self.wx <= x < self.wx + self.ww and self.wy <= y < self.wy + self.wh):
                return [str(x), str(y)]
        return [str(self.sw - 1), str(self.sh - 1)]

    def point(self, inside_share=0.8):
        return self.inside() if self.rng.random() < inside_share else self.outside()

    def button(self):
        return str(self.rng.choices([1, 2, 3, 8, 9], [5, 2, 4, 1, 1])[0])

    def event(self):
        """One random event as xdotool commands."""
        kind = self.rng.choices(
            ["move", "click", "double", "drag", "wheel", "key", "type", "unmap"],
            [14, 30, 5, 14, 5, 16, 5, 3])[0]
        if kind == "move":
            return ["mousemove", *self.point(0.6)]
        if kind == "click":
            b = self.button()
            return ["mousemove", *self.point(), "mousedown", b, "mouseup", b]
        if kind == "double":
            b = self.button()
            return ["mousemove", *self.inside(), "mousedown", b, "mouseup", b, "mousedown", b,
                    "mouseup", b]
        if kind == "drag":
            b = self.button()
            cmd = ["mousemove", *self.point(0.9), "mousedown", b]
            for _ in range(self.rng.randrange(1, 4)):
                cmd += ["mousemove", *self.point(0.4)]
            return cmd + ["mouseup", b]
        if kind == "wheel":
            b = self.rng.choice(["4", "5", "6", "7"])
            return ["mousemove", *self.point(0.9), "mousedown", b, "mouseup", b]
        if kind == "key":
            return ["key", "--delay", "0", self.rng.choice(KEYS)]
        if kind == "type":
            text = "".join(self.rng.choice(TYPED) for _ in range(self.rng.randrange(1, 9)))
            # type takes every word after it unless told where its text ends, and a text
            # that starts with "-" for an option.
            return ["type", "--delay", "0", "--terminator", "END", text.lstrip("-") or "x", "END"]
        return ["windowunmap", self.window, "windowmap", self.window]

    def send(self, commands, note=None):
        if note:
            self.recent.append(note)
        r = run(["xdotool", *commands], env=self.env)
        if r.returncode != 0 and self.demo.alive():
            raise Failure(f"xdotool failed: {r.stderr.decode().strip()}")

    def switch_position(self):
        shot = self.screen.grab(self.demo.window, self.switch)
        try:
            return self.pictures.index(shot[0]) if shot else None
        except ValueError:
            return None

    def wait_position(self, want, why):
        deadline = time.monotonic() + self.opts.bound
        seen = None
        while time.monotonic() < deadline:
            if not self.demo.alive():
                raise Failure(f"the demo ended with code {self.demo.proc.returncode}")
            seen = self.switch_position()
            if seen is not None and (want is None or seen == want):
                return seen
            time.sleep(0.05)
        what = "no known position" if seen is None else f"position {seen}"
        raise Failure(f"{why}: after {self.opts.bound} s the switch shows {what}")

    def settled_position(self):
        """The switch's position once the demo has worked through the events sent so far: its
        CPU time and the switch's pixels stay the same over a few samples."""
        deadline = time.monotonic() + self.opts.bound
        samples = deque(maxlen=4)
        while time.monotonic() < deadline:
            if not self.demo.alive():
                raise Failure(f"the demo ended with code {self.demo.proc.returncode}")
            samples.append((self.demo.cpu_ticks(), self.switch_position()))
            if (len(samples) == samples.maxlen and samples[0][1] is not None and
                    all(s == samples[0] for s in samples)):
                return samples[0][1]
            time.sleep(0.05)
        raise Failure(f"before the liveness click: the demo did not settle in {self.opts.bound} s "
                      f"(last samples of CPU ticks and position: {list(samples)})")

    def check(self):
        self.checks += 1
        before = self.settled_position()
        button, after = ("3", before - 1) if before == 9 else ("1", before + 1)
        x, y, w, h = self.switch
        cx, cy = x + w // 2, y + h // 2
        # Two moves, as a hand makes many: after some drags out of the window the X server or
        # SDL does not report the first synthetic move, and the press would land where the
        # pointer was before.
        self.send(["mousemove", "--window", self.window, str(cx), str(cy), "mousemove",
                   "--window", self.window, str(cx + 1), str(cy), "mousedown", button,
                   "mouseup", button],
                  f"check {self.checks}: button {button} on the switch at {before}")
        self.wait_position(after, f"liveness click {button} at position {before}")

    def drive(self):
        while self.sent < self.opts.events:
            batch = []
            for _ in range(min(self.opts.check_every, self.opts.events - self.sent)):
                event = self.event()
                self.sent += 1
                if self.sent < self.opts.start:
                    continue
                self.recent.append(f"#{self.sent}: " + " ".join(event))
                batch += event
            if not batch:
                continue
            # One xdotool for the batch: starting one costs far more than an event.
            self.send(batch)
            self.check()


def main():
    p = argparse.ArgumentParser()
    p.add_argument("bin")
    p.add_argument("--seed", type=int, default=None)
    p.add_argument("--events", type=int, default=1000)
    p.add_argument("--check-every", type=int, default=25)
    p.add_argument("--bound", type=float, default=5.0)
    p.add_argument("--tail", type=int, default=40, help="events shown on a failure")
    p.add_argument("--from", dest="start", type=int, default=1,
                   help="send only the events from this one on, to replay the end of a run")
    opts = p.parse_args()
    if opts.seed is None:
        opts.seed = int(os.environ.get("KT_RANDOM_SEED") or random.SystemRandom().randrange(10**9))
    print(f"seed {opts.seed}, {opts.events} events", flush=True)

    work = workdir()
    layout = read_layout(opts.bin)
    display = TestDisplay()
    env = display.env()
    demo = None
    screen = None
    driver = None
    started = time.monotonic()
    try:
        demo = Demo(opts.bin, env, work)
        demo.wait_window(env)
        screen = Screen(display.display)
        driver = Driver(opts, env, demo, screen, layout, work)
        driver.wait_position(None, "at start")
        driver.drive()
        code = demo.close(opts.bound * 2)
        if code != 0:
            raise Failure(f"the demo ended with code {code} on SIGTERM")
    except Failure as f:
        keep = os.environ.get("E2E_KEEP", tempfile.gettempdir())
        shot = os.path.join(keep, f"random-input-{opts.seed}.png")
        if demo and demo.alive():
            run(["import", "-window", str(demo.window), shot], env=env)
        print(f"FAIL: seed {opts.seed}: {f}", file=sys.stderr)
        if driver:
            print(f"after {driver.sent} events and {driver.checks} checks; the last ones:",
                  file=sys.stderr)
            for line in driver.recent:
                print("  " + line, file=sys.stderr)
        if demo:
            log = os.path.join(keep, f"random-input-{opts.seed}.log")
            shutil.copyfile(demo.log_path, log)
            print(f"demo output (all of it in {log}):\n" + demo.output(), file=sys.stderr)
            if demo.alive():
                print("where the demo is:\n" + demo.stack(), file=sys.stderr)
            demo.close(1)
        if os.path.exists(shot):
            print(f"screenshot: {shot}", file=sys.stderr)
        print(f"replay: {sys.argv[0]} {opts.bin} --seed {opts.seed} --events {opts.events} "
              f"--check-every {opts.check_every}", file=sys.stderr)
        return 1
    finally:
        if screen:
            screen.close()
        if demo and demo.alive():
            demo.close(1)
        display.stop()
        subprocess.run(["rm", "-rf", work], check=False)
    print(f"ok: seed {opts.seed}, {driver.sent} events, {driver.checks} liveness checks, "
          f"{time.monotonic() - started:.0f} s")
    return 0


if __name__ == "__main__":
    sys.exit(main())
