#!/usr/bin/python3
"""SwitchDemo read as a screen reader reads it: AT-SPI 2 over a private session bus.

    accessibility_e2e.py BIN          the tree, values, focus, events and hostile calls
    accessibility_e2e.py BIN orca     Orca 43 (Debian's orca) with its debug log: what it would
                                      speak for the demo's switches as the focus moves and one
                                      turns

On its own session bus (dbus-run-session) with the accessibility bus launcher and the demo on a
private Xvfb: while the session's accessibility is off the demo stays off the registry; turned
on, it comes. pyatspi then reads the whole tree (roles, names, the values of all nine switches
with the digit as "valuetext", the panel's setting, the edit box's text), sets a switch through
Value and sees the window and the edit box follow, follows the focus through Tab and hears the
value change of a click. Last, hostile calls straight on the accessibility bus (wrong
signatures, huge indices, objects that do not exist, a flood) each get an error or an answer,
and the demo lives on and still answers.

Needs /usr/bin/python3 with pyatspi (python3-pyatspi), dbus-run-session (dbus) and
at-spi-bus-launcher (at-spi2-core).
"""
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from xsession import Demo, Failure, Screen, TestDisplay, read_layout, run, workdir  # noqa: E402

LAUNCHERS = ("/usr/libexec/at-spi-bus-launcher", "/usr/lib/at-spi2-core/at-spi-bus-launcher")
BOUND = 10.0


def check(condition, what):
    if not condition:
        raise Failure(what)
    print("ok:", what)


def xdo(env, *args):
    r = run(["xdotool", *map(str, args)], env=env)
    if r.returncode != 0:
        raise Failure(f"xdotool {' '.join(map(str, args))}: {r.stderr.decode().strip()}")


class Session:
    """The session bus's side: org.a11y.Bus and its Status."""

    def __init__(self):
        from gi.repository import Gio
        self.Gio = Gio
        self.bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)

    def call(self, method, args, iface="org.a11y.Bus"):
        from gi.repository import GLib
        return self.bus.call_sync("org.a11y.Bus", "/org/a11y/bus", iface, method,
                                  args, None, self.Gio.DBusCallFlags.NONE, 5000, None)

    def wait_bus(self):
        deadline = time.monotonic() + BOUND
        while True:
            try:
                return self.call("GetAddress", None).unpack()[0]
            except Exception as e:  # the launcher is not up yet
                if time.monotonic() > deadline:
                    raise Failure(f"no accessibility bus: {e}")
                time.sleep(0.1)

    def set_enabled(self, on):
        from gi.repository import GLib
        self.call("Set", GLib.Variant("(ssv)", ("org.a11y.Status", "IsEnabled",
                                                GLib.Variant("b", on))),
                  iface="org.freedesktop.DBus.Properties")


def pump(seconds):
    from gi.repository import GLib
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if not context.iteration(False):
            time.sleep(0.01)


def find_app(name, bound):
    import pyatspi
    deadline = time.monotonic() + bound
    while True:
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is not None and app.name == name:
                return app
        if time.monotonic() > deadline:
            return None
        pump(0.1)


def wait_for(condition, what, bound=5.0):
    deadline = time.monotonic() + bound
    while not condition():
        if time.monotonic() > deadline:
            raise Failure(what + f": not after {bound} s")
        pump(0.05)
    print("ok:", what)


def dials(frame):
    import pyatspi
    out = []

    def walk(a):
        if a.getRole() == pyatspi.ROLE_DIAL:
            out.append(a)
        for c in a:
            walk(c)
    walk(frame)
    return out


def attributes(a):
    return dict(x.split(":", 1) for x in a.getAttributes())


