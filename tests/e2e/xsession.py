"""A private display (display.py), SwitchDemo on it, and its pixels read back from the X server.

Pixels come through XGetImage and the visual's channel masks, so a 16-bit screen is read as the
5-6-5 values it holds; references are cut to the same number of bits per channel.
"""
import array
import ctypes
import os
import re
import signal
import subprocess
import sys
import tempfile

# The one harness of displays, shared with the shell tests and scripts.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts"))
from display import Display, Failure  # noqa: E402


def run(args, **kw):
    return subprocess.run(args, check=False, capture_output=True, **kw)


class TestDisplay(Display):
    """A private display whose programs run on the platform under test."""

    def env(self, base=None):
        env = super().env(base)
        env.pop("KT_PLATFORM", None)
        return with_e2e_platform(env)


def with_e2e_platform(env):
    """The platform under test: KT_E2E_PLATFORM, else the one a program picks by itself."""
    if os.environ.get("KT_E2E_PLATFORM"):
        env["KT_PLATFORM"] = os.environ["KT_E2E_PLATFORM"]
    return env


class Demo:
    def __init__(self, bin_dir, env, work):
        self.title = demo_title(bin_dir)
        self.log_path = os.path.join(work, "demo.log")
        self.log = open(self.log_path, "wb")
        self.proc = subprocess.Popen([os.path.join(bin_dir, "SwitchDemo")], env=env,
                                     stdout=self.log, stderr=subprocess.STDOUT,
                                     stdin=subprocess.DEVNULL)
        self.window = None

    def wait_window(self, env, bound=20):
        found = run(["timeout", str(bound), "xdotool", "search", "--sync", "--onlyvisible",
                     "--name", title_pattern(self.title)], env=env)
        ids = found.stdout.split()
        if not ids:
            raise Failure("no window; the demo said: " + self.output())
        self.window = int(ids[0])
        return self.window

    def output(self):
        self.log.flush()
        with open(self.log_path, "rb") as f:
            return f.read().decode(errors="replace")[-4000:]

    def alive(self):
        return self.proc.poll() is None

    def cpu_ticks(self):
        """User and system CPU time used so far, in clock ticks."""
        try:
            with open(f"/proc/{self.proc.pid}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
            return int(fields[11]) + int(fields[12])
        except (OSError, IndexError, ValueError):
            return None

    def stack(self):
        """The running demo's call stack, when gdb is there to tell."""
        r = run(["timeout", "30", "gdb", "-p", str(self.proc.pid), "-batch", "-nx", "-ex", "bt"])
        lines = [l for l in r.stdout.decode(errors="replace").splitlines() if l.startswith("#")]
        return "\n".join(lines) if lines else "(no stack: gdb missing or refused)"

    def wait(self, bound):
        """The exit code, or None when the demo is still running after `bound` seconds."""
        try:
            return self.proc.wait(timeout=bound)
        except subprocess.TimeoutExpired:
            return None

    def close(self, bound):
        """SIGTERM closes the window as its close button would; answers the exit code, or None
        when the demo had to be killed."""
        if self.alive():
            self.proc.send_signal(signal.SIGTERM)
        code = self.wait(bound)
        if code is None:
            self.proc.kill()
            self.proc.wait()
        return code


class _XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_ubyte)),
                ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
                ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                ("bits_per_pixel", ctypes.c_int), ("red_mask", ctypes.c_ulong),
                ("green_mask", ctypes.c_ulong), ("blue_mask", ctypes.c_ulong)]


_ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)


