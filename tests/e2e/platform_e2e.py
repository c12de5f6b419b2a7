#!/usr/bin/env python3
"""SwitchDemo against the display it is given, each mode on its own Xvfb.

    platform_e2e.py lost-release BIN  the window unmapped and mapped, then a press on the edit
                                      box released far outside the window (right, then middle):
                                      the single switch must still turn on left and right clicks
    platform_e2e.py no-server BIN     DISPLAY names a display no server answers: one line that
                                      says "no display", exit code 1, at once
    platform_e2e.py depth BIN D       an X screen of depth D: where the toolkit draws (15, 16,
                                      24) the window's pixels must equal the headless drawing
                                      cut to the screen's bits; elsewhere (8, 30) one line that
                                      names the depth and exit code 1
    platform_e2e.py clean-exit BIN    SIGTERM after the first frame: exit code 0 and no
                                      sanitizer report (run it from a sanitizer build)
"""
import os
import subprocess
import sys
import time

from xsession import (Demo, Failure, Screen, TestDisplay, read_layout, reference, run,
                      switch_pictures, with_e2e_platform, workdir)

DRAWN_DEPTHS = (15, 16, 24)
# A program under AddressSanitizer starts and stops several times slower.
BOUND = 15.0


def xdo(env, *args):
    r = run(["xdotool", *map(str, args)], env=env)
    if r.returncode != 0:
        raise Failure(f"xdotool {' '.join(map(str, args))}: {r.stderr.decode().strip()}")


def wait_pixels(screen, demo, rect, wanted, what, bound=5.0):
    """Waits until `rect` shows one of `wanted` (references); answers its index."""
    deadline = time.monotonic() + bound
    while True:
        if not demo.alive():
            raise Failure(f"the demo ended with code {demo.proc.returncode}: {demo.output()}")
        shot = screen.grab(demo.window, rect)
        if shot and shot[0] in wanted:
            return wanted.index(shot[0])
        if time.monotonic() > deadline:
            raise Failure(f"{what}: not on screen after {bound} s")
        time.sleep(0.05)


def one_line_exit(out, code, needle):
    lines = out.strip().splitlines()
    if code != 1:
        raise Failure(f"exit code {code}, expected 1; it said: {out}")
    if len(lines) != 1 or needle not in lines[0]:
        raise Failure(f"expected one line with \"{needle}\", got: {out!r}")
    print(f"ok: {lines[0]}")


def lost_release(bin_dir, work):
    layout = read_layout(bin_dir)
    display = TestDisplay()
    env = display.env()
    demo = Demo(bin_dir, env, work)
    screen = None
    try:
        w = demo.wait_window(env)
        screen = Screen(display.display)
        switch = layout["switch"]
        pictures = switch_pictures(bin_dir, switch, work, (8, 8, 8))
        position = wait_pixels(screen, demo, switch, pictures, "the switch at start")
        ex, ey, ew, eh = layout["edit"]
        sx, sy, sw, sh = switch
        for button in (3, 2):
            xdo(env, "windowunmap", w)
            xdo(env, "windowmap", w)
            xdo(env, "mousemove", "--window", w, ex + ew - 33, ey + eh // 2, "mousedown", button,
                "mousemove", 1200, 900, "mouseup", button)
            for click, step in ((1, 1), (3, -1)):
                xdo(env, "mousemove", "--window", w, sx + sw // 2, sy + sh // 2, "mousedown",
                    click, "mouseup", click)
                want = position + step
                wait_pixels(screen, demo, switch, [pictures[want]],
                            f"after the release of button {button} outside the window, a click "
                            f"of button {click} on the switch at {position} (expected {want})")
                position = want
            print(f"ok: button {button} released outside; the switch turns on clicks")
        code = demo.close(BOUND)
        if code != 0:
            raise Failure(f"the demo ended with code {code} on SIGTERM: {demo.output()}")
    finally:
        if screen:
            screen.close()
        demo.close(1)
        display.stop()


def no_server():
    for n in range(790, 900):
        if not any(os.path.exists(p) for p in (f"/tmp/.X11-unix/X{n}", f"/tmp/.X{n}-lock")):
            return n
    raise Failure("no free display number")


