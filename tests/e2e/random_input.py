#!/usr/bin/env python3
"""Random input against the real SwitchDemo on a private Xvfb.

    random_input.py BIN [--seed N] [--events N] [--check-every N] [--bound SECONDS]

Sends N random input events through xdotool: clicks of every button inside and outside the
window, double clicks, drags that leave the window, wheel turns, keys, typing, moves, and the
window unmapped and mapped again. Every few events a liveness check releases nothing, clicks
the single switch (left, or right at its last position) and waits at most --bound seconds for
the switch on screen to show the new position. The same seed gives the same events. On a
failure it prints the seed, the reason, the last events and the demo's output, keeps a
screenshot, and exits 1; the demo must also end with code 0 on SIGTERM at the end.
"""
import argparse
import os
import random
import signal
import subprocess
import sys
import tempfile
import time
from collections import deque

KEYS = [
    "Tab", "shift+Tab", "space", "Up", "Down", "Left", "Right", "Return", "Escape",
    "BackSpace", "Delete", "Home", "End", "shift+Home", "shift+End", "shift+Left",
    "ctrl+a", "ctrl+c", "ctrl+x", "ctrl+v", "ctrl+z", "F1", "F10", "Menu", "alt+F4",
    "Page_Up", "Page_Down", "Insert", "a", "7", "F",
]
TYPED = "0123456789abcdefABCDEF xyz-+.,;:!?"


class Failure(Exception):
    pass


def run(args, **kw):
    return subprocess.run(args, check=False, capture_output=True, **kw)


class Xvfb:
    def __init__(self, screen):
        read_fd, write_fd = os.pipe()
        self.proc = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", screen, "-nolisten", "tcp"],
            pass_fds=(write_fd,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_fd)
        number = b""
        with os.fdopen(read_fd, "rb") as r:
            number = r.readline().strip()
        if not number:
            self.stop()
            raise Failure("Xvfb did not start")
        self.display = ":" + number.decode()

    def stop(self):
        if self.proc.poll() is None:
            self.proc.terminate()
            self.proc.wait()


class Demo:
    def __init__(self, bin_dir, env, log_path):
        self.log_path = log_path
        self.log = open(log_path, "wb")
        self.proc = subprocess.Popen([os.path.join(bin_dir, "SwitchDemo")], env=env,
                                     stdout=self.log, stderr=subprocess.STDOUT,
                                     stdin=subprocess.DEVNULL)
        found = run(["timeout", "20", "xdotool", "search", "--sync", "--onlyvisible", "--name",
                     "^TktRotarySwitch Demo$"], env=env)
        ids = found.stdout.split()
        if not ids:
            raise Failure("no window; demo said: " + self.output())
        self.window = ids[0].decode()

    def output(self):
        self.log.flush()
        with open(self.log_path, "rb") as f:
            return f.read().decode(errors="replace")[-4000:]

    def alive(self):
        return self.proc.poll() is None

    def close(self, bound):
        """SIGTERM closes the window as its close button would; answers the exit code."""
        if self.alive():
            self.proc.send_signal(signal.SIGTERM)
        try:
            return self.proc.wait(timeout=bound)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
            return None


