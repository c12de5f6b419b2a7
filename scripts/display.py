#!/usr/bin/env python3
"""Private displays for programs under test and for scripts: the one place that starts and stops
display servers and what runs on them, for Python tests (import it) and shell scripts (through
display.sh, which runs `display.py serve`).

A display is its parts in order: a server (SERVERS), then a window manager on it when one is
asked for (WINDOW_MANAGERS). Each part starts with the environment of those before it and may
change the environment of the programs on the display; the parts stop in reverse order. A new
kind of server (sway, weston, KWin: Wayland compositors) or a new part (an accessibility bus)
is one more entry.

    display.py serve [--server NAME] [--screen WxHxD] [--wm NAME]
        starts a display, prints what changes in the environment of its programs ("set NAME
        VALUE", "unset NAME"), "server PID" (the display server's process) and "ready", then
        stops it on SIGTERM, SIGINT or SIGHUP
"""
import argparse
import ctypes
import glob
import os
import select
import shutil
import signal
import socket as sock
import subprocess
import sys
import tempfile
import time


class Failure(Exception):
    pass


def _die_with_parent():
    """In a child before exec: the child gets SIGTERM when its starter ends, so that no server
    outlives a test that was killed."""
    PR_SET_PDEATHSIG = 1
    ctypes.CDLL(None, use_errno=True).prctl(PR_SET_PDEATHSIG, signal.SIGTERM, 0, 0, 0)


def _stop(proc):
    if proc.poll() is None:
        proc.terminate()
    proc.wait()


class Xvfb:
    """An X server in memory. -noreset: a program that starts after another one left need not
    wait for a reset, and what xrdb or setxkbmap set stays."""

    def __init__(self, screen, env):
        read_fd, write_fd = os.pipe()
        # -displayfd: Xvfb picks a free display number itself and writes it once it is ready.
        self.proc = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", screen, "-nolisten", "tcp",
             "-noreset"],
            pass_fds=(write_fd,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env,
            preexec_fn=_die_with_parent)
        os.close(write_fd)
        with os.fdopen(read_fd, "rb") as r:
            # The pipe ends when Xvfb does, so this waits only for a server that hangs.
            number = r.readline().strip() if select.select([r], [], [], 20)[0] else b""
        if not number:
            self.stop()
            raise Failure(f"Xvfb did not start with the screen {screen}")
        self.display = ":" + number.decode()
        self.pid = self.proc.pid
        # What would send a program elsewhere goes.
        self.changes = {"DISPLAY": self.display, "WAYLAND_DISPLAY": None, "SDL_VIDEODRIVER": None}

    def stop(self):
        _stop(self.proc)


