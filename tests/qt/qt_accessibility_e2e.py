#!/usr/bin/python3
"""Our Qt widgets read as a screen reader reads them, through Qt's own AT-SPI bridge.

    qt_accessibility_e2e.py WINDOW_PROGRAM

On its own session bus (dbus-run-session) with the accessibility bus launcher, the window of
qt-a11y-window runs on a private Xvfb (Qt's xcb platform) with Qt's bridge on. pyatspi then
reads the switch (a dial: name, value, range, step, the digit it shows), the panel (a grouping
named by its caption, its setting as value text, its eight switches as dials named by caption
and number), turns a switch through Value and through the Increase action and sees the widget
follow, and hears the value change of a click by xdotool.

Needs /usr/bin/python3 with pyatspi (python3-pyatspi), dbus-run-session (dbus) and
at-spi-bus-launcher (at-spi2-core).
"""
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from xsession import Failure, Screen, TestDisplay, run  # noqa: E402

LAUNCHERS = ("/usr/libexec/at-spi-bus-launcher", "/usr/lib/at-spi2-core/at-spi-bus-launcher")
TITLE = "ktRotarySwitch Qt accessibility"
BOUND = 10.0
SWITCH = (10, 10, 40, 70)  # where qt-a11y-window puts the switch


def check(condition, what):
    if not condition:
        raise Failure(what)
    print("ok:", what)


def pump(seconds):
    from gi.repository import GLib
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if not context.iteration(False):
            time.sleep(0.01)


def wait_for(condition, what, bound=5.0):
    deadline = time.monotonic() + bound
    while not condition():
        if time.monotonic() > deadline:
            raise Failure(what + f": not after {bound} s")
        pump(0.05)
    print("ok:", what)


def wait_bus():
    from gi.repository import Gio
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    deadline = time.monotonic() + BOUND
    while True:
        try:
            return bus.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress",
                                 None, None, Gio.DBusCallFlags.NONE, 5000, None)
        except Exception as e:  # the launcher is not up yet
            if time.monotonic() > deadline:
                raise Failure(f"no accessibility bus: {e}")
            time.sleep(0.1)


def find_frame(title, bound):
    import pyatspi
    deadline = time.monotonic() + bound
    while True:
        for app in pyatspi.Registry.getDesktop(0):
            if app is None:
                continue
            for window in app:
                if window is not None and window.name == title:
                    return window
        if time.monotonic() > deadline:
            return None
        pump(0.1)


def find_all(root, role):
    out = []

    def walk(a):
        if a.getRole() == role:
            out.append(a)
        for c in a:
            walk(c)
    walk(root)
    return out


def value_text(a):
    """The digit the switch shows, as AT-SPI carries it: Value's Text (AT-SPI 2.46) or the
    "valuetext" attribute where the toolkit's bridge has them; Qt's has neither, and carries
    it as the description."""
    from gi.repository import Atspi
    try:
        text = Atspi.Value.get_text(a)
    except Exception:  # an older AT-SPI
        text = None
    if text:
        return text
    attributes = dict(x.split(":", 1) for x in a.getAttributes())
    return attributes.get("valuetext") or a.description


class Program:
    def __init__(self, path, env):
        self.out = []
        self.proc = subprocess.Popen([path], env=env, stdout=subprocess.PIPE,
                                     stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL)
        os.set_blocking(self.proc.stdout.fileno(), False)

    def lines(self):
        chunk = self.proc.stdout.read()
        if chunk:
            self.out.extend(chunk.decode(errors="replace").splitlines())
        return self.out

    def close(self):
        if self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(5)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()