def run_to_end(bin_dir, env, bound):
    try:
        r = subprocess.run([os.path.join(bin_dir, "SwitchDemo")], env=env, capture_output=True,
                           stdin=subprocess.DEVNULL, timeout=bound)
    except subprocess.TimeoutExpired:
        raise Failure(f"still running after {bound} s")
    return r.returncode, (r.stdout + r.stderr).decode(errors="replace")


def depth(bin_dir, work, d):
    display = TestDisplay(f"800x600x{d}")
    env = display.env()
    try:
        if d not in DRAWN_DEPTHS:
            code, out = run_to_end(bin_dir, env, BOUND)
            one_line_exit(out, code, f"{d} bits per pixel")
            return
        expected = os.path.join(work, "window.png")
        subprocess.run([os.path.join(bin_dir, "demo-pixels"), "window", expected], check=True,
                       env=dict(env, KT_PLATFORM="headless"))
        size = subprocess.run(["identify", "-format", "%w %h", expected], check=True,
                              capture_output=True).stdout.split()
        demo = Demo(bin_dir, env, work)
        screen = None
        try:
            w = demo.wait_window(env)
            screen = Screen(display.display)
            rect = (0, 0, int(size[0]), int(size[1]))
            shot = None
            deadline = time.monotonic() + BOUND
            while shot is None and time.monotonic() < deadline:
                shot = screen.grab(w, rect)
                time.sleep(0.05)
            if shot is None:
                raise Failure(f"cannot read the window's {rect[2]}x{rect[3]} pixels")
            bits = shot[1]
            channels = "-".join(map(str, bits))
            want = reference(expected, bits)
            try:
                wait_pixels(screen, demo, rect, [want], f"the window on a {d}-bit screen")
            except Failure:
                shot = screen.grab(w, rect)
                if shot:
                    first = next((i for i, (a, b) in enumerate(zip(shot[0], want)) if a != b), 0)
                    px = first // 3
                    raise Failure(f"the window on a {d}-bit screen ({channels} bits per channel) "
                                  f"differs first at {px % rect[2]},{px // rect[2]}: "
                                  f"{tuple(shot[0][px * 3:px * 3 + 3])} on screen, expected "
                                  f"{tuple(want[px * 3:px * 3 + 3])}")
                raise
            print(f"ok: the window on a {d}-bit screen ({channels} bits per channel) is as drawn "
                  "headless")
        finally:
            if screen:
                screen.close()
            code = demo.close(BOUND)
            if code != 0:
                raise Failure(f"the demo ended with code {code}: {demo.output()}")
    finally:
        display.stop()


def clean_exit(bin_dir, work):
    layout = read_layout(bin_dir)
    display = TestDisplay()
    env = display.env()
    demo = Demo(bin_dir, env, work)
    try:
        demo.wait_window(env, BOUND)
        screen = Screen(display.display)
        pictures = switch_pictures(bin_dir, layout["switch"], work, (8, 8, 8))
        wait_pixels(screen, demo, layout["switch"], pictures, "the first frame", BOUND)
        screen.close()
        code = demo.close(BOUND)
        out = demo.output()
        if code != 0:
            raise Failure(f"exit code {code} on SIGTERM, expected 0; it said:\n{out}")
        if "Sanitizer" in out or "runtime error" in out:
            raise Failure(f"a sanitizer report:\n{out}")
        print(f"ok: exit code 0 on SIGTERM{'; it said: ' + out.strip() if out.strip() else ''}")
    finally:
        demo.close(1)
        display.stop()


def main():
    if len(sys.argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    mode, bin_dir = sys.argv[1], sys.argv[2]
    work = workdir()
    try:
        if mode == "lost-release":
            lost_release(bin_dir, work)
        elif mode == "no-server":
            env = dict(os.environ, DISPLAY=f":{no_server()}")
            env.pop("WAYLAND_DISPLAY", None)
            env.pop("KT_PLATFORM", None)
            env = with_e2e_platform(env)
            code, out = run_to_end(bin_dir, env, 5)
            one_line_exit(out, code, "no display")
        elif mode == "depth" and len(sys.argv) == 4:
            depth(bin_dir, work, int(sys.argv[3]))
        elif mode == "clean-exit":
            clean_exit(bin_dir, work)
        else:
            print(__doc__, file=sys.stderr)
            return 2
    except Failure as f:
        print(f"FAIL: {f}", file=sys.stderr)
        return 1
    finally:
        subprocess.run(["rm", "-rf", work], check=False)
    return 0


if __name__ == "__main__":
    sys.exit(main())