class Screen:
    """Reads a window's pixels from the X server."""

    def __init__(self, display):
        x = ctypes.cdll.LoadLibrary("libX11.so.6")
        x.XOpenDisplay.restype = ctypes.c_void_p
        x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x.XGetImage.restype = ctypes.POINTER(_XImage)
        x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        x.XDestroyImage.argtypes = [ctypes.POINTER(_XImage)]
        x.XCloseDisplay.argtypes = [ctypes.c_void_p]
        x.XSetErrorHandler.argtypes = [_ERROR_HANDLER]
        self.x = x
        # Xlib's own handler ends the process on BadMatch (a window not mapped): answer None.
        self.handler = _ERROR_HANDLER(lambda d, e: 0)
        x.XSetErrorHandler(self.handler)
        self.display = x.XOpenDisplay(display.encode())
        if not self.display:
            raise Failure(f"cannot open {display}")

    def close(self):
        self.x.XCloseDisplay(self.display)

    def grab(self, window, rect):
        """(pixels, bits): the channel values of `rect` (x, y, w, h) as bytes r, g, b per
        pixel, at the screen's own number of bits per channel; None when it cannot be read."""
        x, y, w, h = rect
        image = self.x.XGetImage(self.display, window, x, y, w, h, 0xFFFFFFFF, 2)  # ZPixmap
        if not image:
            return None
        try:
            im = image.contents
            if im.bits_per_pixel not in (16, 32) or im.byte_order != 0:
                raise Failure(f"unexpected image layout: {im.bits_per_pixel} bits per pixel, "
                              f"byte order {im.byte_order}")
            raw = ctypes.string_at(im.data, im.bytes_per_line * h)
            code = "H" if im.bits_per_pixel == 16 else "I"
            masks = (im.red_mask, im.green_mask, im.blue_mask)
            shifts = [(m & -m).bit_length() - 1 for m in masks]
            bits = tuple(bin(m).count("1") for m in masks)
            out = bytearray()
            for row in range(h):
                start = row * im.bytes_per_line
                values = array.array(code, raw[start:start + w * im.bits_per_pixel // 8])
                for v in values:
                    out += bytes(((v & m) >> s) & 0xFF for m, s in zip(masks, shifts))
            return bytes(out), bits
        finally:
            self.x.XDestroyImage(image)


def reference(png, bits):
    """A PNG's pixels as bytes r, g, b, each channel cut to `bits` as a screen would hold it."""
    raw = subprocess.run(["convert", png, "-depth", "8", "rgb:-"], check=True,
                         capture_output=True).stdout
    if bits == (8, 8, 8):
        return raw
    cut = [8 - b for b in bits]
    return bytes(v >> cut[i % 3] for i, v in enumerate(raw))


def switch_pictures(bin_dir, rect, work, bits):
    """The demo's single switch at each of its ten positions, as references."""
    _, _, w, h = rect
    pictures = []
    for p in range(10):
        png = os.path.join(work, f"switch-{w}x{h}-{p}.png")
        if not os.path.exists(png):
            subprocess.run([os.path.join(bin_dir, "switch-render"), "--width", str(w),
                            "--height", str(h), "--mode", "decimal", "--position", str(p),
                            "--background", "clBtnFace", "--output", png], check=True,
                           stdout=subprocess.DEVNULL)
        pictures.append(reference(png, bits))
    return pictures


def demo_title(bin_dir):
    """The title of the demo's window, as its form gives it."""
    env = dict(os.environ, KT_PLATFORM="headless")
    return subprocess.run([os.path.join(bin_dir, "demo-pixels"), "title"], check=True,
                          capture_output=True, env=env).stdout.decode().rstrip("\n")


def title_pattern(title):
    """xdotool's pattern (a POSIX extended expression) of exactly `title`."""
    return "^" + re.sub(r"([.^$*+?()[\]{}|\\])", r"\\\1", title) + "$"


def read_layout(bin_dir):
    """The demo's rectangles by name ("switch", "edit", "panelswitch1" ...), as x, y, w, h."""
    env = dict(os.environ, KT_PLATFORM="headless")
    out = subprocess.run([os.path.join(bin_dir, "demo-pixels"), "layout"], check=True,
                         capture_output=True, env=env).stdout.decode()
    layout = {}
    for line in out.splitlines():
        parts = line.split()
        name = parts[0] if parts[0] != "panelswitch" else "panelswitch" + parts[1]
        layout[name] = tuple(int(v) for v in parts[-4:])
    return layout


def workdir():
    return tempfile.mkdtemp(prefix="kt-e2e-")