def read_tree(app, title):
    import pyatspi
    check(app.getRole() == pyatspi.ROLE_APPLICATION and app.childCount == 1,
          "the application has one window")
    frame = app[0]
    check(frame.getRole() == pyatspi.ROLE_FRAME and frame.name == title,
          f"the window is a frame named by its caption ({title!r})")
    roles = [c.getRoleName() for c in frame]
    check(roles == ["label", "label", "label", "dial", "panel", "text"],
          f"the window's children in order: {roles}")
    labels = [c.name for c in frame if c.getRole() == pyatspi.ROLE_LABEL]
    check("decimal mode" in labels and "hex mode" in labels, "labels are named by their captions")
    panel = frame[4]
    check(panel.name == "State" and panel.childCount == 8, "the panel: its caption, 8 switches")
    check(panel.description == "104A022F", "the panel's setting is its description")
    all_dials = dials(frame)
    check(len(all_dials) == 9, "nine dials")
    names = [d.name for d in all_dials]
    check(names == ["Switch"] + [f"Switch {i}" for i in range(1, 9)], f"dial names: {names}")
    values = [int(d.queryValue().currentValue) for d in all_dials]
    check(values == [4, 1, 0, 4, 10, 0, 2, 2, 15], f"values: {values}")
    texts = [attributes(d)["valuetext"] for d in all_dials]
    check(texts == ["4", "1", "0", "4", "A", "0", "2", "2", "F"], f"value texts: {texts}")
    v = all_dials[4].queryValue()
    check((v.minimumValue, v.maximumValue, v.minimumIncrement) == (0, 15, 1),
          "a hexadecimal switch goes from 0 to 15 in steps of 1")
    edit = frame[5]
    check(edit.queryText().getText(0, -1) == "", "the edit box starts empty")
    actions = edit.queryAction()
    check(actions.nActions == 1 and actions.getName(0) == "activate", "the edit box: activate")
    switch_actions = all_dials[0].queryAction()
    check([switch_actions.getName(i) for i in range(switch_actions.nActions)] ==
          ["increase", "decrease"], "a switch: increase and decrease")
    return frame, panel, all_dials, edit


