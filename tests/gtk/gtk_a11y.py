"""What assistive technology sees of the GTK end-to-end window through GTK's AT-SPI bridge: a
frame with the entry and our switch as a slider. Run with the system's Python (pyatspi) on the
session bus of the test: gtk_a11y.py TITLE."""
import sys
import time

import pyatspi


def frames():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        for j in range(app.childCount if app else 0):
            yield app.getChildAtIndex(j)


def find(title):
    for _ in range(100):
        for frame in frames():
            if frame and frame.name == title:
                return frame
        time.sleep(0.1)
    sys.exit(f"FAIL: no frame {title!r} on the accessibility bus")


def descendants(node):
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        yield child
        yield from descendants(child)


frame = find(sys.argv[1])
roles = [n.getRole() for n in descendants(frame)]
sliders = [n for n in descendants(frame) if n.getRole() == pyatspi.ROLE_SLIDER]
if len(sliders) != 1 or pyatspi.ROLE_TEXT not in roles:
    sys.exit(f"FAIL: wanted one slider beside the entry, got {[n.getRoleName() for n in descendants(frame)]}")
states = sliders[0].getState()
if not states.contains(pyatspi.STATE_FOCUSABLE) or not states.contains(pyatspi.STATE_SENSITIVE):
    sys.exit("FAIL: the switch is not a focusable, sensitive slider")
print("ok: the switch is a focusable slider beside the entry")