class Sway:
    """A Wayland compositor in memory: sway on wlroots' headless backend, one output of the
    screen's size (the depth is ignored), no input devices of its own (wtype and our pointer
    client bring virtual ones), no Xwayland. Its runtime directory is private. sway refuses to
    run as root, so root starts it as nobody; root's programs still reach its socket.
    `second`: the scale of a second output, HEADLESS-2, right of the first and of the same
    logical size (its mode the screen's times that scale)."""

    def __init__(self, screen, env, scale=None, second=None):
        width, height = screen.split("x")[:2]
        self.dir = tempfile.mkdtemp(prefix="kt-sway-")
        config = os.path.join(self.dir, "config")
        with open(config, "w") as f:
            f.write("xwayland disable\n"
                    f"output HEADLESS-1 resolution {width}x{height} position 0 0"
                    f" scale {scale or 1}\n"
                    # The windows as on a stacking desktop, where the tests find them.
                    "for_window [title=\".*\"] floating enable\n")
            if second:
                f.write(f"output HEADLESS-2 resolution {round(int(width) * second)}x"
                        f"{round(int(height) * second)} position"
                        f" {round(int(width) / (scale or 1))} 0 scale {second}\n")
            if scale or second:
                # At a fractional scale, a window at a place of whole device pixels, without a
                # frame: its pixels then fall on the output's as they are.
                f.write("default_border none\ndefault_floating_border none\n"
                        "for_window [title=\".*\"] move position 0 0\n")
        argv = ["sway", "-c", config]
        if os.geteuid() == 0:
            shutil.chown(self.dir, "nobody", "nogroup")
            argv = ["setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"] + argv
        senv = dict(env)
        for name in ("DISPLAY", "WAYLAND_DISPLAY", "SWAYSOCK"):
            senv.pop(name, None)
        senv.update(XDG_RUNTIME_DIR=self.dir, HOME=self.dir, WLR_BACKENDS="headless",
                    WLR_LIBINPUT_NO_DEVICES="1", WLR_RENDERER="pixman",
                    WLR_HEADLESS_OUTPUTS="2" if second else "1")
        self.proc = subprocess.Popen(argv, env=senv, stdin=subprocess.DEVNULL,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                     preexec_fn=_die_with_parent)
        self.pid = self.proc.pid
        deadline = time.monotonic() + 20
        socket = ipc = None
        while not (socket and ipc):
            if self.proc.poll() is not None or time.monotonic() > deadline:
                self.stop()
                raise Failure("sway did not start")
            time.sleep(0.05)
            sockets = [p for p in glob.glob(os.path.join(self.dir, "wayland-*"))
                       if not p.endswith(".lock")]
            ipcs = glob.glob(os.path.join(self.dir, "sway-ipc.*.sock"))
            socket = os.path.basename(sockets[0]) if sockets else None
            ipc = ipcs[0] if ipcs else None
        self.display = socket
        # What would send a program elsewhere goes.
        self.changes = {"WAYLAND_DISPLAY": socket, "XDG_RUNTIME_DIR": self.dir, "SWAYSOCK": ipc,
                        "DISPLAY": None, "SDL_VIDEODRIVER": None}
        ready_env = dict(env, **{k: v for k, v in self.changes.items() if v is not None})
        while subprocess.run(["swaymsg", "-t", "get_outputs"], env=ready_env,
                             capture_output=True).returncode != 0:
            if self.proc.poll() is not None or time.monotonic() > deadline:
                self.stop()
                raise Failure("sway did not answer")
            time.sleep(0.05)

    def stop(self):
        _stop(self.proc)
        shutil.rmtree(self.dir, ignore_errors=True)


class Weston:
    """Weston on its headless backend with the pixman renderer: a compositor with no seat at
    all (no keyboard, no pointer) and no xdg-decoration, for rendering without input. Its
    runtime directory is private. It runs with --debug, which lets weston-screenshooter take
    the output's pixels."""

    def __init__(self, screen, env):
        width, height = screen.split("x")[:2]
        self.dir = tempfile.mkdtemp(prefix="kt-weston-")
        wenv = dict(env)
        for name in ("DISPLAY", "WAYLAND_DISPLAY"):
            wenv.pop(name, None)
        wenv["XDG_RUNTIME_DIR"] = self.dir
        socket = "wayland-kt"
        self.proc = subprocess.Popen(
            ["weston", "--backend=headless-backend.so", "--use-pixman", f"--width={width}",
             f"--height={height}", f"--socket={socket}", "--idle-time=0", "--debug"],
            env=wenv, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL, preexec_fn=_die_with_parent)
        self.pid = self.proc.pid
        deadline = time.monotonic() + 20
        path = os.path.join(self.dir, socket)
        while True:
            if self.proc.poll() is not None or time.monotonic() > deadline:
                self.stop()
                raise Failure("weston did not start")
            try:
                with sock.socket(sock.AF_UNIX, sock.SOCK_STREAM) as s:
                    s.connect(path)
                break
            except OSError:
                time.sleep(0.05)
        self.display = socket
        self.changes = {"WAYLAND_DISPLAY": socket, "XDG_RUNTIME_DIR": self.dir,
                        "DISPLAY": None, "SDL_VIDEODRIVER": None}

    def stop(self):
        _stop(self.proc)
        shutil.rmtree(self.dir, ignore_errors=True)