def main(program):
    import pyatspi
    launcher = next((p for p in LAUNCHERS if os.path.exists(p)), None)
    if not launcher:
        raise Failure("at-spi-bus-launcher missing (at-spi2-core)")
    bus = subprocess.Popen([launcher, "--launch-immediately"], stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL)
    display = TestDisplay()
    app = None
    try:
        wait_bus()
        env = display.env()
        env.update(QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        for name in ("QT_SCALE_FACTOR", "KT_SCALE", "QT_ACCESSIBILITY"):
            env.pop(name, None)
        app = Program(program, env)
        found = run(["timeout", "20", "xdotool", "search", "--sync", "--onlyvisible", "--name",
                     "^" + TITLE + "$"], env=env).stdout.split()
        if not found:
            raise Failure("no window: " + "\n".join(app.lines()))
        window = int(found[0])
        frame = find_frame(TITLE, BOUND)
        check(frame is not None, "the window is on the registry, named by its title")
        read_and_turn(frame, app, env, window)
        check(app.proc.poll() is None, "the program is alive")
    finally:
        if app:
            app.close()
        display.stop()
        bus.terminate()
        bus.wait()


def read_and_turn(frame, app, env, window):
    import pyatspi
    dials = find_all(frame, pyatspi.ROLE_DIAL)
    names = [d.name for d in dials]
    check(names == ["Switch"] + [f"State {i}" for i in range(1, 9)], f"dial names: {names}")
    sw = dials[0]
    v = sw.queryValue()
    check((v.currentValue, v.minimumValue, v.maximumValue, v.minimumIncrement) == (10, 0, 15, 1),
          "the switch: value 10, from 0 to 15 in steps of 1")
    check(value_text(sw) == "A", f"the switch shows its value as \"A\" ({value_text(sw)!r})")
    actions = sw.queryAction()
    check([actions.getName(i) for i in range(actions.nActions)] == ["Increase", "Decrease"],
          "the switch: Increase and Decrease")

    panels = [c for c in frame if c.getRole() == pyatspi.ROLE_PANEL]
    check(len(panels) == 1, "the panel is a grouping (role panel)")
    panel = panels[0]
    check(panel.name == "State", f"the panel is named by its caption ({panel.name!r})")
    check([c for c in panel] == dials[1:], "the panel's children are its eight switches")
    check(panel.description == "104A022F", f"the panel's setting ({panel.description!r})")
    values = [int(d.queryValue().currentValue) for d in dials[1:]]
    check(values == [1, 0, 4, 10, 0, 2, 2, 15], f"the panel's switches: {values}")
    texts = [value_text(d) for d in dials[1:]]
    check(texts == ["1", "0", "4", "A", "0", "2", "2", "F"], f"their digits: {texts}")
    fourth = dials[4].queryValue()
    check((fourth.minimumValue, fourth.maximumValue, fourth.minimumIncrement) == (0, 15, 1),
          "a panel's hexadecimal switch goes from 0 to 15 in steps of 1")

    heard = []
    pyatspi.Registry.registerEventListener(
        lambda e: heard.append((e.source.name, int(e.source.queryValue().currentValue))),
        "object:property-change:accessible-value")
    pump(0.5)  # the bridge learns of the listener

    def said(line):
        return line in app.lines()

    screen = Screen(env["DISPLAY"])
    before = screen.grab(window, SWITCH)
    v.currentValue = 12
    wait_for(lambda: said("switch 12"), "set through Value, the switch turns to 12")
    wait_for(lambda: screen.grab(window, SWITCH) != before, "the switch's picture changed")
    screen.close()
    check(value_text(sw) == "C", "and shows C")
    fourth.currentValue = 11
    wait_for(lambda: said("panel 104B022F"), "set through Value, the panel's fourth switch turns")
    check(panel.description == "104B022F" and value_text(dials[4]) == "B",
          "the setting and the digit follow")
    wait_for(lambda: ("State 4", 11) in heard, "a value-change event came for State 4")

    actions.doAction(0)
    wait_for(lambda: said("switch 13"), "Increase turns the switch up")
    dials[8].queryAction().doAction(0)
    pump(0.3)
    check(not said("panel 104B0220") and dials[8].queryValue().currentValue == 15,
          "Increase stops at the end (State 8 stays at F)")
    dials[8].queryAction().doAction(1)
    wait_for(lambda: said("panel 104B022E"), "Decrease turns State 8 down")

    # A click on the screen, by xdotool: the switch turns and the screen reader hears it.
    x, y, w, h = SWITCH
    r = run(["xdotool", "mousemove", "--window", str(window), str(x + w // 2), str(y + h // 2),
             "click", "1"], env=env)
    check(r.returncode == 0, "xdotool clicks the switch")
    wait_for(lambda: said("switch 14"), "the click turns the switch to 14")
    wait_for(lambda: ("Switch", 14) in heard, "a value-change event came for the click")
    check(value_text(sw) == "E", "the switch shows E")


if __name__ == "__main__":
    if os.environ.get("KT_A11Y_PRIVATE_SESSION") != "1":
        env = dict(os.environ, KT_A11Y_PRIVATE_SESSION="1")
        sys.exit(subprocess.run(["dbus-run-session", "--", sys.executable, *sys.argv],
                                env=env).returncode)
    try:
        main(sys.argv[1])
    except Failure as e:
        print("FAIL:", e)
        sys.exit(1)
    print("qt accessibility: all passed")