def main(bin_dir):
    launcher = next((p for p in LAUNCHERS if os.path.exists(p)), None)
    if not launcher:
        raise Failure("at-spi-bus-launcher missing (at-spi2-core)")
    bus = subprocess.Popen([launcher, "--launch-immediately"], stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL)
    xvfb = TestDisplay()
    work = workdir()
    demo = None
    try:
        session = Session()
        a11y_address = session.wait_bus()
        session.set_enabled(False)
        layout = read_layout(bin_dir)
        env = xvfb.env()
        env.pop("KT_ACCESSIBILITY", None)
        demo = Demo(bin_dir, env, work)
        demo.wait_window(env)
        import pyatspi
        check(find_app("SwitchDemo", 1.5) is None,
              "while the session's accessibility is off, the demo is not on the registry")
        session.set_enabled(True)
        app = find_app("SwitchDemo", BOUND)
        check(app is not None, "turned on, the demo registers")
        frame, panel, all_dials, edit = read_tree(app, demo.title)

        values, focused = [], []
        pyatspi.Registry.registerEventListener(
            lambda e: values.append((e.source.name, int(e.source.queryValue().currentValue))),
            "object:property-change:accessible-value")
        pyatspi.Registry.registerEventListener(
            lambda e: e.detail1 and focused.append(e.source.name), "object:state-changed:focused")

        screen = Screen(xvfb.display)
        rect = layout["panelswitch4"]
        before = screen.grab(demo.window, rect)
        all_dials[4].queryValue().currentValue = 11
        wait_for(lambda: edit.queryText().getText(0, -1) == "104B022F",
                 "set through Value, the panel's switch turns and the edit box shows it")
        wait_for(lambda: screen.grab(demo.window, rect) != before,
                 "the switch's picture changed")
        check(attributes(all_dials[4])["valuetext"] == "B" and panel.description == "104B022F",
              "value text and setting follow")
        wait_for(lambda: ("Switch 4", 11) in values, "a value-change event came for it")

        # The focus: the single switch has it first, Tab goes on through the panel.
        check(all_dials[0].getState().contains(pyatspi.STATE_FOCUSED),
              "the single switch has the focus")
        xdo(env, "windowfocus", "--sync", demo.window)
        xdo(env, "key", "--window", demo.window, "Tab")
        wait_for(lambda: "Switch 1" in focused, "Tab: the focus event names the panel's Switch 1")
        check(all_dials[1].getState().contains(pyatspi.STATE_FOCUSED) and
              not all_dials[0].getState().contains(pyatspi.STATE_FOCUSED),
              "the focused state moved with it")

        # A click turns the single switch: the event says so.
        x, y, w, h = layout["switch"]
        xdo(env, "mousemove", "--window", demo.window, x + w // 2, y + h // 2)
        xdo(env, "click", 1)
        wait_for(lambda: ("Switch", 5) in values, "a click is heard as a value change")
        wait_for(lambda: edit.queryText().getText(0, -1) == "5", "the edit box says 5")

        hostile(a11y_address, demo)
        all_dials[0].queryValue().currentValue = 7
        wait_for(lambda: edit.queryText().getText(0, -1) == "7",
                 "after the hostile calls the demo still answers and turns")
        check(demo.alive(), "the demo is alive")

        # The accessibility bus goes away under it: the demo lets it go, takes input, stays idle.
        daemons = run(["ps", "-o", "pid=", "--ppid", str(bus.pid)]).stdout.split()
        check(daemons, "the launcher's bus daemon runs")
        for pid in daemons:
            os.kill(int(pid), 15)
        time.sleep(0.5)
        xdo(env, "click", 1)
        time.sleep(0.5)
        ticks = demo.cpu_ticks()
        time.sleep(1.0)
        used = demo.cpu_ticks() - ticks
        check(demo.alive() and used < 10,
              f"with the bus gone the demo lives on and idles ({used} ticks in 1 s; "
              f"alive: {demo.alive()}, {demo.output()[-300:]!r})")
        screen.close()
    finally:
        if demo:
            demo.close(5)
        xvfb.stop()
        bus.terminate()
        bus.wait()


def orca(bin_dir):
    """Orca reads the demo; its debug log tells what it would speak (no speech server needed)."""
    launcher = next((p for p in LAUNCHERS if os.path.exists(p)), None)
    if not launcher:
        raise Failure("at-spi-bus-launcher missing (at-spi2-core)")
    bus = subprocess.Popen([launcher, "--launch-immediately"], stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL)
    xvfb = TestDisplay()
    work = workdir()
    log = os.path.join(work, "orca.log")
    reader = demo = None
    try:
        Session().wait_bus()
        env = xvfb.env()
        env.pop("KT_ACCESSIBILITY", None)
        os.makedirs(os.path.join(work, "orca-prefs"))
        reader = subprocess.Popen(["orca", "-u", os.path.join(work, "orca-prefs"),
                                   "--debug-file", log], env=env,
                                  stdout=open(os.path.join(work, "orca.out"), "wb"),
                                  stderr=subprocess.STDOUT)

        def spoken():
            with open(log, errors="replace") as f:
                return [l.split("SPEECH OUTPUT: ", 1)[1].split("'{", 1)[0].strip("'")
                        for l in f if "SPEECH OUTPUT: " in l]
        # Orca writes its log in blocks: it is read once Orca has ended, and the keys are
        # given time to be spoken meanwhile.
        time.sleep(4)
        demo = Demo(bin_dir, env, work)
        demo.wait_window(env)
        time.sleep(2)  # registered: Orca turned the session's accessibility on
        xdo(env, "windowfocus", "--sync", demo.window)
        keys = ["Tab"] * 4 + ["Up"] + ["Tab"] * 6 + ["Up"]
        for key in keys:
            xdo(env, "key", "--window", demo.window, key)
            time.sleep(0.7)
        time.sleep(1)
        check(demo.alive(), "the demo is alive")
        reader.terminate()
        reader.wait(10)
        said = spoken()
        print("Orca said:", said)
        wanted = ["Switch 1 dial 1.", "Switch 2 dial 0.", "Switch 3 dial 4.", "Switch 4 dial A.",
                  "B", "Switch dial 4.", "5"]
        at = 0
        for words in said:
            if at < len(wanted) and words == wanted[at]:
                at += 1
        check(at == len(wanted), f"Orca spoke, in order: {wanted}")
    finally:
        if demo:
            demo.close(5)
        if reader and reader.poll() is None:
            reader.terminate()
            try:
                reader.wait(5)
            except subprocess.TimeoutExpired:
                reader.kill()
        xvfb.stop()
        bus.terminate()
        bus.wait()


def hostile(address, demo):
    """Calls no client library would make, straight on the accessibility bus."""
    from gi.repository import Gio, GLib
    conn = Gio.DBusConnection.new_for_address_sync(
        address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT |
        Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)
    names = conn.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus",
                           "org.freedesktop.DBus", "ListNames", None, None,
                           Gio.DBusCallFlags.NONE, 5000, None).unpack()[0]
    root = "/org/a11y/atspi/accessible/root"

    def call(name, path, iface, method, args, timeout=5000):
        return conn.call_sync(name, path, iface, method, args, None, Gio.DBusCallFlags.NONE,
                              timeout, None)

    target = None
    for name in names:
        if not name.startswith(":"):
            continue
        try:
            got = call(name, root, "org.freedesktop.DBus.Properties", "Get",
                       GLib.Variant("(ss)", ("org.a11y.atspi.Accessible", "Name")), 1000)
            if got.unpack()[0] == "SwitchDemo":
                target = name
        except GLib.Error:
            pass
    check(target is not None, "the demo answers on the accessibility bus")
    first = call(target, root, "org.a11y.atspi.Accessible", "GetChildAtIndex",
                 GLib.Variant("(i)", (0,))).unpack()[0][1]
    switch = None
    for path in [p for _, p in call(target, first, "org.a11y.atspi.Accessible", "GetChildren",
                                    None).unpack()[0]]:
        role = call(target, path, "org.a11y.atspi.Accessible", "GetRole", None).unpack()[0]
        if role == 15:
            switch = path
    A = "org.a11y.atspi.Accessible"
    P = "org.freedesktop.DBus.Properties"
    cases = [
        ("a wrong signature", root, A, "GetChildAtIndex", GLib.Variant("(s)", ("0",))),
        ("a huge index", root, A, "GetChildAtIndex", GLib.Variant("(i)", (2**31 - 1,))),
        ("a negative index", first, A, "GetChildAtIndex", GLib.Variant("(i)", (-1,))),
        ("an object never made", "/org/a11y/atspi/accessible/999999", A, "GetRole", None),
        ("a number too large", "/org/a11y/atspi/accessible/18446744073709551616", A, "GetRole",
         None),
        ("a number with a leading zero", "/org/a11y/atspi/accessible/01", A, "GetRole", None),
        ("a path that is no number", "/org/a11y/atspi/accessible/x", A, "GetRole", None),
        ("an interface it lacks", first, "org.a11y.atspi.Value", "GetRole", None),
        ("an unknown method", first, A, "Explode", None),
        ("an unknown property", first, P, "Get", GLib.Variant("(ss)", (A, "Colour"))),
        ("a Get with a wrong signature", first, P, "Get", GLib.Variant("(i)", (1,))),
        ("a value that is a string", switch, P, "Set",
         GLib.Variant("(ssv)", ("org.a11y.atspi.Value", "CurrentValue", GLib.Variant("s", "9")))),
        ("a value that is not a number", switch, P, "Set",
         GLib.Variant("(ssv)", ("org.a11y.atspi.Value", "CurrentValue",
                                GLib.Variant("d", float("nan"))))),
        ("an action out of range", switch, "org.a11y.atspi.Action", "DoAction",
         GLib.Variant("(i)", (99,))),
        ("a coordinate type that does not exist", switch, "org.a11y.atspi.Component",
         "GetExtents", GLib.Variant("(u)", (2**32 - 1,))),
    ]
    for what, path, iface, method, args in cases:
        try:
            call(target, path, iface, method, args)
            raise Failure(f"{what}: answered without an error")
        except GLib.Error as e:
            print(f"ok: {what}: {e.message}")
    # A value far out of range is taken as the nearest end.
    call(target, switch, P, "Set", GLib.Variant("(ssv)", ("org.a11y.atspi.Value", "CurrentValue",
                                                         GLib.Variant("d", 1e300))))
    top = call(target, switch, P, "Get", GLib.Variant("(ss)", ("org.a11y.atspi.Value",
                                                               "CurrentValue"))).unpack()[0]
    check(top == 9, "a value of 1e300 turns the decimal switch to 9")
    # A flood: thousands of calls sent at once, none waited for.
    flood = 5000
    answered = []
    for _ in range(flood):
        conn.call(target, root, A, "GetRole", None, None, Gio.DBusCallFlags.NONE, 60000, None,
                  lambda c, r: answered.append(1))
    start = time.monotonic()
    role = call(target, root, A, "GetRole", None, 60000).unpack()[0]
    check(role == 75, f"after a flood of {flood} calls the demo answers "
                      f"({time.monotonic() - start:.2f} s)")
    wait_for(lambda: len(answered) == flood, "every call of the flood was answered", 30)
    check(demo.alive(), "the demo lived through the hostile calls")
    conn.close_sync(None)


if __name__ == "__main__":
    if os.environ.get("KT_A11Y_PRIVATE_SESSION") != "1":
        env = dict(os.environ, KT_A11Y_PRIVATE_SESSION="1")
        sys.exit(subprocess.run(["dbus-run-session", "--", sys.executable, *sys.argv],
                                env=env).returncode)
    try:
        if sys.argv[2:] == ["orca"]:
            orca(sys.argv[1])
        else:
            main(sys.argv[1])
    except Failure as e:
        print("FAIL:", e)
        sys.exit(1)
    print("accessibility: all passed")