class KWin:
    """KDE's compositor on its virtual backend at a scale, for a fractional scale as a desktop
    shows it: its screen the given size in device pixels, no Xwayland, no lock screen. A rule
    puts every window at the top left without a frame, so that its pixels fall on the output's
    as they are. It has a session bus of its own, where its ScreenShot2 interface answers
    anyone (KWIN_SCREENSHOT_NO_PERMISSION_CHECKS). Its runtime and configuration directories
    are private."""

    def __init__(self, screen, env, scale):
        width, height = (int(v) for v in screen.split("x")[:2])
        self.dir = tempfile.mkdtemp(prefix="kt-kwin-")
        self.procs = []
        config = os.path.join(self.dir, "config")
        os.mkdir(config)
        with open(os.path.join(config, "kwinrulesrc"), "w") as f:
            f.write("[General]\ncount=1\nrules=kt\n\n[kt]\nDescription=top left, no frame\n"
                    "position=0,0\npositionrule=2\nnoborder=true\nnoborderrule=2\n"
                    "wmclassmatch=0\n")
        with open(os.path.join(config, "kdeglobals"), "w") as f:
            f.write("[KDE]\nAnimationDurationFactor=0\n")  # windows appear at once
        bus = os.path.join(self.dir, "bus")
        try:
            self.procs.append(subprocess.Popen(
                ["dbus-daemon", "--session", "--nofork", "--nopidfile", f"--address=unix:path={bus}"],
                env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                stderr=subprocess.DEVNULL, preexec_fn=_die_with_parent))
            kenv = dict(env)
            for name in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"):
                kenv.pop(name, None)
            kenv.update(XDG_RUNTIME_DIR=self.dir, XDG_CONFIG_HOME=config, HOME=self.dir,
                        DBUS_SESSION_BUS_ADDRESS=f"unix:path={bus}",
                        KWIN_SCREENSHOT_NO_PERMISSION_CHECKS="1")
            socket = "wayland-kt"
            args = ["--virtual", "--scale", str(scale), "--width", str(round(width / scale)),
                    "--height", str(round(height / scale)), "--socket", socket,
                    "--no-lockscreen", "--no-global-shortcuts", "--no-kactivities"]
            self.pid = self._start_kwin(args, kenv)
            deadline = time.monotonic() + 30
            while not (os.path.exists(os.path.join(self.dir, socket)) and subprocess.run(
                    ["dbus-send", "--session", "--print-reply", "--dest=org.kde.KWin",
                     "/org/kde/KWin/ScreenShot2", "org.freedesktop.DBus.Properties.Get",
                     "string:org.kde.KWin.ScreenShot2", "string:Version"],
                    env=kenv, capture_output=True).returncode == 0):
                if any(p.poll() is not None for p in self.procs) or time.monotonic() > deadline:
                    raise Failure("kwin_wayland did not start")
                time.sleep(0.1)
        except BaseException:
            self.stop()
            raise
        self.display = socket
        self.changes = {"WAYLAND_DISPLAY": socket, "XDG_RUNTIME_DIR": self.dir,
                        "DBUS_SESSION_BUS_ADDRESS": f"unix:path={bus}", "DISPLAY": None,
                        "SDL_VIDEODRIVER": None}

    def _start_kwin(self, args, env):
        program = shutil.which("kwin_wayland")
        if not program:
            raise Failure("kwin_wayland is missing")
        for attempt in (program, None):
            if attempt is None:
                # Debian's binary carries a file capability (cap_sys_resource), which a process
                # whose bounding set lacks it may not run (a container's): a plain copy may. It
                # keeps the name, which KWin looks for.
                os.mkdir(os.path.join(self.dir, "bin"))
                attempt = os.path.join(self.dir, "bin", "kwin_wayland")
                shutil.copy(program, attempt)
            try:
                proc = subprocess.Popen([attempt] + args, env=env, stdin=subprocess.DEVNULL,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                        preexec_fn=_die_with_parent)
            except PermissionError:
                continue
            self.procs.append(proc)
            return proc.pid
        raise Failure("kwin_wayland may not be run here")

    def stop(self):
        for proc in reversed(self.procs):
            _stop(proc)
        self.procs = []
        shutil.rmtree(self.dir, ignore_errors=True)