class Driver:
    def __init__(self, opts, env, demo, layout, work):
        self.rng = random.Random(opts.seed)
        self.opts = opts
        self.env = env
        self.demo = demo
        self.work = work
        self.recent = deque(maxlen=opts.tail)
        self.sent = 0
        self.checks = 0
        geometry = dict(
            line.split("=", 1) for line in self.xdo_out("getwindowgeometry", "--shell",
                                                        demo.window).splitlines() if "=" in line)
        self.wx, self.wy = int(geometry["X"]), int(geometry["Y"])
        self.ww, self.wh = int(geometry["WIDTH"]), int(geometry["HEIGHT"])
        screen = self.xdo_out("getdisplaygeometry").split()
        self.sw, self.sh = int(screen[0]), int(screen[1])
        self.switch = layout["switch"]
        # Places worth hitting more often than chance would: the controls.
        self.targets = list(layout.values())
        self.pictures = [self.reference(p) for p in range(10)]

    def xdo_out(self, *args):
        r = run(["xdotool", *args], env=self.env)
        return r.stdout.decode()

    def reference(self, position):
        png = os.path.join(self.work, f"s{position}.png")
        x, y, w, h = self.switch
        subprocess.run([os.path.join(self.opts.bin, "switch-render"), "--width", str(w),
                        "--height", str(h), "--mode", "decimal", "--position", str(position),
                        "--background", "clBtnFace", "--output", png], check=True,
                       stdout=subprocess.DEVNULL)
        return run(["convert", png, "-depth", "8", "rgb:-"]).stdout

    # Points: window-relative inside, or absolute on the screen outside the window.
    def inside(self):
        if self.rng.random() < 0.6:
            x, y, w, h = self.rng.choice(self.targets)
            return ["--window", self.demo.window, str(x + self.rng.randrange(max(w, 1))),
                    str(y + self.rng.randrange(max(h, 1)))]
        return ["--window", self.demo.window, str(self.rng.randrange(self.ww)),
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
            return ["type", "--delay", "0", text]
        return ["windowunmap", self.demo.window, "windowmap", self.demo.window]

    def send(self, commands, note=None):
        if note:
            self.recent.append(note)
        r = run(["xdotool", *commands], env=self.env)
        if r.returncode != 0 and self.demo.alive():
            raise Failure(f"xdotool failed: {r.stderr.decode().strip()}")

    def switch_position(self):
        x, y, w, h = self.switch
        shot = run(["import", "-window", self.demo.window, "-crop", f"{w}x{h}+{x}+{y}",
                    "+repage", "-depth", "8", "rgb:-"], env=self.env).stdout
        try:
            return self.pictures.index(shot)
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

    def check(self):
        self.checks += 1
        before = self.wait_position(None, "before the liveness click")
        button, after = ("3", before - 1) if before == 9 else ("1", before + 1)
        x, y, w, h = self.switch
        self.send(["mousemove", "--window", self.demo.window, str(x + w // 2), str(y + h // 2),
                   "mousedown", button, "mouseup", button],
                  f"check {self.checks}: button {button} on the switch at {before}")
        self.wait_position(after, f"liveness click {button} at position {before}")

    def drive(self):
        while self.sent < self.opts.events:
            batch = []
            for _ in range(min(self.opts.check_every, self.opts.events - self.sent)):
                event = self.event()
                self.sent += 1
                self.recent.append(f"#{self.sent}: " + " ".join(event))
                batch += event
            # One xdotool for the batch: starting one costs far more than an event.
            self.send(batch)
            self.check()


def read_layout(bin_dir, env):
    out = subprocess.run([os.path.join(bin_dir, "demo-pixels"), "layout"], check=True,
                         capture_output=True, env=env).stdout.decode()
    layout = {}
    for line in out.splitlines():
        parts = line.split()
        name = parts[0] if parts[0] != "panelswitch" else "panelswitch" + parts[1]
        layout[name] = tuple(int(v) for v in parts[-4:])
    return layout


def main():
    p = argparse.ArgumentParser()
    p.add_argument("bin")
    p.add_argument("--seed", type=int, default=None)
    p.add_argument("--events", type=int, default=1000)
    p.add_argument("--check-every", type=int, default=25)
    p.add_argument("--bound", type=float, default=5.0)
    p.add_argument("--tail", type=int, default=40, help="events shown on a failure")
    opts = p.parse_args()
    if opts.seed is None:
        opts.seed = int(os.environ.get("KT_RANDOM_SEED") or random.SystemRandom().randrange(10**9))
    print(f"seed {opts.seed}, {opts.events} events", flush=True)

    work = tempfile.mkdtemp(prefix="kt-random-")
    env = dict(os.environ)
    env.pop("KT_PLATFORM", None)
    env.pop("WAYLAND_DISPLAY", None)
    layout = read_layout(opts.bin, dict(env, KT_PLATFORM="headless"))
    xvfb = Xvfb("800x600x24")
    env["DISPLAY"] = xvfb.display
    demo = None
    driver = None
    started = time.monotonic()
    try:
        demo = Demo(opts.bin, env, os.path.join(work, "demo.log"))
        driver = Driver(opts, env, demo, layout, work)
        driver.wait_position(None, "at start")
        driver.drive()
        code = demo.close(opts.bound * 2)
        if code != 0:
            raise Failure(f"the demo ended with code {code} on SIGTERM")
    except Failure as f:
        keep = os.environ.get("E2E_KEEP", tempfile.gettempdir())
        shot = os.path.join(keep, f"random-input-{opts.seed}.png")
        if demo and demo.alive():
            run(["import", "-window", demo.window, shot], env=env)
        print(f"FAIL: seed {opts.seed}: {f}", file=sys.stderr)
        if driver:
            print(f"after {driver.sent} events and {driver.checks} checks; the last ones:",
                  file=sys.stderr)
            for line in driver.recent:
                print("  " + line, file=sys.stderr)
        if demo:
            print("demo output:\n" + demo.output(), file=sys.stderr)
            demo.close(1)
        if os.path.exists(shot):
            print(f"screenshot: {shot}", file=sys.stderr)
        print(f"replay: {sys.argv[0]} {opts.bin} --seed {opts.seed} --events {opts.events} "
              f"--check-every {opts.check_every}", file=sys.stderr)
        return 1
    finally:
        if demo and demo.alive():
            demo.close(1)
        xvfb.stop()
        subprocess.run(["rm", "-rf", work], check=False)
    print(f"ok: seed {opts.seed}, {driver.sent} events, {driver.checks} liveness checks, "
          f"{time.monotonic() - started:.0f} s")
    return 0


if __name__ == "__main__":
    sys.exit(main())