class WindowManager:
    """A window manager, ready once it names itself on the root window (EWMH)."""

    def __init__(self, argv, env, bound=5.0):
        self.name = argv[0]
        self.proc = subprocess.Popen(argv, env=env, stdin=subprocess.DEVNULL,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                     preexec_fn=_die_with_parent)
        self.changes = {}
        deadline = time.monotonic() + bound
        while b"window id" not in subprocess.run(
                ["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=env,
                capture_output=True).stdout:
            if self.proc.poll() is not None or time.monotonic() > deadline:
                self.stop()
                raise Failure(f"{self.name} did not start")
            time.sleep(0.1)

    def stop(self):
        _stop(self.proc)


SERVERS = {"xvfb": lambda screen, env: Xvfb(screen, env),
           "sway": lambda screen, env: Sway(screen, env),
           "sway-1.5": lambda screen, env: Sway(screen, env, scale=1.5),
           "sway-2": lambda screen, env: Sway(screen, env, scale=2),
           "sway-1+1.5": lambda screen, env: Sway(screen, env, second=1.5),
           "weston": lambda screen, env: Weston(screen, env),
           "kwin-1.5": lambda screen, env: KWin(screen, env, scale=1.5)}
WINDOW_MANAGERS = {"openbox": lambda env: WindowManager(["openbox"], env)}


class Display:
    """A private display: `display` its name, `env()` the environment of programs on it,
    `server_pid` the server's process; `stop()` ends it (after the programs on it, or they may
    hang in their teardown)."""

    def __init__(self, screen="800x600x24", wm=None, server="xvfb"):
        self.parts = []
        self.changes = {}
        try:
            first = SERVERS[server](screen, Display.env(self))
            self._add(first)
            self.display = first.display
            self.server_pid = first.pid
            if wm:
                if wm not in WINDOW_MANAGERS:
                    raise Failure(f"no window manager {wm!r}; known: {', '.join(WINDOW_MANAGERS)}")
                self._add(WINDOW_MANAGERS[wm](Display.env(self)))
        except BaseException:
            self.stop()
            raise

    def _add(self, part):
        self.parts.append(part)
        self.changes.update(part.changes)

    def env(self, base=None):
        env = dict(os.environ if base is None else base)
        for name, value in self.changes.items():
            if value is None:
                env.pop(name, None)
            else:
                env[name] = value
        return env

    def stop(self):
        while self.parts:
            self.parts.pop().stop()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.stop()


def serve(opts):
    _die_with_parent()  # as for the servers: the display ends with the script that asked for it
    try:
        d = Display(opts.screen, opts.wm, opts.server)
    except Failure as f:
        print(f, file=sys.stderr)
        return 1
    try:
        for name, value in d.changes.items():
            print(f"unset {name}" if value is None else f"set {name} {value}")
        print(f"server {d.server_pid}")
        print("ready", flush=True)
        # The reader is gone once it has read "ready"; nothing more goes to it.
        devnull = os.open(os.devnull, os.O_WRONLY)
        os.dup2(devnull, 1)
        os.close(devnull)
        stops = {signal.SIGTERM, signal.SIGINT, signal.SIGHUP}
        signal.pthread_sigmask(signal.SIG_BLOCK, stops)
        signal.sigwait(stops)
    finally:
        d.stop()
    return 0


def main():
    p = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    sub = p.add_subparsers(dest="command", required=True)
    s = sub.add_parser("serve", help="start a display and keep it until SIGTERM")
    s.add_argument("--server", choices=sorted(SERVERS), default="xvfb")
    s.add_argument("--screen", default="800x600x24", help="WIDTHxHEIGHTxDEPTH")
    s.add_argument("--wm", choices=sorted(WINDOW_MANAGERS), help="a window manager on it")
    opts = p.parse_args()
    return serve(opts)


if __name__ == "__main__":
    sys.exit(main())
